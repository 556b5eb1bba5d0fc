// The offscreen kit started for one test, with a folder for its files: the
// fixture of the tests that call the kit directly, without the game.
#ifndef SHOOTER_TESTS_OFFSCREEN_KIT_TEST_H
#define SHOOTER_TESTS_OFFSCREEN_KIT_TEST_H

#include <string>

#include <gtest/gtest.h>

#include "offscreen.h"

class OffscreenKitTest : public ::testing::Test {
protected:
    // Starts the kit under `script`, with a screen of screenWidth x
    // screenHeight when they are set: a subclass sets them first.
    void SetUp() override;
    // Shuts the kit down, goes back to the window kit, removes the folder.
    void TearDown() override;

    std::string Path(const std::string& name) const { return dir + "/" + name; }

    OffscreenScript script;
    int screenWidth = 0, screenHeight = 0;  // 0: the kit's own size
    std::string dir;
};

#endif
