// Closing; one copy per user, however copies are started and whatever
// another user does; and no game where no window can be seen.
#include <X11/keysym.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "game_screen.h"

namespace {

constexpr const char* kAnotherCopy = "shooter: cannot start: another copy is already running for this user\n";

using GameLifecycle = GameScreen;

// A copy that runs and shows its first frame, with the keys going to it.
#define ASSERT_RUNNING(game, window)                                                 \
    do {                                                                             \
        (window) = WaitForWindow(game);                                              \
        ASSERT_NE(0u, (window)) << "no window; exit status " << (game).ExitStatus(); \
        ASSERT_TRUE(ShowsStartingPicture(window));                                   \
    } while (0)

TEST_F(GameLifecycle, ClosingTheWindowEndsTheGameWithStatusZero)
{
    GameProcess& game = StartGame();
    Window window;
    ASSERT_RUNNING(game, window);
    double asked = Now();
    screen_.AskToClose(window);
    EXPECT_TRUE(game.WaitForExit(kPatience)) << "still running after the window was closed";
    RecordProperty("close_seconds", std::to_string(Now() - asked));
    EXPECT_EQ(0, game.ExitStatus());
    EXPECT_TRUE(screen_.WindowsTitled("Shooter").empty());
}

TEST_F(GameLifecycle, SecondCopyEndsAt255WithoutAWindowAndTheFirstPlaysOn)
{
    GameProcess& first = StartGame();
    Window window;
    ASSERT_RUNNING(first, window);

    screen_.WatchNewWindows();
    double started = Now();
    GameProcess& second = StartGame();
    ASSERT_TRUE(second.WaitForExit(kPatience)) << "the second copy kept running";
    RecordProperty("second_copy_seconds", std::to_string(Now() - started));
    EXPECT_EQ(255, second.ExitStatus());
    EXPECT_EQ(kAnotherCopy, Output(second));
    int created, shown;
    screen_.CountNewWindows(&created, &shown);
    EXPECT_EQ(0, created) << "the second copy made a window";
    EXPECT_EQ(0, shown) << "the second copy showed a window";
    EXPECT_EQ(1u, screen_.WindowsTitled("Shooter").size());

    // The first copy still takes keys and plays.
    ASSERT_TRUE(first.Running());
    screen_.Key(XK_space, true);
    EXPECT_TRUE(WaitForPicture(window, [&](const Picture& p) {
        int medals = CountMedals(p, game_);
        return medals >= 0 && medals < 24;
    })) << "the first copy no longer plays";
    screen_.Key(XK_space, false);
    EXPECT_TRUE(CloseAndWait(first, window));
    EXPECT_EQ(0, first.ExitStatus());
}

// Killed outright, the game leaves nothing behind that keeps a new copy out.
TEST_F(GameLifecycle, NewCopyStartsNormallyAfterTheLastWasKilled)
{
    GameProcess& first = StartGame();
    Window window;
    ASSERT_RUNNING(first, window);
    first.Kill(SIGKILL);
    ASSERT_TRUE(first.WaitForExit(kPatience));
    EXPECT_TRUE(WaitFor([&] { return screen_.WindowsTitled("Shooter").empty(); }, kPatience));

    GameProcess& second = StartGame();
    ASSERT_RUNNING(second, window);
    EXPECT_TRUE(CloseAndWait(second, window));
    EXPECT_EQ(0, second.ExitStatus());
}

// Copies started together: one plays, and every other ends at once with
// 255 and its line, whatever the number. None of them waits for another.
TEST_F(GameLifecycle, OfManyCopiesStartedTogetherOnePlaysAndEveryOtherEndsAt255)
{
    screen_.WatchNewWindows();
    constexpr int kCopies = 8;
    std::vector<GameProcess*> copies;
    double started = Now();
    for (int i = 0; i < kCopies; i++) {
        copies.push_back(&StartGame());
    }
    auto running = [&] {
        int count = 0;
        for (GameProcess* copy : copies) {
            count += copy->Running() ? 1 : 0;
        }
        return count;
    };
    ASSERT_TRUE(WaitFor([&] { return running() <= 1; }, kPatience)) << running() << " copies run";
    RecordProperty("extra_copies_ended_seconds", std::to_string(Now() - started));
    GameProcess* player = nullptr;
    for (GameProcess* copy : copies) {
        if (copy->Running()) {
            player = copy;
        } else {
            EXPECT_EQ(255, copy->ExitStatus());
            EXPECT_EQ(kAnotherCopy, Output(*copy));
        }
    }
    ASSERT_NE(nullptr, player) << "no copy plays";
    Window window;
    ASSERT_RUNNING(*player, window);
    int created, shown;
    screen_.CountNewWindows(&created, &shown);
    EXPECT_EQ(1, shown) << "windows shown";
    EXPECT_EQ(1u, screen_.WindowsTitled("Shooter").size());
    // Later copies meet the same lock.
    GameProcess& late = StartGame();
    EXPECT_TRUE(late.WaitForExit(kPatience));
    EXPECT_EQ(255, late.ExitStatus());
    EXPECT_TRUE(CloseAndWait(*player, window));
    EXPECT_EQ(0, player->ExitStatus());
}

// Where the session has no runtime folder, the lock goes to a folder of the
// user's own in the temporary folder, which anyone may write to. Another
// user may have put something of theirs by that name first; the game then
// keeps its lock in the home folder instead. It starts, and a second copy
// still does not.
struct Squatting {
    const char* name;
    // Done as the other user, at `path`.
    void (*take)(const std::string& path);
};

void HoldLockInside(const std::string& folder)
{
    int fd = open((folder + "/shooter.lock").c_str(), O_RDWR | O_CREAT, 0666);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) {
        _exit(3);
    }
}

