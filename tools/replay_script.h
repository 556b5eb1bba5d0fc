// Scripted runs of the real game on the offscreen kit: the script language
// of build/replay, and the runner that the tests share with it.
//
//   keys A B K...   keys K (shift left right z space) held in frames A to B
//   spawn P X       frame P spawns an enemy at x X (69..265)
//   close P         the window closes after frame P (0: before the first)
//   nostart         the kit fails to start
//   dump P          with a frames folder: the back screen of frame P as PNG
#ifndef SHOOTER_TOOLS_REPLAY_SCRIPT_H
#define SHOOTER_TOOLS_REPLAY_SCRIPT_H

#include <functional>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

struct OffscreenScript;

struct ReplayScript {
    struct KeyRange {
        int first, last;
        unsigned keys;  // OffscreenKey bits
    };
    std::vector<KeyRange> keys;
    std::map<int, int> spawnX;  // frame -> x
    int closeAfterPass = -1;
    bool noStart = false;
    std::set<int> dumps;
};

// False with a message naming the line when the script is malformed.
bool ParseReplayScript(std::istream& in, ReplayScript* script, std::string* error);

// Held keys of a frame under the script.
unsigned ReplayKeys(const ReplayScript& script, int pass);

// Runs WinMain under the script, handing every trace line to `line`, ending
// with "exit N". Dumps go to framesDir when it is not empty. Returns WinMain's result.
int RunReplay(const ReplayScript& script, const std::string& framesDir,
              const std::function<void(const std::string&)>& line);

// Runs the game's WinMain once on the offscreen kit under `offscreen`, with
// an empty command line and the default show value, then goes back to the
// window kit. WinMain's result.
int RunWinMainOffscreen(const OffscreenScript& offscreen);

// Puts the game's globals back as they are when the process starts, freeing
// what the lists still hold, so that one process can run the game again.
void ResetGameState();

#endif
