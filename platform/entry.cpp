// The process entry: hands the command line's tail and the show-window value
// to WinMain, and WinMain's result to the exit.
#include "kit.h"

#include <string>

int main(int argc, char** argv)
{
    // The command line without the program's name and the blanks after it.
    std::string tail;
    for (int i = 1; i < argc; i++) {
        if (i > 1) {
            tail += ' ';
        }
        tail += argv[i];
    }
    const int kShowDefault = 10;
    static int moduleTag;
    return WinMain(&moduleTag, nullptr, &tail[0], kShowDefault);
}
