// The fixture of the end-to-end tests: a private X display, the game's
// pictures, and the game started on that display like a user starts it.
#ifndef SHOOTER_TESTS_E2E_GAME_SCREEN_H
#define SHOOTER_TESTS_E2E_GAME_SCREEN_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_process.h"
#include "pictures.h"
#include "virtual_screen.h"
#include "waiting.h"

// How long any awaited sign of the game may take on a slow, loaded machine.
constexpr double kPatience = 20;

// How a game's standard streams are left to it: output and error going to
// its log, or all three closed.
enum class Streams { LOGGED, CLOSED };

class GameScreen : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a copy of the game in `workDir` (the committed game files by
    // default). Ended with a kill at the end of the test if still running.
    GameProcess& StartGame(const std::string& workDir = SHOOTER_ASSETS_DIR,
                           const std::vector<std::pair<std::string, std::string>>& environment = {},
                           Streams streams = Streams::LOGGED);
    // The game's window once it is shown, with the keyboard focus on it
    // (there is no window manager to give it); 0 if none comes.
    Window WaitForWindow(GameProcess& game);
    // Reads the window until `condition` holds for what it shows. The last
    // picture read stays in `Last()`, and is saved if the test fails.
    bool WaitForPicture(Window window, const std::function<bool(const Picture&)>& condition,
                        double seconds = kPatience);
    const Picture& Last() const { return last_; }
    // What the game wrote on its standard output and error so far.
    std::string Output(const GameProcess& game);
    // Closes the window as a window manager does and waits for the game to end.
    bool CloseAndWait(GameProcess& game, Window window);
    // Holds a key for a while, as a player does.
    void HoldKey(unsigned long keysym, double seconds);

    // A fresh folder for this test, removed when the test passes.
    std::string TestDir();
    // Reads the window until it shows the starting picture; on failure,
    // which parts of the last picture read are not as they should be.
    ::testing::AssertionResult ShowsStartingPicture(Window window);

    VirtualScreen screen_;
    GamePictures game_;

private:
    std::string GameLog(size_t index);  // of the index-th game started
    // Which parts of the starting picture are not as they should be; empty
    // when all are.
    std::string StartingPictureFaults(const Picture& picture);

    std::vector<std::unique_ptr<GameProcess>> games_;
    std::vector<std::string> logs_;
    std::string dir_;
    Picture last_;
};

#endif
