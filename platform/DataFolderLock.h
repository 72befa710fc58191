#pragma once
// One game per data folder: an advisory lock on the folder itself, held while the object lives.
// A second copy of the game on the same folder finds it taken and leaves the folder alone. The
// lock is the kernel's, so it goes with the process however that ends: a crash leaves none behind.
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Outcome {
        Taken,        // this process holds the folder now
        InUse,        // another process holds it
        Unavailable,  // the folder cannot be locked (missing, or a file system without locks)
    };
    // Takes the lock on an existing folder without waiting. `lock` is set when it was taken;
    // `error` says why not otherwise.
    static Outcome take(const std::string& folder, std::unique_ptr<DataFolderLock>& lock, std::string& error);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
