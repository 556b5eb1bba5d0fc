// One copy of the game per user at a time.
//
// The lock is an exclusive flock on a file in a folder that only this user
// can write to. The kernel lets go of it with the process however that ends,
// kill -9 included, so nothing stale can keep a new copy out; the file itself
// stays and holds nothing. A copy that finds the lock taken gives up at once
// instead of waiting. Another user can neither reach our file nor put one in
// its place: the folder is checked to be a real folder of ours that no one
// else may enter, and a folder of that name made by someone else is passed
// over for the next place.
#include "kit_internal.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

constexpr const char* kLockName = "shooter.lock";

int lockFile = -1;

// The folder, opened without following a link, if it is ours alone.
int OpenPrivateFolder(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 0077) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Makes the folder (only the last part of the path) for this user alone,
// unless it is there already.
int MakePrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return -1;
    }
    return OpenPrivateFolder(path);
}

enum class Outcome { TAKEN, HELD_BY_ANOTHER_COPY, NO_PLACE };

Outcome LockIn(int folder)
{
    if (folder < 0) {
        return Outcome::NO_PLACE;
    }
    int fd = openat(folder, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    close(folder);
    if (fd < 0) {
        return Outcome::NO_PLACE;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Outcome::NO_PLACE;
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? Outcome::HELD_BY_ANOTHER_COPY : Outcome::NO_PLACE;
    }
    lockFile = fd;
    return Outcome::TAKEN;
}

std::string Environment(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

std::string HomeFolder()
{
    std::string home = Environment("HOME");
    if (home.empty() || home[0] != '/') {
        struct passwd* user = getpwuid(geteuid());
        home = user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
    }
    return home;
}

}  // namespace

// The places, in order: the session's runtime folder; a folder of our own in
// the temporary folder; one in the home folder, should someone else have
// taken that name in the temporary folder. Every copy of one user goes
// through them in the same order and stops at the first that works.
bool TakeInstanceLock()
{
    if (lockFile >= 0) {
        return true;
    }
    std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime[0] == '/') {
        Outcome outcome = LockIn(OpenPrivateFolder(runtime));
        if (outcome != Outcome::NO_PLACE) {
            return outcome == Outcome::TAKEN;
        }
    }
    std::string temporary = Environment("TMPDIR");
    if (temporary.empty() || temporary[0] != '/') {
        temporary = "/tmp";
    }
    std::string uid = std::to_string(geteuid());
    Outcome outcome = LockIn(MakePrivateFolder(temporary + "/shooter-" + uid));
    if (outcome != Outcome::NO_PLACE) {
        return outcome == Outcome::TAKEN;
    }
    std::string home = HomeFolder();
    if (!home.empty()) {
        outcome = LockIn(MakePrivateFolder(home + "/.shooter"));
        if (outcome != Outcome::NO_PLACE) {
            return outcome == Outcome::TAKEN;
        }
    }
    // Nowhere to keep the lock: better a game that runs than none.
    KitLog("shooter: no private folder for the one-copy lock; not checking for another copy");
    return true;
}

void ReleaseInstanceLock()
{
    if (lockFile >= 0) {
        close(lockFile);
        lockFile = -1;
    }
}

}  // namespace kit
