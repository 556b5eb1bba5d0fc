// Playing through the X server: held keys move, fire and reload, at the
// display's pace.
#include <X11/keysym.h>

#include "game_screen.h"

namespace {

class GamePlay : public GameScreen {
protected:
    // Starts the game and waits for its starting picture, keys going to it.
    void SetUp() override
    {
        GameScreen::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        game = &StartGame();
        window = WaitForWindow(*game);
        ASSERT_NE(0u, window);
        ASSERT_TRUE(ShowsStartingPicture(window));
    }

    void TearDown() override
    {
        if (window != 0 && !HasFatalFailure()) {
            EXPECT_TRUE(CloseAndWait(*game, window));
            EXPECT_EQ(0, game->ExitStatus());
        }
        GameScreen::TearDown();
    }

    // The medals once the magazine has stopped changing: the same count in
    // two readings a few frames apart.
    int SettledMedals()
    {
        int before = -2;
        int medals = -1;
        WaitFor(
            [&] {
                medals = screen_.Grab(window, &last) ? CountMedals(last, game_) : -1;
                bool settled = medals >= 0 && medals == before;
                before = medals;
                return settled;
            },
            kPatience, 0.1);
        return medals;
    }

    GameProcess* game = nullptr;
    Window window = 0;
    Picture last;
};

// Xvfb has no real vertical blank to wait for; the game must still keep to one
// frame per refresh (60 a second), so Space held for about a second fires
// about 15 shots (one every fourth frame), not the whole magazine.
TEST_F(GamePlay, SpaceHeldForASecondFiresAboutFifteenShots)
{
    double pressed = Now();
    HoldKey(XK_space, 1.0);
    double held = Now() - pressed;
    int medals = SettledMedals();
    ASSERT_GE(medals, 0) << "no whole magazine on screen";
    // Two rounds a medal: this many shots at least are gone.
    int fewestShots = 48 - 2 * medals - 1;
    double mostShots = held * 15 * 1.25 + 2;
    RecordProperty("held_seconds", std::to_string(held));
    RecordProperty("medals_left", medals);
    EXPECT_LE(fewestShots, mostShots) << "held " << held << " s; " << medals << " medals left";
    EXPECT_LT(medals, 24) << "Space fired nothing";
}

struct WallCase {
    const char* name;
    unsigned long key;
    int wallX;
};

class GamePlayAtTheWalls : public GamePlay, public ::testing::WithParamInterface<WallCase> {};

// The arrow held on moves the player to the wall and no further: he is
// still there after several more shots (frames) with the arrow held.
TEST_P(GamePlayAtTheWalls, ArrowHeldStopsThePlayerAtTheWall)
{
    const WallCase& wall = GetParam();
    screen_.Key(wall.key, true);
    EXPECT_TRUE(WaitForPicture(window, [&](const Picture& p) {
        return OpaqueMismatches(p, game_.standing, wall.wallX, 280) == 0;
    })) << "the player never reached x " << wall.wallX;
    // More frames with the arrow held, counted by the shots they fire.
    screen_.Key(XK_space, true);
    bool shot = WaitForPicture(window, [&](const Picture& p) {
        int medals = CountMedals(p, game_);
        return medals >= 0 && medals <= 21;
    });
    screen_.Key(XK_space, false);
    // Once the last shot has risen clear of him, he shows standing at the
    // wall, the arrow still held.
    bool atWall = WaitForPicture(window, [&](const Picture& p) {
        return OpaqueMismatches(p, game_.standing, wall.wallX, 280) == 0;
    });
    screen_.Key(wall.key, false);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(atWall) << "the player left x " << wall.wallX;
}

INSTANTIATE_TEST_SUITE_P(Walls, GamePlayAtTheWalls,
                         ::testing::Values(WallCase{"Right", XK_Right, 263},
                                           WallCase{"Left", XK_Left, 69}),
                         [](const ::testing::TestParamInfo<WallCase>& info) { return info.param.name; });

// Shots leave from 19 pixels right of the player's left edge.
TEST_F(GamePlay, SpaceFiresShotsThatRiseFromThePlayer)
{
    EXPECT_FALSE(ShotInColumn(Last(), game_, 166 + 19));
    screen_.Key(XK_space, true);
    bool seen = WaitForPicture(window, [&](const Picture& p) { return ShotInColumn(p, game_, 166 + 19); });
    screen_.Key(XK_space, false);
    EXPECT_TRUE(seen) << "no shot above the player";
}

// Z refills the magazine after a reload of 60 frames, about a second: never
// at once.
TEST_F(GamePlay, ZRefillsTheMagazineAfterAboutASecond)
{
    screen_.Key(XK_space, true);
    bool fired = WaitForPicture(window, [&](const Picture& p) {
        int medals = CountMedals(p, game_);
        return medals >= 0 && medals <= 20;
    });
    screen_.Key(XK_space, false);
    ASSERT_TRUE(fired);
    int medals = SettledMedals();
    ASSERT_GE(medals, 0);
    ASSERT_LT(medals, 24);
    double pressed = Now();
    screen_.Key(XK_z, true);
    bool refilled = WaitForPicture(window, [&](const Picture& p) { return CountMedals(p, game_) == 24; });
    double took = Now() - pressed;
    screen_.Key(XK_z, false);
    EXPECT_TRUE(refilled) << "the magazine was not refilled; " << CountMedals(Last(), game_) << " medals";
    RecordProperty("reload_seconds", std::to_string(took));
    // 60 frames at most a third faster than 60 a second.
    EXPECT_GE(took, 0.7) << "the reload took " << took << " s";
}

}  // namespace
