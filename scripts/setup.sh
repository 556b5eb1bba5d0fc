# Shared by scripts/play and scripts/test: installs what is missing on a
# Debian machine and builds into build/. Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the game itself needs.
GAME_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev libpng16-16 zlib1g-dev
)
# And what its tests, the bench and the fuzzers need besides.
TEST_PACKAGES=(
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils libx11-dev libxtst-dev
  clang libclang-rt-14-dev
  llvm  # llvm-symbolizer: sanitizer reports name their source lines
)
# Releases of libpng older than this lack fixes for its simplified read API.
MIN_LIBPNG=1.6.39-2+deb12u6

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages PACKAGE...: those of them that are missing.
install_packages() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  local have_png
  have_png=$(dpkg-query -W -f='${Version}' libpng16-16 2>/dev/null || true)
  if [ -z "$have_png" ] || dpkg --compare-versions "$have_png" lt "$MIN_LIBPNG"; then
    missing+=(libpng16-16 libpng-dev)
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# The game alone, for playing.
build_game() {
  cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$ROOT/build" -j "$(nproc)" --target shooter
}

# Everything: the game, its tests, the bench and the tools.
build() {
  cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
  cmake --build "$ROOT/build" -j "$(nproc)"
}
