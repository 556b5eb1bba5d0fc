// The game runs without its files, and with damaged or hostile ones in
// their place: nothing of theirs drawn or played, no crash, no hang.
#include <zlib.h>

#include <filesystem>
#include <functional>

#include "fixtures.h"
#include "game_screen.h"

namespace {

const char* const kPictureFiles[] = {"stage.png", "time.png", "bar.png", "parvi.png",
                                     "medaru.png", "tama.png", "tresla.png", "number_s.png"};
const char* const kSoundFiles[] = {"shot.wav", "reload_start.wav", "reload_end.wav"};

using Bytes = std::vector<unsigned char>;

void Put32(Bytes& out, uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; i++) {
        out.push_back((unsigned char)(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
    }
}

void PutPngChunk(Bytes& out, const char* type, const Bytes& data)
{
    Put32(out, (uint32_t)data.size(), true);
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, (uInt)(out.size() - start));
    Put32(out, (uint32_t)crc, true);
}

// A well-formed PNG whose header claims 100000 x 100000 pixels.
Bytes HugePng()
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, 100000, true);
    Put32(header, 100000, true);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    PutPngChunk(png, "IHDR", header);
    Bytes zeros(4096, 0);
    Bytes packed(compressBound((uLong)zeros.size()));
    uLongf packedSize = (uLongf)packed.size();
    compress(packed.data(), &packedSize, zeros.data(), (uLong)zeros.size());
    packed.resize(packedSize);
    PutPngChunk(png, "IDAT", packed);
    PutPngChunk(png, "IEND", {});
    return png;
}

// A WAV whose chunks lie: a 1 Hz rate and a data chunk of nearly 2 GB in
// a file of 6 KB.
Bytes LyingWav()
{
    Bytes wav = {'R', 'I', 'F', 'F'};
    Put32(wav, 0xFFFFFFF0u, false);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(wav, 16, false);
    wav.insert(wav.end(), {1, 0, 1, 0});  // PCM, one channel
    Put32(wav, 1, false);                 // 1 Hz
    Put32(wav, 2, false);
    wav.insert(wav.end(), {2, 0, 16, 0});
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    Put32(wav, 0x7FFFFFF0u, false);
    for (int i = 0; i < 6000; i++) {
        wav.push_back((unsigned char)(i * 37));
    }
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
