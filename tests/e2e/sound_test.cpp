// What the game plays, written out by SDL's disk audio driver in place of
// a sound card: 16-bit stereo samples at 44100 Hz, as the game asks.
#include <X11/keysym.h>
#include <string.h>

#include <cmath>

#include "fixtures.h"
#include "game_screen.h"

namespace {

constexpr int kRate = 44100;
// One second of output is 44100 frames of two 16-bit samples, so 44100 × 2 × 2 = 176400 bytes.
constexpr size_t kBytesPerSecond = kRate * 2 * sizeof(int16_t);

// The left channel of what was played so far.
std::vector<int16_t> LeftChannel(const std::string& path)
{
    std::vector<unsigned char> bytes = ReadBytes(path);
    // Each stereo frame takes 4 bytes with the left sample first, so integer division drops a
    // frame still being written. memcpy takes the sample in the machine's byte order.
    std::vector<int16_t> left(bytes.size() / 4);
    for (size_t i = 0; i < left.size(); i++) {
        memcpy(&left[i], &bytes[i * 4], sizeof(int16_t));
    }
    return left;
}

// Index of the first non-zero sample, or the vector's size when every sample is zero, so a result
// equal to the size means silence.
size_t FirstSound(const std::vector<int16_t>& samples)
{
    for (size_t i = 0; i < samples.size(); i++) {
        if (samples[i] != 0) {
            return i;
        }
    }
    return samples.size();
}

// The samples of a 16-bit mono WAV at 44100 Hz; empty if it is another kind.
std::vector<int16_t> MonoWavSamples(const std::string& path)
{
    std::vector<unsigned char> bytes = ReadBytes(path);
    auto get16 = [&](size_t at) { return Little(&bytes[at], 2); };
    auto get32 = [&](size_t at) { return Little(&bytes[at], 4); };
    std::vector<int16_t> samples;
    bool mono16 = false;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte little-endian
    // size. The loop ends once fewer than 8 bytes remain for a chunk header.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = get32(at + 4);
        if (memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && at + 24 <= bytes.size()) {
            // Within the fmt chunk, the format tag (1 is PCM) is at +8, the channel count at +10,
            // the sample rate at +12 and the bits per sample at +22.
            mono16 = get16(at + 8) == 1 && get16(at + 10) == 1 && get32(at + 12) == kRate &&
                     get16(at + 22) == 16;
        } else if (memcmp(&bytes[at], "data", 4) == 0 && mono16) {
            // The declared size is clamped to the bytes actually present, so a cut-short file
            // gives fewer samples instead of reading past the end. For example, size 4000 with
            // 3000 bytes left gives 1500 samples.
            size_t count = std::min<size_t>(size, bytes.size() - at - 8) / 2;
            samples.resize(count);
            memcpy(samples.data(), &bytes[at + 8], count * 2);
            break;
        }
        // Chunks are padded to an even length, so an odd size skips one more byte: size 5 moves 14
        // bytes on.
        at += 8 + size + (size & 1);
    }
    return samples;
}

class GameSound : public GameScreen {
protected:
    void SetUp() override
    {
        GameScreen::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        output = TestDir() + "/played.raw";
        // The disk driver writes everything played to `output` instead of to a sound card.
        game = &StartGame(SHOOTER_ASSETS_DIR, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output}});
        window = WaitForWindow(*game);
        ASSERT_NE(0u, window);
        ASSERT_TRUE(ShowsStartingPicture(window));
    }

    void CloseGame()
    {
        EXPECT_TRUE(CloseAndWait(*game, window));
        EXPECT_EQ(0, game->ExitStatus());
    }

    size_t Played() { return ReadBytes(output).size(); }

    std::string output;
    GameProcess* game = nullptr;
    Window window = 0;
};

TEST_F(GameSound, IdleGameIsSilent)
{
    // Waits for two seconds of output, 352800 bytes, before checking that the left channel holds
    // nothing but zeros.
    ASSERT_TRUE(WaitFor([&] { return Played() >= 2 * kBytesPerSecond; }, kPatience))
        << "no sound output written";
    CloseGame();
    std::vector<int16_t> left = LeftChannel(output);
    EXPECT_EQ(left.size(), FirstSound(left)) << "sound at sample " << FirstSound(left);
}

// The first shot sounds alone for its first frames: those samples are the
// shot's own, on both channels.
TEST_F(GameSound, SpacePlaysTheShotSound)
{
    std::vector<int16_t> shot = MonoWavSamples(std::string(SHOOTER_ASSETS_DIR) + "/shot.wav");
    ASSERT_GT(shot.size(), 2000u) << "shot.wav is not a 16-bit mono sound at 44100 Hz";
    screen_.Key(XK_space, true);
    bool fired = WaitForPicture(window, [&](const Picture& p) {
        int medals = CountMedals(p, game_);
        return medals >= 0 && medals <= 22;
    });
    // Space is released before the assert, so the key is never left held down when the wait fails.
    screen_.Key(XK_space, false);
    ASSERT_TRUE(fired);
    size_t enough = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::vector<int16_t> left = LeftChannel(output);
            // Recomputed on every poll, because the first non-zero sample may only appear in a
            // later write.
            enough = FirstSound(left) + shot.size();
            return left.size() >= enough;
        },
        kPatience))
        << "no sound written";
    CloseGame();

    std::vector<unsigned char> bytes = ReadBytes(output);
    std::vector<int16_t> left = LeftChannel(output);
    size_t start = FirstSound(left);
    // Leading silence in the WAV is skipped too, so both sequences line up at their first sound.
    size_t shotStart = FirstSound(shot);
    // Before a second shot can start: three frames at most a third faster than 60 a second.
    const size_t compared = 1500;
    double product = 0, outputEnergy = 0, shotEnergy = 0;
    int largestDifference = 0;
    for (size_t i = 0; i < compared; i++) {
        int16_t right;
        // The right sample sits 2 bytes after the left one in each 4-byte frame.
        memcpy(&right, &bytes[(start + i) * 4 + 2], sizeof right);
        EXPECT_EQ(left[start + i], right) << "the channels differ at " << start + i;
        if (left[start + i] != right) {
            break;
        }
        double out = left[start + i], expected = shot[shotStart + i];
        product += out * expected;
        outputEnergy += out * out;
        shotEnergy += expected * expected;
        largestDifference = std::max(largestDifference, (int)std::abs(out - expected));
    }
    // Normalised correlation is 1 for any positive multiple of the shot: output 0.5 × shot gives
    // 0.5E / sqrt(0.25E × E) = 1. Because of this, largestDifference is also checked, to catch a
    // change in volume.
    double match = product / std::sqrt(outputEnergy * shotEnergy);
    RecordProperty("shot_match", std::to_string(match));
    RecordProperty("shot_largest_difference", largestDifference);
    EXPECT_GT(match, 0.99);
    EXPECT_LE(largestDifference, 2);
}

}  // namespace
