// Closing, a second copy, and a copy started after one was killed.
#include <X11/keysym.h>
#include <signal.h>

#include "game_screen.h"

namespace {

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

}  // namespace
