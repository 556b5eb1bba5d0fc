// The process entry: hands the command line's tail and the show-window value
// to WinMain, and WinMain's result to the exit.
#include "kit.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

// A program started with a standard stream closed (as some launchers start
// it) would give that number to the next file it opens, the display's
// connection among them, and the kit's lines on standard error would land
// there. Each closed one is opened on /dev/null first.
void KeepStandardStreamsOpen()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free number: this one, as those below are open.
            if (open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) < 0) {
                return;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    KeepStandardStreamsOpen();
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
