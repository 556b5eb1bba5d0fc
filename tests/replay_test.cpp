// build/replay, run as its own process: the golden traces of tests/golden,
// and the tool's handling of its script and of --frames.
#include "fixtures.h"
#include "harness.h"

#include <png.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ToolRun {
    int status = -1;  // exit status, or -1 when the tool did not exit normally
    std::vector<std::string> out;
    std::string err;
};

// Runs the tool in `dir` with the script file on standard input.
ToolRun RunTool(const std::string& dir, const std::string& scriptPath, const std::string& arguments = "")
{
    std::string errPath = fs::temp_directory_path() / ("shooter-replay-err-" + std::to_string(getpid()));
    std::string command = "cd " + Quote(dir) + " && " + Quote(SHOOTER_REPLAY) + " " + arguments +
                          " < " + Quote(scriptPath) + " 2> " + Quote(errPath);
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    std::string text;
    char buffer[65536];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, got);
    }
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        run.out.push_back(line);
    }
    run.err = ReadText(errPath);
    fs::remove(errPath);
    return run;
}

// A folder of the test's own, removed at the end.
class Scratch {
public:
    Scratch() : dir_(MakeTempDir()) {}
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const std::string& Dir() const { return dir_; }
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::string path = dir_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

private:
    std::string dir_;
};

ToolRun RunScriptText(const std::string& text, const std::string& arguments = "",
                      const std::string& dir = SHOOTER_ASSETS_DIR)
{
    Scratch scratch;
    return RunTool(dir, scratch.Write("test.script", text), arguments);
}

// ---- Golden traces ----------------------------------------------------------

