// The game binary started as a user starts it: from a folder of its files,
// on a display, ended by its own exit or by a kill.
#ifndef SHOOTER_TESTS_E2E_GAME_PROCESS_H
#define SHOOTER_TESTS_E2E_GAME_PROCESS_H

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

class GameProcess {
public:
    ~GameProcess();  // kills the game if it still runs

    // Runs the game in `workDir` on `display`, with extra environment
    // variables (an empty value unsets one); its output goes to `logPath`,
    // or, where that is empty, it starts with its standard streams closed.
    bool Start(const std::string& workDir, const std::string& display,
               const std::vector<std::pair<std::string, std::string>>& environment,
               const std::string& logPath);
    // Waits up to `seconds` for the game to end. True once it has ended.
    bool WaitForExit(double seconds);
    bool Running();
    // The exit status (0 to 255) once ended; -1 if a signal ended it.
    int ExitStatus() const { return exitStatus_; }
    void Kill(int signal);
    pid_t Pid() const { return pid_; }

private:
    bool Reap(int flags);

    pid_t pid_ = -1;
    bool ended_ = false;
    int exitStatus_ = -1;
};

#endif
