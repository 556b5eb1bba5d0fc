/*
 * Runs a private Xvfb server as a child process and works it through one Xlib connection. Start
 * tries display numbers through TryDisplay, which forks Xvfb and waits for its readiness signal.
 * It then connects and checks for XTest. Stop, also run by the destructor, closes the connection
 * and ends the server. The other methods use display_ and so need a successful Start first. Those
 * that send requests end with XSync, so the server has handled each one on return.
 */
#include "virtual_screen.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "waiting.h"

namespace {

// The game window may vanish between finding it and reading it; a failed
// request must not end the test program, as Xlib's own handler would.
int IgnoreXError(Display*, XErrorEvent*)
{
    // Returning 0 lets the program go on; the failing Xlib call reports the failure through its
    // own return value.
    return 0;
}

// Bounds both the wait for Xvfb's readiness signal and the retries to connect to it.
constexpr double kServerStartSeconds = 30;

}  // namespace

VirtualScreen::~VirtualScreen()
{
    Stop();
}

// Starts Xvfb on display `number`. Started with SIGUSR1 ignored, an X
// server signals its parent with SIGUSR1 once it accepts connections; it
// ends at once when another server holds that display's lock.
bool VirtualScreen::TryDisplay(int number, const std::string& logPath)
{
    sigset_t ready, old;
    sigemptyset(&ready);
    sigaddset(&ready, SIGUSR1);
    // SIGUSR1 is blocked before the fork, so a signal sent before sigtimedwait runs stays pending.
    // Otherwise its default action would end the test program.
    sigprocmask(SIG_BLOCK, &ready, &old);
    server_ = fork();
    if (server_ == 0) {
        // The ignored disposition survives exec and asks the server to signal readiness. The old
        // mask is restored because a blocked mask would also carry over into Xvfb.
        signal(SIGUSR1, SIG_IGN);
        sigprocmask(SIG_SETMASK, &old, nullptr);
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        std::string name = ":" + std::to_string(number);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               "-noreset", (char*)nullptr);
        // Reached only when exec fails, for example when Xvfb is not on PATH. The parent then
        // reaps the child and reports this number as failed.
        _exit(127);
    }
    bool up = false;
    if (server_ > 0) {
        double deadline = Now() + kServerStartSeconds;
        while (!up && Now() < deadline) {
            // Polling in 50 ms steps lets a server that quit on a held display lock be noticed and
            // reaped quickly.
            timespec tick = {0, 50 * 1000 * 1000};
            if (sigtimedwait(&ready, nullptr, &tick) == SIGUSR1) {
                up = true;
            } else if (waitpid(server_, nullptr, WNOHANG) == server_) {
                // The child is already reaped, so Stop must not signal it or wait on it.
                server_ = -1;
                break;
            }
        }
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (!up) {
        // After a timeout, server_ still names a running child, which Stop ends.
        Stop();
        return false;
    }
    name_ = ":" + std::to_string(number);
    return true;
}

bool VirtualScreen::Start(const std::string& logPath, std::string* error)
{
    XSetErrorHandler(IgnoreXError);
    // Display numbers spread by process, so that tests running side by side
    // rarely try the same one; a taken one is passed over.
    int first = 100 + (int)(getpid() % 800);
    bool up = false;
    for (int attempt = 0; attempt < 50 && !up; attempt++) {
        up = TryDisplay(first + attempt, logPath);
    }
    if (!up) {
        *error = "Xvfb did not start (is it installed?); see " + logPath;
        return false;
    }
    // display_ is set inside the lambda and stays null if no connection succeeds in time.
    WaitFor([&] { return (display_ = XOpenDisplay(name_.c_str())) != nullptr; }, kServerStartSeconds);
    if (display_ == nullptr) {
        *error = "cannot connect to Xvfb on " + name_;
        Stop();
        return false;
    }
    int event, errorBase, major, minor;
    // Key relies on XTest, so a server without it is refused here.
    if (!XTestQueryExtension(display_, &event, &errorBase, &major, &minor)) {
        *error = "Xvfb lacks the XTest extension";
        Stop();
        return false;
    }
    return true;
}

void VirtualScreen::Stop()
{
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    // The check skips both the -1 of no server and a failed fork.
    if (server_ > 0) {
        kill(server_, SIGTERM);
        int status;
        // The server gets 10 seconds to exit after SIGTERM; after that, SIGKILL and a blocking
        // wait make sure the child is reaped.
        bool gone = WaitFor([&] { return waitpid(server_, &status, WNOHANG) == server_; }, 10);
        if (!gone) {
            kill(server_, SIGKILL);
            waitpid(server_, &status, 0);
        }
        server_ = -1;
    }
}

