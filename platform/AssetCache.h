#pragma once
// Generated pictures and sounds kept in the data folder, so a later start loads them instead of
// making them again. Entries are filed under a key (the program's version and build): another
// key starts afresh and clears the old entries away. Each entry carries a checksum; a damaged or
// unreadable one counts as absent (and is made and written again by the caller). Writes go to a
// temporary file renamed into place, so a crash never leaves half an entry. Nothing is written
// (not even the folder) until writing is allowed: what is made before waits in memory. Never
// fails: a folder that cannot be used simply caches nothing.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/Renderer.h"

namespace engine {

class AssetCache {
public:
    // Files under `folder`/<key>/; the key is any text (hashed into the folder name).
    AssetCache(std::filesystem::path folder, const std::string& key);
    // From now on entries are written, those made before first. Makes the folder and clears
    // away the entries of other builds.
    void allowWriting();

    std::optional<AudioClip> loadClip(const std::string& name) const;
    void storeClip(const std::string& name, const AudioClip& clip) const;
    std::optional<Picture> loadPicture(const std::string& name) const;
    bool hasPicture(const std::string& name) const;  // an entry is there (whole or not)
    void storePicture(const std::string& name, const Picture& picture) const;

    // The maker of a name was replaced: what it made before is no longer it.
    void forget(const std::string& name, bool clip) const;

    const std::filesystem::path& folder() const { return dir_; }
    bool writable() const;
    // The file an entry is kept in (tests damage it).
    std::filesystem::path fileOf(const std::string& name, bool clip) const;

private:
    bool read(const std::filesystem::path& file, std::uint32_t kind, std::uint32_t& a, std::uint32_t& b,
              std::string& payload) const;
    void write(const std::filesystem::path& file, std::uint32_t kind, std::uint32_t a, std::uint32_t b,
               const void* data, std::size_t bytes) const;
    void writeNow(const std::filesystem::path& file, std::uint32_t kind, std::uint32_t a, std::uint32_t b,
                  const void* data, std::size_t bytes) const;

    struct Waiting {
        std::filesystem::path file;
        std::uint32_t kind, a, b;
        std::string bytes;
    };
    std::filesystem::path root_, dir_;
    std::uint64_t key_ = 0;
    mutable std::mutex mutex_;  // makers on several threads store at once
    bool writing_ = false;
    bool usable_ = false;
    mutable std::vector<Waiting> waiting_;
};

// The key of this build: the version and the program file's size and time, so that any rebuild
// (which may make other pictures and sounds) starts a fresh cache.
std::string assetCacheKey(const std::string& version);

}  // namespace engine
