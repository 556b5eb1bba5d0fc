// Files the game cannot load leave -1 behind, and the game plays on. The kit
// says on standard error, one line a file, which file did not load and why;
// nothing else is written, whatever is wrong with them.
#include "fixtures.h"
#include "harness.h"
#include "png_chunks.h"

#include "game.h"

#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <sstream>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Start-up's eight loads, then the first frame's enemies, bullets and scores.
const char* const kLoadOrder[] = {"stage.png", "time.png", "bar.png", "parvi.png", "medaru.png",
                                  "shot.wav", "reload_start.wav", "reload_end.wav",
                                  "tresla.png", "tama.png", "number_s.png"};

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

// The first image data byte of a PNG: changing it breaks that chunk's checksum.
size_t FirstImageDataByte(const Bytes& png)
{
    size_t data = FindChunk(png, "IDAT");
    if (data == 0) {
        ADD_FAILURE() << "no image data";
        return 0;
    }
    return data + 8;
}

Bytes Assets(const char* name) { return ReadBytes(std::string(SHOOTER_ASSETS_DIR) + "/" + name); }

// A PNG's header chunk with a new width and height, its checksum made right.
Bytes Resized(const Bytes& png, uint32_t width, uint32_t height)
{
    Bytes resized = png;
    size_t header = FindChunk(png, "IHDR");
    EXPECT_NE(0u, header) << "no header chunk";
    PutBig32(&resized[header + 8], width);
    PutBig32(&resized[header + 12], height);
    FixCrc(resized, header);
    return resized;
}

// A WAV with one 4-byte field of its header changed.
Bytes WithField(const Bytes& wav, size_t field, uint32_t value)
{
    Bytes changed = wav;
    Put(changed, field, value, 4);
    return changed;
}

// The bytes from `from` up to `to` set to 0xFF.
Bytes Overwritten(const Bytes& file, size_t from, size_t to)
{
    Bytes damaged = file;
    for (size_t i = from; i < to && i < damaged.size(); i++) {
        damaged[i] = 0xFF;
    }
    return damaged;
}

// What stands in a file's place: the file itself, spoiled, or something that
// is no file at all.
enum class Stand { FILE, FOLDER, FIFO, SOCKET, DEVICE };

// One way of spoiling every file: what a picture becomes, what a sound
// becomes, or what stands there instead; and what the kit's line says.
struct Spoiling {
    const char* name;
    std::function<Bytes(const Bytes& picture)> picture;
    std::function<Bytes(const Bytes& sound)> sound;
    Stand stand;
    const char* pictureReason;
    const char* soundReason;
};

const Spoiling kSpoilings[] = {
    {"empty", [](const Bytes&) { return Bytes(); }, [](const Bytes&) { return Bytes(); }, Stand::FILE,
     "not a PNG file", "not a WAV file"},
    {"cut in half",
     [](const Bytes& png) { return Bytes(png.begin(), png.begin() + (long)png.size() / 2); },
     [](const Bytes& wav) { return Bytes(wav.begin(), wav.begin() + (long)wav.size() / 2); }, Stand::FILE,
     "cut short or damaged", "cut short or damaged"},
    // What a disk error or a bad copy leaves: the header's bytes all ones.
    {"header overwritten", [](const Bytes& png) { return Overwritten(png, 8, 48); },
     [](const Bytes& wav) { return Overwritten(wav, 8, 48); }, Stand::FILE, "cut short or damaged",
     "not a WAV file"},
    {"of the other kind", [](const Bytes&) { return Assets("shot.wav"); },
     [](const Bytes&) { return Assets("tama.png"); }, Stand::FILE, "not a PNG file", "not a WAV file"},
    // A picture 100000 pixels square; a sound at one sample a second.
    {"claiming absurd sizes", [](const Bytes& png) { return Resized(png, 100000, 100000); },
     [](const Bytes& wav) { return WithField(wav, RATE, 1); }, Stand::FILE,
     "larger than 4096 x 4096 pixels", "unusable format: 1 channels at 1 Hz"},
    {"damaged inside",
     [](const Bytes& png) {
         Bytes damaged = png;
         damaged[FirstImageDataByte(png) + 3] ^= 0x5A;
         return damaged;
     },
     // The sample data chunk claims two gigabytes.
     [](const Bytes& wav) { return WithField(wav, DATA_SIZE, 0x7FFFFFF0u); }, Stand::FILE, "damaged: ",
     "cut short or damaged"},
    {"folders", nullptr, nullptr, Stand::FOLDER, "is a folder, not a file", "is a folder, not a file"},
    // A FIFO with no writer once held the game at its start for good.
    {"FIFOs", nullptr, nullptr, Stand::FIFO, "is a FIFO, not a file", "is a FIFO, not a file"},
    {"sockets", nullptr, nullptr, Stand::SOCKET, "is a socket, not a file", "is a socket, not a file"},
    // A device that never runs dry.
    {"devices", nullptr, nullptr, Stand::DEVICE, "is a device, not a file", "is a device, not a file"},
};

void Spoil(const Spoiling& spoiling, const std::string& dir, const char* name,
           const std::function<Bytes(const Bytes&)>& how)
{
    std::string path = dir + "/" + name;
    switch (spoiling.stand) {
    case Stand::FILE: WriteBytes(path, how(Assets(name))); break;
    case Stand::FOLDER: ASSERT_EQ(0, mkdir(path.c_str(), 0700)) << path; break;
    case Stand::FIFO: ASSERT_EQ(0, mkfifo(path.c_str(), 0600)) << path; break;
    case Stand::DEVICE: ASSERT_EQ(0, symlink("/dev/zero", path.c_str())) << path; break;
    case Stand::SOCKET: {
        sockaddr_un address;
        memset(&address, 0, sizeof address);
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path) << path;
        memcpy(address.sun_path, path.c_str(), path.size());
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(0, bind(fd, (sockaddr*)&address, sizeof address)) << path;
        close(fd);
        break;
    }
    }
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(QuietFailures, BrokenFilesLoadAsMinusOneAndTheGamePlaysOnWithALineEach)
{
    for (const Spoiling& spoiling : kSpoilings) {
        SCOPED_TRACE(spoiling.name);
        std::string dir = MakeTempDir();
        for (const char* name : kPictureFiles) {
            Spoil(spoiling, dir, name, spoiling.picture);
        }
        for (const char* name : kSoundFiles) {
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

        // One line a file, in the order of the loads: the file, then why.
        std::vector<std::string> lines = Lines(output);
        std::vector<std::string> expected;
        for (const char* name : kLoadOrder) {
            bool picture = strstr(name, ".png") != nullptr;
            expected.push_back(std::string(name) + ": " +
                               (picture ? spoiling.pictureReason : spoiling.soundReason));
        }
        ASSERT_EQ(expected.size(), lines.size()) << output;
        for (size_t i = 0; i < lines.size(); i++) {
            EXPECT_EQ(0u, lines[i].rfind(expected[i], 0)) << lines[i] << "\n  expected: " << expected[i];
        }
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
