#pragma once
// The preference store on disk: one SQLite file, every write committed and synced before it returns.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Used from the main thread only, like the rest of the game.
class SqlitePreferenceStore : public PreferenceStore {
public:
    // Opens the store at `path`, creating it (and its folder) if missing. Never fails:
    // - a file that is not a valid store is renamed to "<path>.damaged-<n>" and an empty store
    //   takes its place;
    // - a store that cannot be opened for writing shows what it holds and refuses every write;
    // - a value that is not what its row says, or that `check` finds damaged, reads as absent
    //   (its key's default); the rest of the store is kept.
    // `warnings` receives one line for each of these, for the caller to print.
    static std::unique_ptr<SqlitePreferenceStore> open(const std::string& path, std::vector<std::string>& warnings,
                                                       const PrefCheck& check = {});
    // The same with every warning in one line (empty when there is none).
    static std::unique_ptr<SqlitePreferenceStore> open(const std::string& path, std::string& warning);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // Reads come from memory, which holds exactly what the file holds.
    std::optional<PrefValue> get(const std::string& key) const override;
    bool set(const std::string& key, const PrefValue& value) override;
    // One transaction: the values reach the file together or not at all.
    bool setAll(const std::vector<std::pair<std::string, PrefValue>>& values) override;
    std::vector<std::pair<std::string, PrefValue>> all() const override;
    WriteHealth writeHealth() const override { return health_; }

    // False when every write is refused (the file could not be opened for writing).
    bool isPersistent() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

private:
    SqlitePreferenceStore() = default;
    // Binds and runs the upsert; the SQLite result code.
    int writeRow(const std::string& key, const PrefValue& value);
    bool refused(int rc, const std::string& what);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    // What the file holds; it is only read once, at open.
    std::map<std::string, PrefValue> cache_;
    WriteHealth health_;
};

}  // namespace engine
