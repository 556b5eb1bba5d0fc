// A private Xvfb display for one test, and what a user or a window manager
// does through the X server: find a window, read its pixels, press keys,
// move the focus, ask a window to close.
#ifndef SHOOTER_TESTS_E2E_VIRTUAL_SCREEN_H
#define SHOOTER_TESTS_E2E_VIRTUAL_SCREEN_H

#include <X11/Xlib.h>
#include <stdint.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "pictures.h"

class VirtualScreen {
public:
    ~VirtualScreen();

    // Starts Xvfb on a free display number and connects to it; the
    // server's messages go to `logPath`. False, with the reason in *error,
    // when it does not come up in time.
    bool Start(const std::string& logPath, std::string* error);
    void Stop();

    const std::string& Name() const { return name_; }  // ":N"
    Display* X() const { return display_; }

    // Top-level windows whose title is `title`, viewable or not.
    std::vector<Window> WindowsTitled(const std::string& title);
    // The title as the window states it (_NET_WM_NAME, else WM_NAME).
    std::string Title(Window window);
    bool Viewable(Window window);
    bool ClientSize(Window window, int* width, int* height);
    // The size limits the window gives the window manager; false if none.
    bool SizeLimits(Window window, int* minWidth, int* minHeight, int* maxWidth, int* maxHeight);

    // The window's pixels as the X server holds them, 0xFFRRGGBB. False when
    // the window cannot be read (not mapped, gone).
    bool Grab(Window window, Picture* picture);

    // Through the XTest extension, as from the keyboard; the server has
    // handled the event when this returns.
    void Key(unsigned long keysym, bool down);
    void Focus(Window window);
    // A plain window of our own in the top-left corner, clear of the game's.
    Window MakeOtherWindow();
    // What a window manager sends when the user clicks the close box.
    void AskToClose(Window window);
    // What the server sends when part of a window is uncovered.
    void Uncover(Window window);
    // What a window manager records when it minimises or restores a window.
    void MarkMinimised(Window window, bool minimised);

    // Watch for windows that are created or shown on the screen from now on.
    void WatchNewWindows();
    // How many were created and how many shown since the last call.
    void CountNewWindows(int* created, int* shown);

private:
    bool TryDisplay(int number, const std::string& logPath);

    pid_t server_ = -1;
    Display* display_ = nullptr;
    std::string name_;
};

#endif
