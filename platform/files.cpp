// Reading the game's files, and the kit's log of what went wrong.
#include "kit_internal.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

std::string ErrorText(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "no such file";
    case EACCES:
    case EPERM: return "permission denied";
    }
    std::string text = strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = (char)(text[0] - 'A' + 'a');
    }
    return text;
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

}  // namespace

namespace {

bool silent = false;

}  // namespace

void SilenceKitLog(bool silence)
{
    silent = silence;
}

void KitLog(const std::string& line)
{
    if (silent) {
        return;
    }
    // One write, so that lines of two copies never interleave.
    std::string text = line + "\n";
    ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

void LogFailedLoad(const char* fileName, const std::string& why)
{
    KitLog(std::string(fileName != nullptr ? fileName : "") + ": " + why);
}

// Only a regular file is read. Anything else named like one of the game's
// files (a FIFO with no writer, a device, a socket, a folder) would block or
// never end; it is refused before it is opened, and opened without blocking
// in case it changed in between.
bool ReadWholeFile(const char* fileName, size_t maxBytes, std::vector<unsigned char>* bytes,
                   std::string* why)
{
    std::string reason;
    if (why == nullptr) {
        why = &reason;
    }
    bytes->clear();
    if (fileName == nullptr || fileName[0] == '\0') {
        *why = "no such file";
        return false;
    }
    struct stat info;
    if (stat(fileName, &info) != 0) {
        *why = ErrorText(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = std::string("is ") + KindOf(info.st_mode) + ", not a file";
        return false;
    }
    int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *why = ErrorText(errno);
        return false;
    }
    std::string tooLarge = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) {
        *why = "not a regular file";
    } else if ((uint64_t)info.st_size > maxBytes) {
        *why = tooLarge;
        ok = false;
    }
    if (ok) {
        bytes->reserve((size_t)info.st_size);
        unsigned char chunk[65536];
        for (;;) {
            ssize_t got = read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                *why = ErrorText(errno);
                ok = false;
                break;
            }
            if (got == 0) {
                break;
            }
            // The file may have grown since it was measured.
            if (bytes->size() + (size_t)got > maxBytes) {
                *why = tooLarge;
                ok = false;
                break;
            }
            bytes->insert(bytes->end(), chunk, chunk + got);
        }
    }
    close(fd);
    if (!ok) {
        bytes->clear();
    }
    return ok;
}

}  // namespace kit
