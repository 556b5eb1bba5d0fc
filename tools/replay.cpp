// build/replay: runs the game's own WinMain on the offscreen kit from a
// script on standard input and prints one line per kit call.
//
//   replay [--frames DIR] < script
#include "replay_script.h"

#include <stdio.h>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string framesDir;
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument == "--frames" && i + 1 < argc) {
            framesDir = argv[++i];
        } else {
            fprintf(stderr, "usage: replay [--frames DIR] < script\n");
            return 2;
        }
    }
    ReplayScript script;
    std::string error;
    if (!ParseReplayScript(std::cin, &script, &error)) {
        fprintf(stderr, "replay: %s\n", error.c_str());
        return 2;
    }
    static char buffer[1 << 16];
    setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    RunReplay(script, framesDir, [](const std::string& line) {
        fwrite(line.data(), 1, line.size(), stdout);
        fputc('\n', stdout);
    });
    fflush(stdout);
    return 0;
}
