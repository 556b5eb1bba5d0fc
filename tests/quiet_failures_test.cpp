// Files the game cannot load leave -1 behind, and the game plays on without
// a word: nothing on standard output or standard error, whatever is wrong
// with them.
#include "fixtures.h"
#include "harness.h"

#include "game.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;

const char* const kImages[] = {"stage.png", "time.png", "bar.png", "parvi.png", "medaru.png",
                               "tama.png", "tresla.png", "number_s.png"};
const char* const kSounds[] = {"shot.wav", "reload_start.wav", "reload_end.wav"};

// Whatever the process writes to its standard output and error while alive.
class OutputCapture {
public:
    OutputCapture()
    {
        fflush(stdout);
        fflush(stderr);
        file_ = tmpfile();
        savedOut_ = dup(1);
        savedErr_ = dup(2);
        dup2(fileno(file_), 1);
        dup2(fileno(file_), 2);
    }
    std::string Finish()
    {
        fflush(stdout);
        fflush(stderr);
        dup2(savedOut_, 1);
        dup2(savedErr_, 2);
        close(savedOut_);
        close(savedErr_);
        std::string text;
        rewind(file_);
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, file_)) > 0) {
            text.append(buffer, got);
        }
        fclose(file_);
        return text;
    }

private:
    FILE* file_;
    int savedOut_, savedErr_;
};

uint32_t Big32(const unsigned char* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// The first image data byte of a PNG: changing it breaks that chunk's checksum.
size_t FirstImageDataByte(const Bytes& png)
{
    for (size_t offset = 8; offset + 12 <= png.size(); offset += 12 + Big32(&png[offset])) {
        if (memcmp(&png[offset + 4], "IDAT", 4) == 0) {
            return offset + 8;
        }
    }
    ADD_FAILURE() << "no image data";
    return 0;
}

Bytes Assets(const char* name) { return ReadBytes(std::string(SHOOTER_ASSETS_DIR) + "/" + name); }

Bytes Set(Bytes bytes, size_t offset, uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; i++) {
        bytes[offset + i] = (unsigned char)(value >> (bigEndian ? 24 - 8 * i : 8 * i));
    }
    return bytes;
}

// A PNG's header chunk with a new width and height, its checksum made right.
Bytes Resized(const Bytes& png, uint32_t width, uint32_t height)
{
    Bytes resized = Set(Set(png, 16, width, true), 20, height, true);
    return Set(resized, 29, (uint32_t)crc32(0, &resized[12], 17), true);
}

// One way of spoiling every file: what a picture becomes, what a sound
// becomes, or a folder in the place of each.
struct Spoiling {
    const char* name;
    std::function<Bytes(const Bytes& picture)> picture;
    std::function<Bytes(const Bytes& sound)> sound;
    bool folder = false;
};

const Spoiling kSpoilings[] = {
    {"empty", [](const Bytes&) { return Bytes(); }, [](const Bytes&) { return Bytes(); }},
    {"cut in half",
     [](const Bytes& png) { return Bytes(png.begin(), png.begin() + (long)png.size() / 2); },
     [](const Bytes& wav) { return Bytes(wav.begin(), wav.begin() + (long)wav.size() / 2); }},
    {"of the other kind", [](const Bytes&) { return Assets("shot.wav"); },
     [](const Bytes&) { return Assets("tama.png"); }},
    // A picture 100000 pixels square; a sound at one sample a second.
    {"claiming absurd sizes", [](const Bytes& png) { return Resized(png, 100000, 100000); },
     [](const Bytes& wav) { return Set(wav, 24, 1, false); }},
    {"damaged inside",
     [](const Bytes& png) {
         Bytes damaged = png;
         damaged[FirstImageDataByte(png) + 3] ^= 0x5A;
         return damaged;
     },
     // The sample data chunk claims two gigabytes.
     [](const Bytes& wav) { return Set(wav, 40, 0x7FFFFFF0u, false); }},
    {"folders", nullptr, nullptr, true},
};

void Spoil(const Spoiling& spoiling, const std::string& dir, const char* name,
           const std::function<Bytes(const Bytes&)>& how)
{
    std::string path = dir + "/" + name;
    if (spoiling.folder) {
        ASSERT_EQ(0, mkdir(path.c_str(), 0700)) << path;
    } else {
        WriteBytes(path, how(Assets(name)));
    }
}

TEST(QuietFailures, BrokenFilesLoadAsMinusOneAndTheGamePlaysOnWithoutAWord)
{
    for (const Spoiling& spoiling : kSpoilings) {
        SCOPED_TRACE(spoiling.name);
        std::string dir = MakeTempDir();
        for (const char* name : kImages) {
            Spoil(spoiling, dir, name, spoiling.picture);
        }
        for (const char* name : kSounds) {
            Spoil(spoiling, dir, name, spoiling.sound);
        }
        GameRunOptions options;
        options.workDir = dir;
        options.closeAfterPass = 120;
        // Shots, a reload with both its sounds, and an enemy in the line of fire.
        options.keys = [](int pass) {
            return pass <= 20 ? OFFSCREEN_SPACE : pass >= 30 && pass <= 100 ? OFFSCREEN_Z : 0u;
        };
        options.random = SpawnAt({{1, 150}});

        OutputCapture capture;
        GameRun run = RunGame(options);
        std::string output = capture.Finish();

        EXPECT_EQ("", output);
        EXPECT_EQ(0, run.exitCode);
        int loads = 0;
        for (const std::string& line : run.trace) {
            if (line.rfind("Load", 0) == 0) {
                loads++;
                EXPECT_EQ(" -> -1", line.substr(line.size() - 6)) << line;
            }
        }
        EXPECT_EQ(11, loads);
        // The shots still fly and hit, unseen and unheard.
        EXPECT_GT(Score, 0);
        EXPECT_GT(run.Count("StartSound -1 1 1"), 0);
    }
}

}  // namespace
