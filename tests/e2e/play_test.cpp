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
        game = &StartGame(SHOOTER_ASSETS_DIR, Environment());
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

    // Variables the game starts with.
    virtual std::vector<std::pair<std::string, std::string>> Environment() { return {}; }

    GameProcess* game = nullptr;
    Window window = 0;
    Picture last;
};

// How the display takes the game's frames.
struct Pace {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
};

const Pace kPaces[] = {
    // Presents wait for the (virtual) display's refresh.
    {"PresentsWait", {}},
    // Presents come back at once, as without vsync: the kit itself holds
    // each frame to the refresh period.
    {"PresentsDoNotWait", {{"SDL_RENDER_VSYNC", "0"}}},
};

class GamePace : public GamePlay, public ::testing::WithParamInterface<Pace> {
protected:
    std::vector<std::pair<std::string, std::string>> Environment() override
    {
        return GetParam().environment;
    }
};

// The game keeps to one frame per refresh (60 a second), whether or not
// presents wait for it, so Space held for about a second fires about 15
// shots (one every fourth frame), not the whole magazine.
TEST_P(GamePace, SpaceHeldForASecondFiresAboutFifteenShots)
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

INSTANTIATE_TEST_SUITE_P(Display, GamePace, ::testing::ValuesIn(kPaces),
                         [](const ::testing::TestParamInfo<Pace>& info) { return info.param.name; });

struct StrideCase {
    const char* name;
    bool shift;
    int stride;  // pixels moved in the four frames from one shot to the next
};

class GamePlayStride : public GamePlay, public ::testing::WithParamInterface<StrideCase> {};

// The player moves 4 pixels a frame, 2 with Shift held. Shots fired on the
// move keep the place he fired them from, so the frames themselves measure
// his speed: two shots one after the other, fired four frames apart, rise 20
// pixels apart and stand 4 x speed apart.
TEST_P(GamePlayStride, ShotsFiredOnTheMoveStandFourFramesOfMovementApart)
{
    const StrideCase& stride = GetParam();
    if (stride.shift) {
        screen_.Key(XK_Shift_L, true);
    }
    screen_.Key(XK_Right, true);
    screen_.Key(XK_space, true);
    // Shots fired at the right wall (x 263, and 2 or 4 beyond before the
    // clamp) are left out: there he stands still.
    const int lastX = 262 + 19;
    std::vector<int> strides;
    bool seen = WaitForPicture(window, [&](const Picture& p) {
        std::vector<std::pair<int, int>> shots = ShotsShown(p, game_);
        strides.clear();
        for (const auto& newer : shots) {
            for (const auto& older : shots) {
                if (older.second == newer.second - 20 && newer.first <= lastX) {
                    strides.push_back(newer.first - older.first);
                }
            }
        }
        return strides.size() >= 3;
    });
    screen_.Key(XK_space, false);
    screen_.Key(XK_Right, false);
    screen_.Key(XK_Shift_L, false);
    ASSERT_TRUE(seen) << "no three pairs of shots on the move";
    for (int step : strides) {
        EXPECT_EQ(stride.stride, step);
    }
}

INSTANTIATE_TEST_SUITE_P(Speed, GamePlayStride,
                         ::testing::Values(StrideCase{"ArrowAlone", false, 16},
                                           StrideCase{"ShiftHeld", true, 8}),
                         [](const ::testing::TestParamInfo<StrideCase>& info) { return info.param.name; });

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