const Squatting kSquattings[] = {
    {"FolderOpenToAll",
     [](const std::string& path) {
         if (mkdir(path.c_str(), 0777) != 0 || chmod(path.c_str(), 0777) != 0) {
             _exit(2);
         }
         HoldLockInside(path);
     }},
    {"LinkToAFolderOfTheirs",
     [](const std::string& path) {
         std::string theirs = path + "-theirs";
         if (mkdir(theirs.c_str(), 0700) != 0 || symlink(theirs.c_str(), path.c_str()) != 0) {
             _exit(2);
         }
         HoldLockInside(theirs);
     }},
    {"File",
     [](const std::string& path) {
         int fd = open(path.c_str(), O_RDWR | O_CREAT, 0666);
         if (fd < 0 || flock(fd, LOCK_EX) != 0) {
             _exit(2);
         }
     }},
};

class SquattedLock : public GameLifecycle, public ::testing::WithParamInterface<Squatting> {
protected:
    void TearDown() override
    {
        if (squatter_ > 0) {
            kill(squatter_, SIGKILL);
            waitpid(squatter_, nullptr, 0);
        }
        if (!temporary_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(temporary_, ignored);
        }
        GameLifecycle::TearDown();
    }

    // A temporary folder open to all, as /tmp is, in which another user has
    // done their worst; true once they have.
    bool Squat(const passwd& other)
    {
        char pattern[] = "/tmp/shooter-squat-XXXXXX";
        if (mkdtemp(pattern) == nullptr || chmod(pattern, 01777) != 0) {
            return false;
        }
        temporary_ = pattern;
        std::string path = temporary_ + "/shooter-" + std::to_string(geteuid());
        int ready[2];
        if (pipe(ready) != 0) {
            return false;
        }
        squatter_ = fork();
        if (squatter_ == 0) {
            close(ready[0]);
            if (setgid(other.pw_gid) != 0 || setuid(other.pw_uid) != 0) {
                _exit(1);
            }
            GetParam().take(path);
            if (write(ready[1], "!", 1) != 1) {
                _exit(4);
            }
            pause();  // holds whatever it took until killed
            _exit(0);
        }
        close(ready[1]);
        char sign = 0;
        bool taken = squatter_ > 0 && read(ready[0], &sign, 1) == 1;
        close(ready[0]);
        return taken;
    }