std::string VirtualScreen::Title(Window window)
{
    std::string title;
    // Only a UTF8_STRING-typed value is accepted. Up to 1024 longs are asked for, and count is in
    // bytes for format 8.
    Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        title.assign((const char*)data, count);
    }
    // data is freed whenever Xlib set it, even if the call did not succeed.
    if (data != nullptr) {
        XFree(data);
    }
    // Falls back to WM_NAME when _NET_WM_NAME is absent, of another type or empty.
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display_, window, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

std::vector<Window> VirtualScreen::WindowsTitled(const std::string& title)
{
    std::vector<Window> found;
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are checked.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        return found;
    }
    for (unsigned i = 0; i < count; i++) {
        if (Title(children[i]) == title) {
            found.push_back(children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

bool VirtualScreen::Viewable(Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
}

bool VirtualScreen::ClientSize(Window window, int* width, int* height)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) {
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

bool VirtualScreen::SizeLimits(Window window, int* minWidth, int* minHeight, int* maxWidth,
                               int* maxHeight)
{
    XSizeHints hints;
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window, &hints, &supplied) ||
        (hints.flags & (PMinSize | PMaxSize)) != (PMinSize | PMaxSize)) {
        return false;
    }
    *minWidth = hints.min_width;
    *minHeight = hints.min_height;
    *maxWidth = hints.max_width;
    *maxHeight = hints.max_height;
    return true;
}

bool VirtualScreen::Grab(Window window, Picture* picture)
{
    int width, height;
    // Size and mapping are checked first, since XGetImage cannot read an unmapped window.
    if (!ClientSize(window, &width, &height) || !Viewable(window)) {
        return false;
    }
    XImage* image = XGetImage(display_, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes,
                              ZPixmap);
    if (image == nullptr) {
        return false;
    }
    // Spread each channel by the visual's masks, whatever their order.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0) {
            return 0u;
        }
        // Scales each field to 0..255. Mask 0xFF0000 gives shift 16 and top 255, so values are
        // unchanged. Mask 0xF800 gives shift 11 and top 31, so a field of 16 becomes 16 × 255 / 31
        // = 131.
        int shift = __builtin_ctzl(mask);
        unsigned long value = (pixel & mask) >> shift;
        unsigned long top = mask >> shift;
        return (unsigned)(value * 255 / top);
    };
    picture->width = width;
    picture->height = height;
    picture->pixels.resize((size_t)width * height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            unsigned long pixel = XGetPixel(image, x, y);
            // Alpha is always set to opaque.
            picture->pixels[(size_t)y * width + x] =
                0xFF000000u | channel(pixel, image->red_mask) << 16 |
                channel(pixel, image->green_mask) << 8 | channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}

void VirtualScreen::Key(unsigned long keysym, bool down)
{
    // Keycodes come from the server's current keymap.
    KeyCode code = XKeysymToKeycode(display_, (KeySym)keysym);
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void VirtualScreen::Focus(Window window)
{
    // If the window goes away, focus reverts to the pointer root.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

Window VirtualScreen::MakeOtherWindow()
{
    Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 40, 40, 0, 0,
                                        WhitePixel(display_, DefaultScreen(display_)));
    XStoreName(display_, window, "Other");
    XMapWindow(display_, window);
    XSync(display_, False);
    // Waits up to 10 seconds for mapping, but returns the window even if it never becomes
    // viewable.
    WaitFor([&] { return Viewable(window); }, 10);
    return window;
}

void VirtualScreen::AskToClose(Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // A WM_PROTOCOLS message whose first datum is WM_DELETE_WINDOW and whose second is a
    // timestamp.
    event.xclient.data.l[0] = (long)XInternAtom(display_, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

void VirtualScreen::Uncover(Window window)
{
    XEvent event = {};
    event.xexpose.type = Expose;
    event.xexpose.window = window;
    // Covers the 364 by 363 area from 0,0, and the zeroed count marks it as the last expose in its
    // series.
    event.xexpose.width = 364;
    event.xexpose.height = 363;
    XSendEvent(display_, window, False, ExposureMask, &event);
    XSync(display_, False);
}

void VirtualScreen::MarkMinimised(Window window, bool minimised)
{
    Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
    Atom hidden = XInternAtom(display_, "_NET_WM_STATE_HIDDEN", False);
    if (minimised) {
        // Replaces _NET_WM_STATE with the single HIDDEN atom; restoring writes an empty list.
        XChangeProperty(display_, window, state, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char*)&hidden, 1);
    } else {
        XChangeProperty(display_, window, state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
    }
    XSync(display_, False);
}

void VirtualScreen::WatchNewWindows()
{
    // Substructure notification on the root reports CreateNotify and MapNotify for its children.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // Passing True discards events already queued, so only later ones are counted.
    XSync(display_, True);  // forget what came before
}

void VirtualScreen::CountNewWindows(int* created, int* shown)
{
    *created = 0;
    *shown = 0;
    // Syncing first makes sure every event generated so far is queued before the queue is drained.
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == CreateNotify) {
            (*created)++;
        } else if (event.type == MapNotify) {
            (*shown)++;
        }
    }
}
