// The kit's window, driven in this process: a frame waits for the display
// only in its present, never in the message pump.
#include <SDL.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>

#include "game_screen.h"
#include "kit.h"

namespace {

int SeenExposures(void* count, SDL_Event* event)
{
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED) {
        ++*(int*)count;
    }
    return 1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using KitWindow = GameScreen;

// A window uncovered while the game plays is painted again at once, without
// waiting for the display's refresh: were the pump to wait, the frames that
// see an exposure would last two refreshes, and the game would slow down.
TEST_F(KitWindow, AnExposureIsRepaintedWithoutWaitingForTheDisplay)
{
    std::string runtime = TestDir() + "/runtime";
    ASSERT_EQ(0, mkdir(runtime.c_str(), 0700));
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("DISPLAY", screen_.Name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ChangeWindowMode(1);
    SetScreenMode(364, 363, 32, 60);
    ASSERT_EQ(0, StartupSystem());
    Window window = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (Window found : screen_.WindowsTitled("Shooter")) {
                if (screen_.Viewable(found)) {
                    window = found;
                }
            }
            ProcessMessage();
            return window != 0;
        },
        kPatience));
    int exposures = 0;
    SDL_AddEventWatch(SeenExposures, &exposures);

    // Frames as the game runs them: the pump, then the present.
    constexpr int kFrames = 30;
    std::vector<double> frames, pumps;
    for (int i = 0; i < kFrames; i++) {
        double start = Now();
        ProcessMessage();
        PresentBackScreen();
        frames.push_back(Now() - start);
    }
    // The same with the window exposed before every pump.
    for (int i = 0; i < kFrames; i++) {
        screen_.Uncover(window);
        double start = Now();
        ProcessMessage();
        pumps.push_back(Now() - start);
        PresentBackScreen();
    }
    SDL_DelEventWatch(SeenExposures, &exposures);
    ShutdownSystem();

    double frame = Median(frames), pump = Median(pumps);
    RecordProperty("frame_ms", std::to_string(frame * 1000));
    RecordProperty("exposed_pump_ms", std::to_string(pump * 1000));
    EXPECT_GE(exposures, kFrames / 2) << "the exposures did not reach the window";
    EXPECT_LT(pump, frame / 2) << "the pump waited " << pump * 1000 << " ms in frames of "
                               << frame * 1000 << " ms";
}

}  // namespace