std::vector<std::string> GoldenNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(SHOOTER_GOLDEN_DIR, error)) {
        if (entry.path().extension() == ".script") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The pass from which a script's golden trace is kept ("# golden from pass N"), or 0.
int GoldenFromPass(const std::vector<std::string>& script)
{
    const std::string marker = "# golden from pass ";
    for (const std::string& line : script) {
        if (line.rfind(marker, 0) == 0) {
            return std::stoi(line.substr(marker.size()));
        }
    }
    return 0;
}

class GoldenTrace : public ::testing::TestWithParam<std::string> {};

// The tool's trace of each script, run in the game's files (or in an empty
// folder for the "no-files" ones), equals its golden trace line for line.
TEST_P(GoldenTrace, MatchesLineForLine)
{
    const std::string name = GetParam();
    const std::string scriptPath = std::string(SHOOTER_GOLDEN_DIR) + "/" + name + ".script";
    std::vector<std::string> expected = ReadLines(std::string(SHOOTER_GOLDEN_DIR) + "/" + name + ".trace");
    ASSERT_FALSE(expected.empty()) << name << ".trace is missing or empty";

    Scratch empty;
    bool noFiles = name.rfind("no-files", 0) == 0;
    ToolRun run = RunTool(noFiles ? empty.Dir() : std::string(SHOOTER_ASSETS_DIR), scriptPath);
    ASSERT_EQ(0, run.status) << run.err;

    // Keep the lines from the start of the given pass on.
    std::vector<std::string> actual = run.out;
    if (int from = GoldenFromPass(ReadLines(scriptPath)); from > 0) {
        int pass = 0;
        auto start = std::find_if(actual.begin(), actual.end(), [&](const std::string& line) {
            return line.rfind("ProcessMessage", 0) == 0 && ++pass == from;
        });
        ASSERT_NE(actual.end(), start) << "the run has no pass " << from;
        actual.erase(actual.begin(), start);
    }
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); i++) {
        std::string want = i < expected.size() ? expected[i] : "(end of trace)";
        std::string got = i < actual.size() ? actual[i] : "(end of trace)";
        if (want != got) {
            ADD_FAILURE() << name << ".trace line " << i + 1 << ": want \"" << want << "\", got \""
                          << got << "\"";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Replay, GoldenTrace, ::testing::ValuesIn(GoldenNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- The tool itself -----------------------------------------------------------

// Every malformed line stops the tool before the game runs, with status 2
// and a message that names the line; so does a script without a close line,
// and its message names what it lacks.
TEST(ReplayTool, AMalformedLineRunsNothingAndNamesTheLine)
{
    struct Case {
        const char* script;
        int line;  // 0: no line is wrong, the close is missing
    };
    const Case cases[] = {
        {"close 3\n\n# fine so far\njump 2\n", 4},
        {"keys 5 2 left\nclose 9\n", 1},
        {"keys 1 2 up\nclose 9\n", 1},
        {"keys 1 2\nclose 9\n", 1},
        {"keys 0 2 left\nclose 9\n", 1},
        {"keys 1 x left\nclose 9\n", 1},
        {"close 9\nspawn 1 68\n", 2},
        {"close 9\nspawn 1 266\n", 2},
        {"close 9\nspawn 1\n", 2},
        {"spawn 2 100\nspawn 2 120\nclose 9\n", 2},
        {"close -1\n", 1},
        {"close 1 2\n", 1},
        {"close 3\nclose 4\n", 2},
        {"close 3\nnostart now\n", 2},
        {"close 3\ndump 0\n", 2},
        {"close 3\nKEYS 1 2 left\n", 2},
        {"close 99999999999999\n", 1},
        {"keys 1 5 space\n# no close\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ToolRun run = RunScriptText(c.script);
        EXPECT_EQ(2, run.status);
        EXPECT_TRUE(run.out.empty()) << "ran: " << run.out.front();
        std::string named = c.line == 0 ? "close" : "line " + std::to_string(c.line);
        EXPECT_NE(std::string::npos, run.err.find(named)) << run.err;
    }
}

// Comments after a directive, blank lines, tabs and CRLF line ends change
// nothing.
TEST(ReplayTool, CommentsSpacingAndLineEndsChangeNothing)
{
    ToolRun plain = RunScriptText("keys 1 2 space\nspawn 2 100\nclose 2\n");
    ToolRun decorated = RunScriptText(
        "# a comment\r\n\r\n  keys\t1 2   space   # held in both passes\r\nspawn 2 100 #\r\nclose 2\r\n");
    ASSERT_EQ(0, plain.status) << plain.err;
    EXPECT_EQ(0, decorated.status) << decorated.err;
    EXPECT_EQ(plain.out, decorated.out);
}

// The tool prints the run's trace (the lines themselves are the start-up
// tests' to check) and then "exit" with what WinMain returned. After
// nostart nothing more runs, whatever the script asks for later.
TEST(ReplayTool, PrintsTheTraceThenWhatWinMainReturned)
{
    struct Case {
        const char* script;
        int closeAfterPass;
        bool failStartup;
        const char* exit;
    };
    const Case cases[] = {
        {"close 0\n", 0, false, "exit 0"},
        {"nostart\nkeys 1 3 space\nclose 3\n", 3, true, "exit -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ToolRun run = RunScriptText(c.script);
        EXPECT_EQ(0, run.status) << run.err;
        GameRunOptions options;
        options.closeAfterPass = c.closeAfterPass;
        options.failStartup = c.failStartup;
        std::vector<std::string> expected = RunGame(options).trace;
        expected.push_back(c.exit);
        EXPECT_EQ(expected, run.out) << run.err;
    }
}

// dump P with --frames writes the back screen that pass P presents as an RGB
// PNG named pass-P.png, and nothing else; without --frames it writes nothing.
TEST(ReplayTool, DumpWritesThePresentedScreenOfItsPass)
{
    const char* script = "keys 1 3 space\nspawn 1 120\ndump 1\ndump 3\ndump 7\nclose 3\n";
    Scratch frames;
    ToolRun run = RunScriptText(script, "--frames " + Quote(frames.Dir()));
    ASSERT_EQ(0, run.status) << run.err;

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(frames.Dir())) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{"pass-1.png", "pass-3.png"}), files);

    // The same run in this process, keeping the screens that the passes present.
    GameRunOptions options;
    options.closeAfterPass = 3;
    options.keys = HoldKeys(OFFSCREEN_SPACE, 1, 3);
    options.random = SpawnAt({{1, 120}});
    options.keepFrames = {1, 3};
    GameRun game = RunGame(options);
    for (int pass : {1, 3}) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        Picture png;
        uint32_t format = 0;
        ASSERT_TRUE(LoadPng(frames.Dir() + "/pass-" + std::to_string(pass) + ".png", &png, &format));
        EXPECT_EQ(364, png.width);
        EXPECT_EQ(363, png.height);
        EXPECT_EQ((uint32_t)PNG_FORMAT_RGB, format) << "RGB without alpha";
        const std::vector<uint32_t>& screen = game.frames.at(pass);
        ASSERT_EQ(screen.size(), png.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < screen.size(); i++) {
            differing += (png.pixels[i] & 0xFFFFFFu) != screen[i];
        }
        EXPECT_EQ(0u, differing) << "pixels unlike the presented screen";
    }

    // Without --frames: the same trace, and no picture anywhere near.
    Scratch workDir;
    CopyAssets(workDir.Dir());
    size_t filesBefore = std::distance(fs::directory_iterator(workDir.Dir()), fs::directory_iterator());
    ToolRun plain = RunScriptText(script, "", workDir.Dir());
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(filesBefore,
              (size_t)std::distance(fs::directory_iterator(workDir.Dir()), fs::directory_iterator()));

    // A picture that cannot be written is reported; the trace goes on.
    ToolRun lost = RunScriptText(script, "--frames " + Quote(frames.Dir() + "/missing"));
    EXPECT_EQ(run.out, lost.out);
    EXPECT_NE(std::string::npos, lost.err.find("pass-3.png")) << lost.err;
}

}  // namespace
