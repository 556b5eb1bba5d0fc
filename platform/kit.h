// The kit: everything the game may call beneath its own logic.
//
// The game reaches the window, the back screen, images, sounds, random
// numbers and the keyboard only through these functions. Each is called from
// the game's one thread. Results are plain ints; an image or sound handle is
// -1 when its load failed, and every operation given -1 (or any other handle
// that is not valid) does nothing.
#ifndef SHOOTER_PLATFORM_KIT_H
#define SHOOTER_PLATFORM_KIT_H

// Draw targets for SelectDrawTarget.
enum {
    DRAW_TARGET_FRONT = -1,  // the visible screen (selected after StartupSystem)
    DRAW_TARGET_BACK = -2    // the off-screen back screen that PresentBackScreen shows
};

// Play type for StartSound: the call returns at once while the sound plays.
enum {
    PLAY_BACKGROUND = 1
};

// Virtual-key codes that GetKeyState understands.
enum {
    VK_SHIFT = 0x10,
    VK_SPACE = 0x20,
    VK_LEFT = 0x25,
    VK_RIGHT = 0x27,
    VK_Z = 0x5A
};

// The process entry calls this with the module handle, 0, the command line
// without the program's name, and the show-window value.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);

// Set-up, before StartupSystem: windowed (1) or full screen (0), and the
// drawing area's size, colour depth and wished-for refresh rate. A window
// always runs at the desktop's rate.
int ChangeWindowMode(int windowed);
int SetScreenMode(int width, int height, int colorBits, int refreshRate);

// Opens the window (centred, titled "Shooter", fixed size), starts graphics,
// sound and input, seeds GetRandomUpTo from the millisecond clock. 0, or -1
// when the kit cannot start, among other causes when another copy of the
// game already runs. Sound that cannot start is not a failure: every
// LoadSoundFile then returns -1.
int StartupSystem(void);

// Releases every image and sound still held, closes the window.
int ShutdownSystem(void);

// Called once at the top of every frame. Handles pending window events and
// takes the keyboard state that GetKeyState reports until the next call.
// Returns 0 at once while the window is active; while it is inactive (focus
// lost, minimised) it waits until it is active again. -1 once the window has
// been closed, and on every later call.
int ProcessMessage(void);

int SelectDrawTarget(int target);

// Fills the draw target black.
int ClearDrawTarget(void);

// Shows the back screen and waits for the display's next refresh, so one
// frame of the game is one displayed frame.
int PresentBackScreen(void);

// Loads a PNG from the working directory. An image with an alpha channel or
// a transparency chunk keeps its alpha. A new handle, or -1.
int LoadImageFile(const char* fileName, int flags);

// Loads a PNG and cuts it into `total` tiles row by row: tile r * columns + c
// is the tileWidth x tileHeight rectangle at (c * tileWidth, r * tileHeight).
// Stores the tiles' handles in handles[0 .. total-1]. 0, or -1 with -1 in
// every entry.
int LoadImageTiles(const char* fileName, int total, int columns, int rows,
                   int tileWidth, int tileHeight, int* handles, int flags);

// Draws the whole image 1:1 with its top-left corner at (x, y), clipped to
// the drawing area. transparent 0 copies every pixel; transparent 1 blends by
// the image's alpha where it has alpha, and otherwise skips pure black.
int DrawImage(int x, int y, int image, int transparent);

// Draws the w x h rectangle at (sx, sy) of the image with its top-left corner
// at (dx, dy); mirror 1 flips it left to right. A zero size draws nothing.
int DrawImagePart(int dx, int dy, int sx, int sy, int w, int h, int image,
                  int transparent, int mirror);

int ReleaseImage(int image, int flags);

// Loads a WAV file whole, with `playBuffers` plays that can sound at once.
int LoadSoundFile(const char* fileName, int playBuffers, int reserved);

// Starts the sound from its beginning on its next play buffer, in turn, so
// that a start while every buffer still sounds cuts off the oldest play.
int StartSound(int sound, int playType, int fromStart);

int ReleaseSound(int sound, int flags);

// A uniformly distributed integer from 0 to n inclusive (MT19937).
int GetRandomUpTo(int n);

// Negative while the key is held, as of the last ProcessMessage.
short GetKeyState(int virtualKey);

#endif
