// The player: moving, firing, reloading and the firing pose, frame by frame
// through the real WinMain.
#include "harness.h"

#include <map>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

const std::string kShot = "StartSound shot.wav 1 1";
const std::string kReloadStart = "StartSound reload_start.wav 1 1";
const std::string kReloadEnd = "StartSound reload_end.wav 1 1";

Lines Sounds(const GameRun& run, int pass)
{
    return run.Matching(pass, "StartSound ");
}

std::string PlayerLine(int x, bool firing)
{
    return "DrawImage " + std::to_string(x) + " 280 parvi.png#" + (firing ? "1" : "0") + " 1";
}

// A bullet fired in a frame is drawn there once, 5 above its start y of 290.
Lines NewBullets(const GameRun& run, int pass)
{
    return run.DrawsAt(pass, "tama.png", 285);
}

std::string BulletLine(int x)
{
    return "DrawImage " + std::to_string(x) + " 285 tama.png 1";
}

int Medals(const GameRun& run, int pass)
{
    return (int)run.Draws(pass, "medaru.png").size();
}

Lines Maybe(bool present, const std::string& line)
{
    return present ? Lines{line} : Lines{};
}

// From a full magazine a held Space fires in frames 1, 5, ..., 189: one
// round, one bullet at PlayerX + 19, one shot sound and the firing pose in
// each, nothing in the three frames between; from frame 192 on, nothing.
// The magazine loses a medal with every second shot, from the first on.
TEST(Firing, HeldSpaceFiresEveryFourthFrameUntilTheMagazineIsEmpty)
{
    const std::map<int, int> medalsAt = {
        {1, 23},  {4, 23},   {8, 23},   {9, 22},   {16, 22},  {17, 21}, {25, 20},
        {176, 2}, {177, 1},  {184, 1},  {185, 0},  {189, 0},  {200, 0},
    };
    GameRunOptions options;
    options.closeAfterPass = 200;
    options.keys = HoldKeys(OFFSCREEN_SPACE, 1, 200);
    GameRun run = RunGame(options);
    int shots = 0;
    for (int pass = 1; pass <= 200; pass++) {
        SCOPED_TRACE("frame " + std::to_string(pass));
        bool fires = pass % 4 == 1 && pass <= 189;
        shots += fires ? 1 : 0;
        EXPECT_EQ(Maybe(fires, kShot), Sounds(run, pass));
        EXPECT_EQ(Maybe(fires, BulletLine(185)), NewBullets(run, pass));
        EXPECT_EQ(Lines{PlayerLine(166, fires)}, run.Draws(pass, "parvi.png"));
        auto medals = medalsAt.find(pass);
        if (medals != medalsAt.end()) {
            EXPECT_EQ(medals->second, Medals(run, pass));
        }
    }
    EXPECT_EQ(48, shots);
    EXPECT_EQ(48, run.Count(kShot));
}

// A reload started in frame R (three rounds short, Z and Right held) pins
// the player from R+1 to R+60, sounds its end at R+45 and refills the whole
// magazine at R+60. Z held on through the end starts no second reload; a
// Space held along fires first in R+61.
TEST(Reloading, TakesSixtyFramesFromStartToRefill)
{
    const int R = 13;
    for (bool space : {false, true}) {
        SCOPED_TRACE(space ? "Space held through the reload" : "Z alone");
        GameRunOptions options;
        options.closeAfterPass = R + 62;
        // Frames 1, 5 and 9 fire; Right is held throughout.
        options.keys = [&](int pass) {
            unsigned keys = OFFSCREEN_RIGHT;
            if (pass < R) {
                keys |= OFFSCREEN_SPACE;
            }
            if (pass >= R && pass <= R + 61) {
                keys |= OFFSCREEN_Z | (space ? OFFSCREEN_SPACE : 0u);
            }
            return keys;
        };
        GameRun run = RunGame(options);
        EXPECT_EQ(Lines{kShot}, Sounds(run, 9));
        for (int pass = R; pass <= R + 62; pass++) {
            SCOPED_TRACE("frame R+" + std::to_string(pass - R));
            int step = pass - R;
            bool pinned = step >= 1 && step <= 60;
            bool fires = space && step == 61;
            // 166 and 4 a frame from frame 1 to R; then 4 a frame again from R+61.
            int x = 166 + 4 * R + (step >= 61 ? 4 * (step - 60) : 0);
            Lines sounds = step == 0 ? Lines{kReloadStart} : step == 45 ? Lines{kReloadEnd}
                                                                        : Maybe(fires, kShot);
            EXPECT_EQ(sounds, Sounds(run, pass));
            EXPECT_EQ(Lines{PlayerLine(x, fires)}, run.Draws(pass, "parvi.png"));
            // No key at all is read while the reload pins the player.
            EXPECT_EQ(pinned, run.Matching(pass, "GetKeyState").empty());
            // 45 rounds until the refill, then 48, or 47 after the shot at R+61.
            int medals = step < 60 ? 22 : fires || (space && step > 61) ? 23 : 24;
            EXPECT_EQ(medals, Medals(run, pass));
            EXPECT_EQ(Maybe(fires, BulletLine(x + 19)), NewBullets(run, pass));
        }
    }
}

