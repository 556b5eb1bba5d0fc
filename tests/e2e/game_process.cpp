/*
 * Runs the game binary as a child process and tracks when it ends. Start forks, and the child sets
 * its streams, folder and environment before exec. Reap collects the exit status at most once and
 * caches it in ended_. The other methods ask Reap, and the destructor kills the child and reaps it
 * if it still runs.
 */
#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "waiting.h"

GameProcess::~GameProcess()
{
    if (pid_ > 0 && !ended_) {
        // The blocking Reap(0) that follows leaves no zombie behind.
        Kill(SIGKILL);
        Reap(0);
    }
}

bool GameProcess::Start(const std::string& workDir, const std::string& display,
                        const std::vector<std::pair<std::string, std::string>>& environment,
                        const std::string& logPath)
{
    pid_ = fork();
    if (pid_ < 0) {
        return false;
    }
    if (pid_ == 0) {
        if (logPath.empty()) {
            close(STDIN_FILENO);
            close(STDOUT_FILENO);
            close(STDERR_FILENO);
        } else {
            int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) {
                dup2(log, STDOUT_FILENO);
                dup2(log, STDERR_FILENO);
            }
        }
        if (chdir(workDir.c_str()) != 0) {
            // 126 marks a missing folder, apart from the 127 that a failed exec gives.
            _exit(126);
        }
        setenv("DISPLAY", display.c_str(), 1);
        // No sound device unless a test asks for one: a developer's speakers
        // stay quiet and a machine without sound behaves like one with.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Comes after the defaults above, so a test's variables can replace or unset DISPLAY and
        // SDL_AUDIODRIVER.
        for (const auto& variable : environment) {
            if (variable.second.empty()) {
                unsetenv(variable.first.c_str());
            } else {
                setenv(variable.first.c_str(), variable.second.c_str(), 1);
            }
        }
        execl(SHOOTER_GAME, SHOOTER_GAME, (char*)nullptr);
        _exit(127);
    }
    ended_ = false;
    return true;
}

bool GameProcess::Reap(int flags)
{
    // Once reaped, the pid may belong to another process, so it is never waited on again.
    if (ended_) {
        return true;
    }
    int status;
    if (waitpid(pid_, &status, flags) != pid_) {
        return false;
    }
    ended_ = true;
    // A status that is not a normal exit, such as a kill, is recorded as -1.
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool GameProcess::WaitForExit(double seconds)
{
    // Polls without blocking every 5 ms until the child has been reaped or time runs out.
    return WaitFor([&] { return Reap(WNOHANG); }, seconds, 0.005);
}

bool GameProcess::Running()
{
    return pid_ > 0 && !Reap(WNOHANG);
}

void GameProcess::Kill(int signal)
{
    if (pid_ > 0 && !ended_) {
        kill(pid_, signal);
    }
}
