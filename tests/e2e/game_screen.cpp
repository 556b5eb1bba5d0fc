#include "game_screen.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures.h"

namespace {

bool WriteProcFile(const char* path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    return out.good();
}

// The game lets one copy per user run at a time and recognises the other
// copy by a name in the abstract socket space of its network namespace.
// Each test process takes a namespace of its own, so that tests running
// side by side, or a game the developer is playing, never count as a
// second copy. Where that is not allowed, the tests take turns.
void KeepToOurselves()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    if (unshare(CLONE_NEWNET) == 0) {
        return;
    }
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        WriteProcFile("/proc/self/setgroups", "deny");
        WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
        WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
        return;
    }
    std::string lockPath = "/tmp/shooter-e2e-" + std::to_string(uid) + ".lock";
    int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock >= 0) {
        flock(lock, LOCK_EX);  // held until this test process ends
    }
}

}  // namespace

void GameScreen::SetUp()
{
    KeepToOurselves();
    std::string error;
    logs_.push_back(TestDir() + "/xvfb.log");
    ASSERT_TRUE(screen_.Start(logs_.back(), &error)) << error;
    ASSERT_TRUE(LoadGamePictures(SHOOTER_ASSETS_DIR, &game_, &error)) << error;
}

void GameScreen::TearDown()
{
    for (size_t i = 0; i < games_.size(); i++) {
        GameProcess* game = games_[i].get();
        // Where a game that should have ended or shown something stands.
        if (HasFailure() && game->Running() && !dir_.empty()) {
            std::string command = "gdb -p " + std::to_string(game->Pid()) +
                                  " -batch -ex 'thread apply all bt' >" + dir_ + "/game-" +
                                  std::to_string(i + 1) + ".stacks 2>&1";
            if (system(command.c_str()) != 0) {
                std::cerr << "no stacks of the running game\n";
            }
        }
        game->Kill(SIGKILL);
        game->WaitForExit(kPatience);
    }
    games_.clear();
    screen_.Stop();
    if (dir_.empty()) {
        return;
    }
    if (HasFailure()) {
        if (last_.width > 0) {
            SavePng(dir_ + "/last-picture.png", last_, false);
        }
        for (const std::string& log : logs_) {
            std::ifstream in(log);
            std::stringstream text;
            text << in.rdbuf();
            if (!text.str().empty()) {
                std::cerr << "--- " << log << ":\n" << text.str();
            }
        }
        std::cerr << "Kept for a look: " << dir_ << "\n";
    } else {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string GameScreen::TestDir()
{
    if (dir_.empty()) {
        dir_ = MakeTempDir();
    }
    return dir_;
}

GameProcess& GameScreen::StartGame(const std::string& workDir,
                                   const std::vector<std::pair<std::string, std::string>>& environment)
{
    std::string log = TestDir() + "/game-" + std::to_string(games_.size() + 1) + ".log";
    logs_.push_back(log);
    games_.push_back(std::make_unique<GameProcess>());
    EXPECT_TRUE(games_.back()->Start(workDir, screen_.Name(), environment, log));
    return *games_.back();
}

Window GameScreen::WaitForWindow(GameProcess& game)
{
    Window found = 0;
    WaitFor(
        [&] {
            for (Window window : screen_.WindowsTitled("Shooter")) {
                if (screen_.Viewable(window)) {
                    found = window;
                    return true;
                }
            }
            return !game.Running();
        },
        kPatience);
    if (found != 0) {
        screen_.Focus(found);
    }
    return found;
}

bool GameScreen::WaitForPicture(Window window, const std::function<bool(const Picture&)>& condition,
                                double seconds)
{
    return WaitFor([&] { return screen_.Grab(window, &last_) && condition(last_); }, seconds);
}

bool GameScreen::CloseAndWait(GameProcess& game, Window window)
{
    screen_.AskToClose(window);
    return game.WaitForExit(kPatience);
}

void GameScreen::HoldKey(unsigned long keysym, double seconds)
{
    screen_.Key(keysym, true);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    screen_.Key(keysym, false);
}

::testing::AssertionResult GameScreen::ShowsStartingPicture(Window window)
{
    if (WaitForPicture(window, [this](const Picture& p) { return StartingPictureFaults(p).empty(); })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "not the starting picture: " << StartingPictureFaults(last_);
}

std::string GameScreen::StartingPictureFaults(const Picture& picture)
{
    std::ostringstream faults;
    if (picture.width != 364 || picture.height != 363) {
        faults << "size " << picture.width << "x" << picture.height << "; ";
        return faults.str();
    }
    // Both gauges full: the whole tiles from row 63 down to row 258.
    if (int bad = CopyMismatches(picture, game_.leftBar, 7, 63)) {
        faults << "left gauge bar: " << bad << " pixels differ; ";
    }
    if (int bad = CopyMismatches(picture, game_.rightBar, 345, 63)) {
        faults << "right gauge bar: " << bad << " pixels differ; ";
    }
    if (int bad = OpaqueMismatches(picture, game_.standing, 166, 280)) {
        faults << "player standing at (166, 280): " << bad << " pixels differ; ";
    }
    int medals = CountMedals(picture, game_);
    if (medals != 24) {
        faults << "medals: " << medals << " instead of 24; ";
    }
    // Nine zeros for the high score, nine for the score, units at x 140.
    for (int row = 0; row < 2; row++) {
        for (int digit = 0; digit < 9; digit++) {
            if (int bad = OpaqueMismatches(picture, game_.zero, 140 - 8 * digit, 2 + 13 * row)) {
                faults << "score row " << row << " digit " << digit << ": " << bad
                       << " pixels differ; ";
            }
        }
    }
    if (int bad = OpaqueMismatches(picture, game_.timeLabel, 178, 2)) {
        faults << "time label: " << bad << " pixels differ; ";
    }
    return faults.str();
}
