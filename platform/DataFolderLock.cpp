#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::Outcome DataFolderLock::take(const std::string& folder, std::unique_ptr<DataFolderLock>& lock,
                                             std::string& error) {
    lock.reset();
    error.clear();
    // The folder itself is locked, so nothing has to be written to hold it (a read-only folder
    // is locked too). Not inherited: a link opener started by the game holds nothing.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        error = std::strerror(e);
        return e == EWOULDBLOCK ? Outcome::InUse : Outcome::Unavailable;
    }
    lock.reset(new DataFolderLock(fd));
    return Outcome::Taken;
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace engine
