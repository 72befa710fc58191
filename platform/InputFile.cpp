#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool readInputFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why) {
    text.clear();
    why.clear();
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode)                              ? "is a folder"
              : S_ISFIFO(st.st_mode)                           ? "is a pipe"
              : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)     ? "is a device"
              : S_ISSOCK(st.st_mode)                           ? "is a socket"
                                                               : "is not a regular file";
        ::close(fd);
        return false;
    }
    const auto tooLarge = [&] { why = "is larger than " + std::to_string(maxBytes) + " bytes"; };
    if (st.st_size < 0 || std::size_t(st.st_size) > maxBytes) {
        tooLarge();
        ::close(fd);
        return false;
    }
    // Read to the end, whatever the size said: a file that grows past the bound meanwhile is
    // refused too.
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        if (text.size() + std::size_t(n) > maxBytes) {
            tooLarge();
            break;
        }
        text.append(buf, std::size_t(n));
    }
    ::close(fd);
    if (!why.empty()) text.clear();
    return why.empty();
}

}  // namespace engine