    std::string temporary_;
    pid_t squatter_ = -1;
};

TEST_P(SquattedLock, TheGameStillStartsAndKeepsToOneCopy)
{
    passwd* other = getpwnam("nobody");
    if (geteuid() != 0 || other == nullptr) {
        GTEST_SKIP() << "needs root, and a user 'nobody' to act as";
    }
    ASSERT_TRUE(Squat(*other)) << "the other user could not take the name";
    std::string home = TestDir() + "/home";
    ASSERT_EQ(0, mkdir(home.c_str(), 0755));
    std::vector<std::pair<std::string, std::string>> session = {
        {"XDG_RUNTIME_DIR", ""}, {"TMPDIR", temporary_}, {"HOME", home}};

    GameProcess& first = StartGame(SHOOTER_ASSETS_DIR, session);
    Window window;
    ASSERT_RUNNING(first, window);
    GameProcess& second = StartGame(SHOOTER_ASSETS_DIR, session);
    ASSERT_TRUE(second.WaitForExit(kPatience)) << "a second copy runs";
    EXPECT_EQ(255, second.ExitStatus());
    EXPECT_EQ(kAnotherCopy, Output(second));
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(CloseAndWait(first, window));
    EXPECT_EQ(0, first.ExitStatus());
}

INSTANTIATE_TEST_SUITE_P(OtherUser, SquattedLock, ::testing::ValuesIn(kSquattings),
                         [](const ::testing::TestParamInfo<Squatting>& info) { return info.param.name; });

// Where no window can be seen, the game does not run unseen: it ends with
// 255 and a line that says why, and a game started later where it can be
// seen plays.
struct Unseen {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    const char* line;  // how the game's one line starts
};

const Unseen kUnseen[] = {
    {"NoDisplaySet", {{"DISPLAY", ""}}, "shooter: cannot start: no display (DISPLAY is not set)\n"},
    {"DisplayWithoutServer", {{"DISPLAY", ":65001"}},
     "shooter: cannot start: cannot open the display (DISPLAY=:65001): "},
    {"OffscreenDriver", {{"SDL_VIDEODRIVER", "offscreen"}},
     "shooter: cannot start: the video driver \"offscreen\" shows no window"},
    {"DummyDriver", {{"SDL_VIDEODRIVER", "dummy"}},
     "shooter: cannot start: the video driver \"dummy\" shows no window"},
};

class UnseenGame : public GameLifecycle, public ::testing::WithParamInterface<Unseen> {};

TEST_P(UnseenGame, EndsAt255WithALineAndLeavesTheWayFree)
{
    screen_.WatchNewWindows();
    double started = Now();
    GameProcess& unseen = StartGame(SHOOTER_ASSETS_DIR, GetParam().environment);
    ASSERT_TRUE(unseen.WaitForExit(kPatience)) << "the game runs unseen";
    RecordProperty("unseen_seconds", std::to_string(Now() - started));
    EXPECT_EQ(255, unseen.ExitStatus());
    std::string output = Output(unseen);
    EXPECT_EQ(0u, output.rfind(GetParam().line, 0)) << output;
    EXPECT_EQ(1, std::count(output.begin(), output.end(), '\n')) << output;
    int created, shown;
    screen_.CountNewWindows(&created, &shown);
    EXPECT_EQ(0, created);

    GameProcess& seen = StartGame();
    Window window;
    ASSERT_RUNNING(seen, window);
    EXPECT_TRUE(CloseAndWait(seen, window));
    EXPECT_EQ(0, seen.ExitStatus());
}

INSTANTIATE_TEST_SUITE_P(NoWindow, UnseenGame, ::testing::ValuesIn(kUnseen),
                         [](const ::testing::TestParamInfo<Unseen>& info) { return info.param.name; });

}  // namespace
