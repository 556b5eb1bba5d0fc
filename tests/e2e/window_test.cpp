// The window the game opens and the picture it shows first.
#include "game_screen.h"

namespace {

using GameWindow = GameScreen;

TEST_F(GameWindow, IsTitledShooterWithAFixedClientAreaOf364By363)
{
    GameProcess& game = StartGame();
    Window window = WaitForWindow(game);
    ASSERT_NE(0u, window) << "no window shown; exit status " << game.ExitStatus();
    EXPECT_EQ("Shooter", screen_.Title(window));
    int width = 0, height = 0;
    ASSERT_TRUE(screen_.ClientSize(window, &width, &height));
    EXPECT_EQ(364, width);
    EXPECT_EQ(363, height);
    // Not resizable: the window asks the window manager for one size only.
    int minWidth, minHeight, maxWidth, maxHeight;
    ASSERT_TRUE(screen_.SizeLimits(window, &minWidth, &minHeight, &maxWidth, &maxHeight))
        << "the window gives no size limits, so it can be resized";
    EXPECT_EQ(364, minWidth);
    EXPECT_EQ(363, minHeight);
    EXPECT_EQ(364, maxWidth);
    EXPECT_EQ(363, maxHeight);
    EXPECT_TRUE(CloseAndWait(game, window));
    EXPECT_EQ(0, game.ExitStatus());
}

// Full gauge bars, the player standing at 166, a full magazine, nine zeros
// in both score rows and the time label, pixel for pixel.
TEST_F(GameWindow, FirstFramesShowTheStartingPicture)
{
    GameProcess& game = StartGame();
    Window window = WaitForWindow(game);
    ASSERT_NE(0u, window);
    EXPECT_TRUE(ShowsStartingPicture(window));
    EXPECT_TRUE(CloseAndWait(game, window));
    EXPECT_EQ(0, game.ExitStatus());
}

}  // namespace
