// The game runs without its files, and with damaged or hostile ones in
// their place: nothing of theirs drawn or played, no crash, no hang.
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "fixtures.h"
#include "game_screen.h"
#include "png_chunks.h"

namespace {

// A well-formed PNG whose header claims 100000 x 100000 pixels.
Bytes HugePng()
{
    Bytes png = PngSignature();
    AppendChunk(png, "IHDR", HeaderData(100000, 100000, 8, 6));  // 8-bit RGBA
    AppendChunk(png, "IDAT", Deflate(Bytes(4096, 0)));
    AppendChunk(png, "IEND", {});
    return png;
}

// A WAV whose chunks lie: a 1 Hz rate and a data chunk of nearly 2 GB in
// a file of 6 KB.
Bytes LyingWav()
{
    std::vector<int16_t> samples;
    for (int i = 0; i < 3000; i++) {
        samples.push_back((int16_t)(i * 37));
    }
    Bytes wav = MakeWav(1, 1, samples);
    Put(wav, RIFF_SIZE, 0xFFFFFFF0u, 4);
    Put(wav, DATA_SIZE, 0x7FFFFFF0u, 4);
    return wav;
}

// What stands in each file's place: its bytes made from what they were, or,
// without a way to make them, a FIFO that no one writes to.
struct DamageCase {
    const char* name;
    std::function<Bytes(const std::string& name, const Bytes& real)> damage;
};

bool IsPicture(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// One row for each kind of damage; the in-process tests of the loaders take
// each kind through its variants and check the lines the game writes.
const DamageCase kDamage[] = {
    {"CutInHalf",
     [](const std::string&, const Bytes& real) { return Bytes(real.begin(), real.begin() + real.size() / 2); }},
    {"HostileHeaders",
     [](const std::string& name, const Bytes&) { return IsPicture(name) ? HugePng() : LyingWav(); }},
    {"PicturesAndSoundsSwapped",
     [](const std::string& name, const Bytes&) {
         return ReadBytes(std::string(SHOOTER_ASSETS_DIR) + (IsPicture(name) ? "/shot.wav" : "/stage.png"));
     }},
    // Once, a FIFO held the game at its start, in a black window that
    // ignored its close box.
    {"FIFOs", nullptr},
};

bool AllBlack(const Picture& picture)
{
    for (uint32_t pixel : picture.pixels) {
        if ((pixel & 0x00FFFFFFu) != 0) {
            return false;
        }
    }
    return true;
}

class GameFiles : public GameScreen {
protected:
    // The game plays on with nothing of its files to show: a black window
    // that stays black, then a close that ends it with 0.
    void ExpectBlackPlayThenClose(const std::string& dir, Streams streams = Streams::LOGGED)
    {
        GameProcess& game = StartGame(dir, {}, streams);
        Window window = WaitForWindow(game);
        ASSERT_NE(0u, window) << "no window; exit status " << game.ExitStatus();
        EXPECT_TRUE(WaitForPicture(window, AllBlack)) << "the window is not black";
        EXPECT_FALSE(WaitFor([&] { return !game.Running(); }, 1.0)) << "the game ended by itself";
        EXPECT_TRUE(WaitForPicture(window, AllBlack));
        EXPECT_TRUE(CloseAndWait(game, window));
        EXPECT_EQ(0, game.ExitStatus());
    }
};

class MissingFiles : public GameFiles, public ::testing::WithParamInterface<Streams> {};

// Started from a folder without the game's files, as from the wrong folder;
// and so with its standard streams closed, as some launchers start it: the
// lines that name the missing files must not land in the display's
// connection.
TEST_P(MissingFiles, TheGameRunsBlackAndClosesWithZero)
{
    std::string empty = TestDir() + "/empty";
    std::filesystem::create_directory(empty);
    ExpectBlackPlayThenClose(empty, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Started, MissingFiles,
                         ::testing::Values(Streams::LOGGED, Streams::CLOSED),
                         [](const ::testing::TestParamInfo<Streams>& info) {
                             return info.param == Streams::LOGGED ? "StreamsOpen" : "StreamsClosed";
                         });

class DamagedFiles : public GameFiles, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, GameRunsWithoutThemAndClosesWithZero)
{
    std::string dir = TestDir() + "/files";
    std::filesystem::create_directory(dir);
    auto damage = [&](const char* name) {
        std::string path = dir + "/" + name;
        if (GetParam().damage == nullptr) {
            ASSERT_EQ(0, mkfifo(path.c_str(), 0600)) << path;
        } else {
            WriteBytes(path, GetParam().damage(name, ReadBytes(std::string(SHOOTER_ASSETS_DIR) + "/" + name)));
        }
    };
    for (const char* name : kPictureFiles) {
        damage(name);
    }
    for (const char* name : kSoundFiles) {
        damage(name);
    }
    ExpectBlackPlayThenClose(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFiles, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
