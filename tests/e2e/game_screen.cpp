/*
 * Runs the end-to-end fixture. SetUp starts a virtual display and loads the reference pictures.
 * StartGame launches each game with its own log and runtime folder, and the Wait helpers poll the
 * display or the process. WaitForPicture leaves the last grab in last_ for messages and for the
 * failure dump. TearDown kills every game and stops the display. On failure it keeps the test
 * folder with stacks, the last picture and the logs, and on success it removes that folder.
 */
#include "game_screen.h"

#include <X11/keysym.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures.h"

void GameScreen::SetUp()
{
    std::string error;
    // The display's log goes first in logs_, so it is printed with the games' logs if the test
    // fails.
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
        // Every game is killed, and WaitForExit reaps it so that none outlives the test.
        game->Kill(SIGKILL);
        game->WaitForExit(kPatience);
    }
    games_.clear();
    screen_.Stop();
    // No folder was made, so there is nothing to save or remove.
    if (dir_.empty()) {
        return;
    }
    if (HasFailure()) {
        // A width of 0 means no picture was ever grabbed.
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
        // Errors are ignored so that teardown does not throw over a leftover file.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string GameScreen::TestDir()
{
    // The folder is made on first use, and later calls share it.
    if (dir_.empty()) {
        dir_ = MakeTempDir();
    }
    return dir_;
}

GameProcess& GameScreen::StartGame(const std::string& workDir,
                                   const std::vector<std::pair<std::string, std::string>>& environment,
                                   Streams streams)
{
    // Named from the index the game is about to take in games_, which Output relies on to find the
    // log again.
    std::string log = GameLog(games_.size());
    logs_.push_back(log);
    if (streams == Streams::CLOSED) {
        // The log stays listed, so an empty or absent one is simply skipped in the failure dump.
        log.clear();
    }
    // The game keeps to one copy per user with a lock in the session's
    // runtime folder. Each test gives its games a runtime folder of their
    // own, so that tests side by side, or a game the developer is playing,
    // never count as another copy; a test's own variables come after.
    std::string runtime = TestDir() + "/runtime";
    // The return value is ignored, because a second game in the same test finds the folder already
    // made.
    mkdir(runtime.c_str(), 0700);
    std::vector<std::pair<std::string, std::string>> variables = {{"XDG_RUNTIME_DIR", runtime}};
    variables.insert(variables.end(), environment.begin(), environment.end());
    games_.push_back(std::make_unique<GameProcess>());
    // EXPECT rather than ASSERT, since a reference must still be returned.
    EXPECT_TRUE(games_.back()->Start(workDir, screen_.Name(), variables, log));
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
            // Stops waiting as soon as the game has ended, leaving found at 0 instead of waiting
            // out kPatience.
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
    // A failed grab counts as not yet, so the polling goes on.
    return WaitFor([&] { return screen_.Grab(window, &last_) && condition(last_); }, seconds);
}

std::string GameScreen::GameLog(size_t index)
{
    return TestDir() + "/game-" + std::to_string(index + 1) + ".log";
}

std::string GameScreen::Output(const GameProcess& game)
{
    for (size_t i = 0; i < games_.size(); i++) {
        // Matched by address, so a game not started here gives an empty string.
        if (games_[i].get() == &game) {
            std::ifstream in(GameLog(i));
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
    }
    return "";
}

bool GameScreen::CloseAndWait(GameProcess& game, Window window)
{
    screen_.AskToClose(window);
    return game.WaitForExit(kPatience);
}

void GameScreen::HoldKey(unsigned long keysym, double seconds)
{
    screen_.Key(keysym, true);
    // The test thread sleeps between press and release and does nothing else meanwhile.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    screen_.Key(keysym, false);
}

::testing::AssertionResult GameScreen::ShowsStartingPicture(Window window)
{
    if (WaitForPicture(window, [this](const Picture& p) { return StartingPictureFaults(p).empty(); })) {
        return ::testing::AssertionSuccess();
    }
    // Checked again on last_, the final grab, which may differ from the one that failed inside the
    // wait.
    return ::testing::AssertionFailure() << "not the starting picture: " << StartingPictureFaults(last_);
}

std::string GameScreen::StartingPictureFaults(const Picture& picture)
{
    std::ostringstream faults;
    // Returns early, because every position checked below assumes this size.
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
            // Digits sit 8 pixels apart leftward, so digit 0 is at x 140 and digit 8 at x 76. The
            // rows are at y 2 and y 15.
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
