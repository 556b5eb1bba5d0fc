// The high score and the score rows, through the real WinMain.
#include "fixtures.h"
#include "harness.h"

#include "game.h"

#include <stdio.h>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The draws a digit row would make: nine places, the units at x 140, one
// character per place from the ninth digit down to the units, '-' for a
// place that draws nothing, '*' for a digit drawn with no picture (-1).
Lines Row(const std::string& digits, int y)
{
    Lines lines;
    for (int j = 0; j < 9; j++) {
        char digit = digits[8 - j];
        if (digit != '-') {
            std::string handle = digit == '*' ? std::string("-1") : std::string("number_s.png#") + digit;
            lines.push_back("DrawImage " + std::to_string(140 - 8 * j) + " " + std::to_string(y) + " " +
                            handle + " 1");
        }
    }
    return lines;
}

Lines Rows(const std::string& high, const std::string& score)
{
    Lines lines = Row(high, 2);
    Lines lower = Row(score, 15);
    lines.insert(lines.end(), lower.begin(), lower.end());
    return lines;
}

// Every draw at the rows' height, whatever its image and x, but for the time
// label at x 178.
Lines DigitDraws(const GameRun& run, int pass)
{
    Lines found;
    for (const std::string& line : run.Matching(pass, "DrawImage ")) {
        int x = 0, y = 0;
        if (sscanf(line.c_str(), "DrawImage %d %d", &x, &y) == 2 && (y == 2 || y == 15) && x != 178) {
            found.push_back(line);
        }
    }
    return found;
}

// A score set before the frame: the high score takes it in the same frame and
// both rows show its low nine digits. Below 0 a place whose remainder is
// negative draws nothing, and the high score stays 0.
TEST(Scores, NineDigitsOfTheScoreInBothRows)
{
    struct Case {
        int32_t score;
        const char* high;
        const char* shown;
    };
    const Case cases[] = {
        {0, "000000000", "000000000"},
        {1234, "000001234", "000001234"},
        {1000000000, "000000000", "000000000"},
        {INT32_MAX, "147483647", "147483647"},
        {-5, "000000000", "00000000-"},
        {-1234, "000000000", "00000----"},
        {-1000000000, "000000000", "000000000"},
        {INT32_MIN, "000000000", "---------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score));
        GameRunOptions options;
        options.beforePass = [&](int) { Score = c.score; };
        GameRun run = RunGame(options);
        EXPECT_EQ(Rows(c.high, c.shown), DigitDraws(run, 1));
    }
}

// The high score follows the score up, once per frame, and stands still when
// the score falls.
TEST(Scores, HighScoreKeepsTheHighestScoreAFrameSaw)
{
    struct Step {
        int32_t score;  // set before the frame
        int32_t high;   // after it
        const char* highRow;
        const char* scoreRow;
    };
    const Step steps[] = {
        {500, 500, "000000500", "000000500"},
        {501, 501, "000000501", "000000501"},
        {501, 501, "000000501", "000000501"},
        {20, 501, "000000501", "000000020"},
        {-7, 501, "000000501", "00000000-"},
        {502, 502, "000000502", "000000502"},
    };
    const int frames = (int)(sizeof steps / sizeof steps[0]);
    std::vector<int32_t> highs;
    GameRunOptions options;
    options.closeAfterPass = frames;
    options.beforePass = [&](int pass) { Score = steps[pass - 1].score; };
    options.afterPresent = [&](int, const uint32_t*) { highs.push_back(HighScore); };
    GameRun run = RunGame(options);
    for (int pass = 1; pass <= frames; pass++) {
        SCOPED_TRACE("frame " + std::to_string(pass));
        const Step& step = steps[pass - 1];
        EXPECT_EQ(Rows(step.highRow, step.scoreRow), DigitDraws(run, pass));
        EXPECT_EQ(step.high, highs.at(pass - 1));
    }
}

// Two enemies cashed in by one enemy pass, worth +1000 and then -1000: the
// score passes through 1000 but ends the frame at 0, so the high score, which
// looks once per frame, stays 0.
TEST(Scores, HighScoreIgnoresAPeakWithinAFrame)
{
    int32_t high = -1;
    GameRunOptions options;
    options.beforePass = [](int) {
        // Newest first: the +1000 enemy is cashed in before the -1000 one.
        SpawnEnemy(100, 100, 1, 0, 1)->value = -1000;
        SpawnEnemy(200, 100, 1, 0, 1)->value = 1000;
    };
    options.afterPresent = [&](int, const uint32_t*) { high = HighScore; };
    GameRun run = RunGame(options);
    EXPECT_EQ(0, Score);
    EXPECT_EQ(0, high);
    EXPECT_EQ(Rows("000000000", "000000000"), DigitDraws(run, 1));
}

// Without its digit picture the game runs on and still draws both rows,
// every digit with no picture, so nothing shows. A negative score leaves out
// the places that name no digit, as with the picture.
TEST(Scores, MissingDigitPictureDrawsEveryDigitWithNoPicture)
{
    const int32_t scores[] = {1234, 56, -5};
    GameRunOptions options;
    options.workDir = MakeTempDir();
    CopyAssets(options.workDir);
    std::filesystem::remove(options.workDir + "/number_s.png");
    options.closeAfterPass = 3;
    options.beforePass = [&](int pass) { Score = scores[pass - 1]; };
    GameRun run = RunGame(options);
    std::filesystem::remove_all(options.workDir);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(Rows("*********", "*********"), DigitDraws(run, 1));
    EXPECT_EQ(Rows("*********", "*********"), DigitDraws(run, 2));
    EXPECT_EQ(Rows("*********", "********-"), DigitDraws(run, 3));
    EXPECT_EQ(3, run.Count("PresentBackScreen"));
}

}  // namespace
