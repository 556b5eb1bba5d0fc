/*
 * Brings the offscreen kit up for each test with a fresh folder and a screen size the subclass may
 * set, then tears both down afterwards.
 */
#include "offscreen_kit_test.h"

#include "fixtures.h"
#include "kit.h"

#include <filesystem>

void OffscreenKitTest::SetUp()
{
    dir = MakeTempDir();
    UseOffscreenKit(script);
    if (screenWidth != 0) {
        SetScreenMode(screenWidth, screenHeight, 32, 60);
    }
    ASSERT_EQ(0, StartupSystem());
}

void OffscreenKitTest::TearDown()
{
    ShutdownSystem();
    UseWindowKit();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
