// The game runs without its files, and with damaged or hostile ones in
// their place: nothing of theirs drawn or played, no crash, no hang.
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

struct DamageCase {
    const char* name;
    // What each file becomes, from what it was.
    std::function<Bytes(const std::string& name, const Bytes& real)> damage;
};

bool IsPicture(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

const DamageCase kDamage[] = {
    {"Empty", [](const std::string&, const Bytes&) { return Bytes(); }},
    {"CutInHalf",
     [](const std::string&, const Bytes& real) { return Bytes(real.begin(), real.begin() + real.size() / 2); }},
    {"HeaderOverwritten",
     [](const std::string&, const Bytes& real) {
         Bytes damaged = real;
         for (size_t i = 8; i < 48 && i < damaged.size(); i++) {
             damaged[i] = 0xFF;
         }
         return damaged;
     }},
    {"HostileHeaders",
     [](const std::string& name, const Bytes&) { return IsPicture(name) ? HugePng() : LyingWav(); }},
    {"PicturesAndSoundsSwapped",
     [](const std::string& name, const Bytes&) {
         return ReadBytes(std::string(SHOOTER_ASSETS_DIR) + (IsPicture(name) ? "/shot.wav" : "/stage.png"));
     }},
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
    void ExpectBlackPlayThenClose(const std::string& dir)
    {
        GameProcess& game = StartGame(dir);
        Window window = WaitForWindow(game);
        ASSERT_NE(0u, window) << "no window; exit status " << game.ExitStatus();
        EXPECT_TRUE(WaitForPicture(window, AllBlack)) << "the window is not black";
        EXPECT_FALSE(WaitFor([&] { return !game.Running(); }, 1.0)) << "the game ended by itself";
        EXPECT_TRUE(WaitForPicture(window, AllBlack));
        EXPECT_TRUE(CloseAndWait(game, window));
        EXPECT_EQ(0, game.ExitStatus());
    }
};

TEST_F(GameFiles, WithoutAnyFilesTheGameRunsBlackAndClosesWithZero)
{
    std::string empty = TestDir() + "/empty";
    std::filesystem::create_directory(empty);
    ExpectBlackPlayThenClose(empty);
}

class DamagedFiles : public GameFiles, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, GameRunsWithoutThemAndClosesWithZero)
{
    std::string dir = TestDir() + "/files";
    std::filesystem::create_directory(dir);
    for (const char* name : kPictureFiles) {
        WriteBytes(dir + "/" + name, GetParam().damage(name, ReadBytes(std::string(SHOOTER_ASSETS_DIR) + "/" + name)));
    }
    for (const char* name : kSoundFiles) {
        WriteBytes(dir + "/" + name, GetParam().damage(name, ReadBytes(std::string(SHOOTER_ASSETS_DIR) + "/" + name)));
    }
    ExpectBlackPlayThenClose(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFiles, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
