// The kit's loaders on bad files and at their limits, tiles that must lie
// inside their picture, pictures freed when released, the play buffers of a
// sound, and the spread of GetRandomUpTo.
#include "allocations.h"
#include "fixtures.h"
#include "png_chunks.h"
#include "kit.h"
#include "kit_internal.h"
#include "offscreen.h"
#include "offscreen_kit_test.h"

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int16_t> Ramp(size_t count)
{
    std::vector<int16_t> samples;
    for (size_t i = 0; i < count; i++) {
        samples.push_back((int16_t)(i * 37 % 2000 - 1000));
    }
    return samples;
}

// ---- Running a load where it cannot harm the test run ----------------------

// A file that is refused may cost reading it, one copy and a megabyte for
// the decoders' own needs at once, never what its header claims.
size_t RefusalCeiling(size_t fileBytes)
{
    return 2 * fileBytes + (1u << 20);
}

// What a load of a good file may ask for at once.
constexpr size_t kLoadCeiling = 256u << 20;

struct Outcome {
    bool returned = false;
    int result = 0;
    std::string how;  // how the child ended, when it did not return
};

// The address space the process holds now, in bytes (0 if unknown).
[[maybe_unused]] size_t AddressSpace()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) {
            return (size_t)std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

// clang 14 tells of its address sanitizer only through __has_feature.
#if defined(__has_feature) && !defined(__SANITIZE_ADDRESS__)
#if __has_feature(address_sanitizer)
#define __SANITIZE_ADDRESS__ 1
#endif
#endif

// Runs `load` in a child process with a time limit and, outside sanitizer
// builds (whose shadow memory needs the address space), a ceiling of 512 MB
// above what the process already holds and of `eachRequest` bytes on one
// request: a crash, a hang or a huge allocation then ends the child, and the
// outcome says so.
Outcome Guarded(const std::function<int()>& load, size_t eachRequest)
{
    Outcome outcome;
    int channel[2];
    if (pipe(channel) != 0) {
        outcome.how = "no pipe";
        return outcome;
    }
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        alarm(120);
#if !defined(__SANITIZE_ADDRESS__)
        size_t held = AddressSpace();
        if (held != 0) {
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = held + (512u << 20);
            setrlimit(RLIMIT_AS, &limit);
        }
#endif
        LimitEachRequest(eachRequest);
        int result = load();
        ssize_t written = write(channel[1], &result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        outcome.how = "no fork";
        return outcome;
    }
    int result = 0;
    ssize_t got = read(channel[0], &result, sizeof result);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got == sizeof result && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        outcome.returned = true;
        outcome.result = result;
    } else if (WIFSIGNALED(status)) {
        outcome.how = std::string("killed by ") + strsignal(WTERMSIG(status)) +
                      (WTERMSIG(status) == SIGALRM ? " (a hang)" : "");
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kHugeRequestStatus) {
        outcome.how = "asked for over " + std::to_string(eachRequest) + " bytes at once";
    } else {
        outcome.how = "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    return outcome;
}

std::string Describe(const Outcome& outcome)
{
    return outcome.returned ? "returned " + std::to_string(outcome.result) : outcome.how;
}

// The loaders on files of the test's own.
class KitFiles : public OffscreenKitTest {
protected:
    // Bytes of a real PNG with noisy pixels, so that its image data is long.
    Bytes GoodPng()
    {
        std::vector<uint32_t> pixels;
        uint32_t state = 12345;
        for (int i = 0; i < 32 * 32; i++) {
            state = state * 1103515245u + 12345u;
            pixels.push_back(state | 0x80000000u);
        }
        WritePng(Path("good.png"), 32, 32, pixels, true);
        return ReadBytes(Path("good.png"));
    }
};

struct BadFile {
    std::string what;
    Bytes bytes;
    bool missing = false;
};

TEST_F(KitFiles, BadPngsLoadAsMinusOne)
{
    const Bytes good = GoodPng();
    ASSERT_GT(LoadImageFile(Path("good.png").c_str(), 0), 0) << "the untouched file loads";
    size_t header = FindChunk(good, "IHDR"), data = FindChunk(good, "IDAT");
    ASSERT_TRUE(header != 0 && data != 0);
    size_t dataLength = Big32(&good[data]);
    ASSERT_GT(dataLength, 100u);

    std::vector<BadFile> cases;
    cases.push_back({"missing file", {}, true});
    cases.push_back({"empty file", {}});
    for (size_t length : {(size_t)7, (size_t)8, (size_t)20, header + 25, data + 8 + dataLength / 2,
                          data + 8 + dataLength, good.size() - 13, good.size() - 12,
                          good.size() - 1}) {
        cases.push_back({"cut to " + std::to_string(length) + " bytes",
                         Bytes(good.begin(), good.begin() + length)});
    }
    Bytes badHeaderCrc = good;
    badHeaderCrc[header + 8 + 13] ^= 0x01;
    cases.push_back({"header CRC wrong", badHeaderCrc});
    Bytes badDataCrc = good;
    badDataCrc[data + 8 + dataLength] ^= 0x80;
    cases.push_back({"image data CRC wrong", badDataCrc});
    Bytes badDeflate = good;
    for (size_t i = 2; i < 40; i++) {
        badDeflate[data + 8 + i] ^= 0x5A;
    }
    FixCrc(badDeflate, data);
    cases.push_back({"damaged image data under a right CRC", badDeflate});
    // 4096 x 4096 is within the size limit, but a few kilobytes of image
    // data cannot hold its 64 MB of pixels: refused before they are set aside.
    for (auto [width, height] : {std::pair<uint32_t, uint32_t>{100000, 100000}, {0x7FFFFFFF, 1},
                                 {1, 0x7FFFFFFF}, {0, 32}, {4097, 4097}, {4096, 4096}}) {
        Bytes huge = good;
        PutBig32(&huge[header + 8], width);
        PutBig32(&huge[header + 12], height);
        FixCrc(huge, header);
        cases.push_back({"header claims " + std::to_string(width) + " x " + std::to_string(height), huge});
    }
    Bytes badDepth = good;
    badDepth[header + 16] = 7;
    FixCrc(badDepth, header);
    cases.push_back({"bit depth 7", badDepth});
    cases.push_back({"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n'}});
    cases.push_back({"JPEG header", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0}});
    cases.push_back({"a WAV file", MakeWav(44100, 1, Ramp(64))});
    Bytes signatureOnly(good.begin(), good.begin() + 8);
    signatureOnly.resize(4096, 0xFF);
    cases.push_back({"signature then garbage", signatureOnly});

    int index = 0;
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        std::string path = Path("bad-" + std::to_string(index++) + ".png");
        if (!bad.missing) {
            WriteBytes(path, bad.bytes);
        }
        size_t ceiling = RefusalCeiling(bad.bytes.size());
        Outcome whole = Guarded([&] { return LoadImageFile(path.c_str(), 0); }, ceiling);
        EXPECT_TRUE(whole.returned && whole.result == -1) << "LoadImageFile " << Describe(whole);
        Outcome tiles = Guarded([&] {
            int handles[2] = {7, 7};
            int result = LoadImageTiles(path.c_str(), 2, 2, 1, 16, 32, handles, 0);
            return result == -1 && handles[0] == -1 && handles[1] == -1 ? -1 : 0;
        }, ceiling);
        EXPECT_TRUE(tiles.returned && tiles.result == -1) << "LoadImageTiles " << Describe(tiles);
    }
}

// A picture may be 4096 pixels a side: a row or a column of 4096 loads, one
// pixel more is refused. Thin, so that the files and pictures stay small.
TEST_F(KitFiles, PicturesUpTo4096PixelsASideLoad)
{
    struct Case {
        int width, height;
        bool loads;
    };
    for (Case c : {Case{4096, 1, true}, Case{1, 4096, true}, Case{4097, 1, false}, Case{1, 4097, false}}) {
        std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        SCOPED_TRACE(name);
        WritePng(Path(name), c.width, c.height, std::vector<uint32_t>((size_t)c.width * c.height, 0xFF336699u),
                 false);
        int image = LoadImageFile(Path(name).c_str(), 0);
        int tile = 7;
        int tiles = LoadImageTiles(Path(name).c_str(), 1, 1, 1, 1, 1, &tile, 0);
        if (!c.loads) {
            EXPECT_EQ(-1, image);
            EXPECT_TRUE(tiles == -1 && tile == -1) << tiles << " " << tile;
            continue;
        }
        const kit::Image* found = kit::FindImage(image);
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(c.width, found->width);
        EXPECT_EQ(c.height, found->height);
        EXPECT_TRUE(tiles == 0 && tile > 0) << tiles << " " << tile;
    }
}

// Every tile must lie inside its picture: tiles that end on its right or
// bottom edge load, and one reaching a single pixel beyond fails the load.
TEST_F(KitFiles, TilesEndOnThePictureEdgesAtTheMost)
{
    WritePng(Path("odd.png"), 7, 5, std::vector<uint32_t>(35, 0xFF808080u), false);
    struct Case {
        const char* what;
        int total, columns, tileWidth, tileHeight;
        bool loads;
    };
    const Case cases[] = {
        {"the whole picture as one tile", 1, 1, 7, 5, true},
        {"one tile a column wider", 1, 1, 8, 5, false},
        {"one tile a row taller", 1, 1, 7, 6, false},
        {"seven columns up to the right edge", 7, 7, 1, 5, true},
        {"a second column one beyond the right edge", 2, 2, 4, 5, false},
        {"five rows down to the bottom edge", 5, 1, 7, 1, true},
        {"a second row one beyond the bottom edge", 3, 2, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> handles((size_t)c.total, 0);
        int rows = (c.total + c.columns - 1) / c.columns;
        int result = LoadImageTiles(Path("odd.png").c_str(), c.total, c.columns, rows, c.tileWidth,
                                    c.tileHeight, handles.data(), 0);
        EXPECT_EQ(c.loads ? 0 : -1, result);
        for (int handle : handles) {
            EXPECT_TRUE(c.loads ? handle > 0 : handle == -1) << handle;
        }
    }
}

// Releasing the last handle of a picture frees its pixels: at once, or when
// the frame that drew it is shown, for until then the drawing reads them.
// Tiles share their picture, freed with the last of them.
TEST_F(KitFiles, ReleasingTheLastHandleOfAPictureFreesIt)
{
    WritePng(Path("grid.png"), 6, 4, std::vector<uint32_t>(24, 0xFF204060u), false);
    int whole = LoadImageFile(Path("grid.png").c_str(), 0);
    int drawn = LoadImageFile(Path("grid.png").c_str(), 0);
    int tiles[2] = {0, 0};
    ASSERT_EQ(0, LoadImageTiles(Path("grid.png").c_str(), 2, 2, 1, 3, 4, tiles, 0));
    auto pictureOf = [](int handle) {
        const kit::Image* image = kit::FindImage(handle);
        return image != nullptr ? std::weak_ptr<const kit::Picture>(image->picture)
                                : std::weak_ptr<const kit::Picture>();
    };
    std::weak_ptr<const kit::Picture> wholePicture = pictureOf(whole), drawnPicture = pictureOf(drawn),
                                      tilePicture = pictureOf(tiles[0]);
    ASSERT_FALSE(wholePicture.expired() || drawnPicture.expired() || tilePicture.expired());

    EXPECT_EQ(0, ReleaseImage(whole, 0));
    EXPECT_TRUE(wholePicture.expired()) << "an image never drawn";

    SelectDrawTarget(DRAW_TARGET_BACK);
    EXPECT_EQ(0, DrawImage(0, 0, drawn, 0));
    EXPECT_EQ(0, ReleaseImage(drawn, 0));
    EXPECT_FALSE(drawnPicture.expired()) << "drawn in the frame not yet shown";
    EXPECT_EQ(0, PresentBackScreen());
    EXPECT_TRUE(drawnPicture.expired()) << "once the frame is shown";

    EXPECT_EQ(0, ReleaseImage(tiles[0], 0));
    EXPECT_FALSE(tilePicture.expired()) << "held by the other tile";
    EXPECT_EQ(0, ReleaseImage(tiles[1], 0));
    EXPECT_TRUE(tilePicture.expired()) << "the last tile released";
}

TEST_F(KitFiles, BadWavsLoadAsMinusOne)
{
    const Bytes good = MakeWav(44100, 2, Ramp(400));
    struct Change {
        size_t offset;
        uint32_t value;
        int size;
    };
    struct Case {
        std::string what;
        std::vector<Change> changes;
        size_t keep = SIZE_MAX;  // cut the file to this many bytes
    };
    std::vector<Case> cases = {
        {"cut inside the RIFF header", {}, 10},
        {"cut inside the format chunk", {}, 30},
        {"cut after the data chunk's header", {}, 44},
        {"cut inside a sample", {}, 47},
        {"cut by one byte", {}, good.size() - 1},
        {"RIFF size past the end", {{RIFF_SIZE, (uint32_t)good.size(), 4}}},
        {"RIFF size 4 GB", {{RIFF_SIZE, 0xFFFFFFFF, 4}}},
        {"RIFF size too small for the chunks", {{RIFF_SIZE, 20, 4}}},
        {"data chunk past the end", {{DATA_SIZE, (uint32_t)(good.size() - 44 + 2), 4}}},
        {"data chunk 4 GB", {{DATA_SIZE, 0xFFFFFFF0, 4}}},
        {"RIFF and data chunk both 4 GB", {{RIFF_SIZE, 0xFFFFFFFF, 4}, {DATA_SIZE, 0xFFFFFFF0, 4}}},
        {"rate 1 Hz", {{RATE, 1, 4}}},
        {"rate 0 Hz", {{RATE, 0, 4}}},
        {"rate 4 GHz", {{RATE, 0xFFFFFFFF, 4}}},
        {"0 channels", {{CHANNELS, 0, 2}}},
        {"65535 channels", {{CHANNELS, 65535, 2}}},
        {"block align 65535", {{BLOCK_ALIGN, 65535, 2}}},
        {"block align 0", {{BLOCK_ALIGN, 0, 2}}},
        {"0 bits a sample", {{BITS, 0, 2}}},
        {"13 bits a sample", {{BITS, 13, 2}}},
        {"MP3 inside a WAV", {{FORMAT_TAG, 0x55, 2}}},
        {"ADPCM without its extra format fields", {{FORMAT_TAG, 2, 2}}},
        {"unknown format", {{FORMAT_TAG, 0x1234, 2}}},
        {"no data chunk", {{36, 'l' | 'i' << 8 | 's' << 16 | 't' << 24, 4}}},
        {"no format chunk", {{12, 'j' | 'u' << 8 | 'n' << 16 | 'k' << 24, 4}}},
    };
    std::vector<BadFile> files;
    files.push_back({"missing file", {}, true});
    files.push_back({"empty file", {}});
    for (const Case& c : cases) {
        Bytes bytes = good;
        for (const Change& change : c.changes) {
            Put(bytes, change.offset, change.value, change.size);
        }
        if (c.keep < bytes.size()) {
            bytes.resize(c.keep);
        }
        files.push_back({c.what, bytes});
    }
    files.push_back({"MP3 data", Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x64,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    Bytes ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                 0, 0, 1, 30, 1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x44, 0xAC, 0, 0};
    ogg.resize(200, 0);
    files.push_back({"Ogg data", ogg});
    files.push_back({"text", Bytes{'R', 'I', 'F', 'F', ' ', 'o', 'r', ' ', 'n', 'o', 't', '\n'}});
    // An hour at 4 kHz in 8-bit mono: 14.4 MB, and 635 MB once made 44.1 kHz
    // 16-bit stereo, with twice that to work in.
    Bytes hour = MakeWav(4000, 1, {});
    Put(hour, BYTE_RATE, 4000, 4);
    Put(hour, BLOCK_ALIGN, 1, 2);
    Put(hour, BITS, 8, 2);
    hour.resize(hour.size() + 3600 * 4000, 0x80);
    Put(hour, RIFF_SIZE, (uint32_t)hour.size() - 8, 4);
    Put(hour, DATA_SIZE, (uint32_t)hour.size() - 44, 4);
    files.push_back({"an hour at 4 kHz", std::move(hour)});

    int index = 0;
    for (const BadFile& bad : files) {
        SCOPED_TRACE(bad.what);
        std::string path = Path("bad-" + std::to_string(index++) + ".wav");
        if (!bad.missing) {
            WriteBytes(path, bad.bytes);
        }
        Outcome outcome =
            Guarded([&] { return LoadSoundFile(path.c_str(), 3, -1); }, RefusalCeiling(bad.bytes.size()));
        EXPECT_TRUE(outcome.returned && outcome.result == -1) << Describe(outcome);
    }
}

// A short file loads, whatever its rate and channels, and a long quiet one
// within reason too. Chunks the kit has no use for are passed over, an odd
// one with its pad byte.
TEST_F(KitFiles, SmallValidWavsLoad)
{
    const Bytes stereo = MakeWav(44100, 2, Ramp(8));
    // 17 bytes, as an editor names a sound.
    const Bytes name = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 5, 0, 0, 0, 's', 'h', 'o', 't', 0};
    Bytes listFirst = stereo, listLast = stereo;
    InsertChunk(listFirst, DATA_CHUNK, "LIST", name);
    InsertChunk(listLast, listLast.size(), "LIST", name);
    struct Case {
        std::string what;
        Bytes wav;
    };
    const Case cases[] = {
        {"44100 Hz, 2 channels", stereo},
        {"8000 Hz, 1 channel", MakeWav(8000, 1, Ramp(3))},
        {"a second at 22050 Hz, 1 channel", MakeWav(22050, 1, Ramp(22050))},
        {"a second at 48000 Hz, 2 channels", MakeWav(48000, 2, Ramp(96000))},
        {"an odd LIST chunk before the samples", listFirst},
        {"an odd LIST chunk after the samples", listLast},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = Path("ok-" + std::to_string(index++) + ".wav");
        WriteBytes(path, c.wav);
        Outcome outcome = Guarded([&] { return LoadSoundFile(path.c_str(), 3, -1); }, kLoadCeiling);
        EXPECT_TRUE(outcome.returned && outcome.result > 0) << Describe(outcome);
    }
}

// A sound plays on one buffer at the least: with none, a start would have no
// buffer to take its turn on. A number beyond reason is refused too.
TEST_F(KitFiles, ASoundNeedsAPlayBuffer)
{
    WriteBytes(Path("shot.wav"), MakeWav(44100, 2, Ramp(64)));
    for (int buffers : {1, 0, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(std::to_string(buffers) + " play buffers");
        Outcome outcome = Guarded(
            [&] {
                int sound = LoadSoundFile(Path("shot.wav").c_str(), buffers, -1);
                return sound == -1 ? -1 : StartSound(sound, PLAY_BACKGROUND, 1);
            },
            kLoadCeiling);
        int loadsAndStarts = buffers == 1 ? 0 : -1;
        EXPECT_TRUE(outcome.returned && outcome.result == loadsAndStarts) << Describe(outcome);
    }
}

// Three plays of one sound overlap; a fourth start cuts off the oldest, in
// turn. The sound is a ramp, so the mixed output tells which plays sound and
// how far each has come.
TEST_F(KitFiles, AFourthStartCutsOffTheOldestOfThreePlays)
{
    ShutdownSystem();
    script.captureAudio = true;
    script.closeAfterPass = INT_MAX;
    UseOffscreenKit(script);
    ASSERT_EQ(0, StartupSystem());

    // One present mixes one 60th of a second at 44100 Hz: 735 frames.
    const int kChunk = 735, kLength = 4 * kChunk;
    std::vector<int16_t> samples;
    for (int frame = 0; frame < kLength; frame++) {
        samples.push_back((int16_t)(frame + 1));  // left
        samples.push_back((int16_t)(frame + 1));  // right
    }
    WriteBytes(Path("ramp.wav"), MakeWav(44100, 2, samples));
    int sound = LoadSoundFile(Path("ramp.wav").c_str(), 3, -1);
    ASSERT_GT(sound, 0);

    // Presents 1 to 5 each start a play; 6 to 8 start none. sounding[p - 1]
    // holds the presents in which the plays sounding at present p began:
    // the fourth start cuts off the first play, the fifth the second.
    const std::vector<std::vector<int>> sounding = {
        {1}, {1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {3, 4, 5}, {4, 5}, {5}};
    const int kPresents = (int)sounding.size();
    for (int present = 1; present <= kPresents; present++) {
        if (present <= 5) {
            EXPECT_EQ(0, StartSound(sound, PLAY_BACKGROUND, 1));
        }
        PresentBackScreen();
    }
    const std::vector<int16_t>& audio = OffscreenAudio();
    ASSERT_EQ((size_t)kPresents * kChunk * 2, audio.size());
    for (int present = 1; present <= kPresents; present++) {
        SCOPED_TRACE("present " + std::to_string(present));
        for (int i = 0; i < kChunk; i++) {
            int want = 0;
            for (int began : sounding[present - 1]) {
                int position = (present - began) * kChunk + i;
                want += position < kLength ? position + 1 : 0;
            }
            size_t at = ((size_t)(present - 1) * kChunk + i) * 2;
            if (audio[at] != want || audio[at + 1] != want) {
                ADD_FAILURE() << "frame " << i << ": want " << want << ", got " << audio[at] << " "
                              << audio[at + 1];
                break;
            }
        }
    }
    // A started sound on -1 or a released sound does nothing.
    EXPECT_EQ(-1, StartSound(-1, PLAY_BACKGROUND, 1));
    EXPECT_EQ(0, ReleaseSound(sound, 0));
    EXPECT_EQ(-1, StartSound(sound, PLAY_BACKGROUND, 1));
}

// Every value of 0..n comes up, none outside, about equally often; a range
// that a 32-bit remainder would favour at its low end stays even.
TEST_F(KitFiles, RandomNumbersCoverTheirRangeEvenly)
{
    for (int n : {0, 1, 2, 5, 25, 196}) {
        SCOPED_TRACE("n " + std::to_string(n));
        const int kPerValue = 400;
        std::vector<int> counts((size_t)n + 1, 0);
        for (int i = 0; i < kPerValue * (n + 1); i++) {
            int value = GetRandomUpTo(n);
            ASSERT_TRUE(value >= 0 && value <= n) << value;
            counts[(size_t)value]++;
        }
        for (int value = 0; value <= n; value++) {
            // Far beyond chance: 400 +- 160 is over 8 standard deviations.
            EXPECT_NEAR(kPerValue, counts[(size_t)value], 160) << "value " << value;
        }
    }
    // 2^32 = 2 * 1610612736 + 1073741824: with a plain remainder the low two
    // thirds of this range would come up half as often again as the rest.
    const int n = 1610612735;
    int low = 0;
    const int kDraws = 20000;
    for (int i = 0; i < kDraws; i++) {
        int value = GetRandomUpTo(n);
        ASSERT_TRUE(value >= 0 && value <= n) << value;
        low += value <= n / 2;
    }
    EXPECT_NEAR(0.5, (double)low / kDraws, 0.025);
    for (int i = 0; i < 1000; i++) {
        int value = GetRandomUpTo(INT_MAX);
        ASSERT_GE(value, 0);
    }
}

}  // namespace
