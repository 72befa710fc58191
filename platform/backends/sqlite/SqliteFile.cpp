/*
 * Sets an unusable database file aside under the first free numbered name, its journal files
 * following so the pair stays together.
 */
#include "platform/backends/sqlite/SqliteFile.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string moveSqliteFileAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        // symlink_status does not follow links, so a dangling link counts as a taken name too.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) return {};
        // A stale journal left beside a new file would be replayed into it.
        for (const char* side : {"-wal", "-journal"}) {
            if (!fs::exists(fs::symlink_status(path + side, ec))) continue;
            fs::rename(path + side, aside + side, ec);
            if (ec) fs::remove(path + side, ec);
        }
        // SQLite rebuilds the shared-memory index from the log.
        fs::remove(path + "-shm", ec);
        return aside;
    }
    return {};
}

}  // namespace engine