// What Z and Space do in a ready frame, by the rounds left; the frame after
// shows whether the state moved on.
TEST(Firing, ZAndSpaceByRoundsLeft)
{
    struct Case {
        const char* name;
        int shotsBefore;    // fired from frame 1 by a held Space
        unsigned before;    // held with that Space
        unsigned keys;      // in frame P, the first ready frame after them
        Lines sounds;
        int medals;
        unsigned nextKeys;  // in frame P + 1
        Lines nextSounds;
    };
    const unsigned Z = OFFSCREEN_Z, SPACE = OFFSCREEN_SPACE;
    const Case cases[] = {
        {"Z with a full magazine does nothing", 0, 0, Z, {}, 24, SPACE, {kShot}},
        {"Z and Space with a full magazine fire", 0, 0, Z | SPACE, {kShot}, 23, Z, {}},
        {"Z outranks Space", 1, 0, Z | SPACE, {kReloadStart}, 23, SPACE, {}},
        {"Z held only while firing starts nothing", 1, Z, 0, {}, 23, Z, {kReloadStart}},
        {"Space with no rounds does nothing", 48, 0, SPACE, {}, 0, Z, {kReloadStart}},
        {"Z with no rounds reloads", 48, 0, Z | SPACE, {kReloadStart}, 0, SPACE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int P = 4 * c.shotsBefore + 1;
        GameRunOptions options;
        options.closeAfterPass = P + 1;
        options.keys = [&](int pass) {
            return pass < P ? SPACE | c.before : pass == P ? c.keys : c.nextKeys;
        };
        GameRun run = RunGame(options);
        int shotsBefore = 0;
        for (int pass = 1; pass < P; pass++) {
            shotsBefore += run.CountIn(pass, kShot);
        }
        EXPECT_EQ(c.shotsBefore, shotsBefore);
        EXPECT_EQ(c.sounds, Sounds(run, P));
        EXPECT_EQ(c.medals, Medals(run, P));
        EXPECT_EQ(Lines{PlayerLine(166, c.sounds == Lines{kShot})}, run.Draws(P, "parvi.png"));
        EXPECT_EQ(c.nextSounds, Sounds(run, P + 1));
    }
}

// Where the player stands and where a shot starts, after 30 frames of one
// set of keys and a 31st with another plus Space. Against a wall the shot
// leaves from the unclamped position while the player is drawn at the wall.
TEST(Moving, ArrowsShiftAndWalls)
{
    struct Case {
        const char* name;
        unsigned approach;  // frames 1 to 30
        unsigned keys;      // frame 31, with Space
        int playerX;
        int bulletX;
    };
    const unsigned L = OFFSCREEN_LEFT, R = OFFSCREEN_RIGHT, SHIFT = OFFSCREEN_SHIFT;
    const Case cases[] = {
        {"standing", 0, 0, 166, 185},
        {"Shift alone", SHIFT, SHIFT, 166, 185},
        {"Right", 0, R, 170, 189},
        {"Right with Shift", 0, R | SHIFT, 168, 187},
        {"Left", 0, L, 162, 181},
        {"Left with Shift", 0, L | SHIFT, 164, 183},
        {"both arrows cancel", L | R, L | R, 166, 185},
        {"both arrows with Shift cancel", L | R | SHIFT, L | R | SHIFT, 166, 185},
        {"left wall", L, L, 69, 84},
        {"left wall with Shift", L, L | SHIFT, 69, 86},
        {"right wall", R, R, 263, 286},
        {"right wall with Shift", R, R | SHIFT, 263, 284},
        {"leaving the left wall", L, R, 73, 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRunOptions options;
        options.closeAfterPass = 31;
        options.keys = [&](int pass) { return pass <= 30 ? c.approach : c.keys | OFFSCREEN_SPACE; };
        GameRun run = RunGame(options);
        EXPECT_EQ(Lines{PlayerLine(c.playerX, true)}, run.Draws(31, "parvi.png"));
        EXPECT_EQ(Lines{BulletLine(c.bulletX)}, NewBullets(run, 31));
    }
}

}  // namespace
