#pragma once
// The durable key-value store of ints, floats and strings, and the facade the game reads it by.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct PrefValue {
    // Int64 holds amounts that outgrow an int (the coin balance).
    enum class Type { Int, Float, String, Int64 } type = Type::String;
    int i = 0;
    float f = 0.0f;
    std::string s;
    std::int64_t i64 = 0;
    static PrefValue ofInt(int v) { PrefValue p; p.type = Type::Int; p.i = v; return p; }
    static PrefValue ofInt64(std::int64_t v) { PrefValue p; p.type = Type::Int64; p.i64 = v; return p; }
    static PrefValue ofFloat(float v) { PrefValue p; p.type = Type::Float; p.f = v; return p; }
    static PrefValue ofString(std::string v) { PrefValue p; p.type = Type::String; p.s = std::move(v); return p; }
    bool operator==(const PrefValue&) const = default;
};

// Judges a value as a store reads it from its file: nullopt when the game can use it, otherwise
// why it cannot ("-3 is below 0"); such a key then reads as absent, that is as its default.
using PrefCheck = std::function<std::optional<std::string>(const std::string& key, const PrefValue& value)>;

// How the store's writes stand, for the game to tell the player while they fail.
struct WriteHealth {
    enum class State {
        Ok,        // the last write was stored (or none was refused yet)
        Failing,   // the last write was refused; so it stays until a write is stored again
        ReadOnly,  // the store was opened for reading only: every write is refused
    } state = State::Ok;
    std::string reason;  // a few words for the player, "the disk is full"; empty when Ok
    bool operator==(const WriteHealth&) const = default;
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // Reads see only what was stored: a refused write leaves no trace.
    virtual std::optional<PrefValue> get(const std::string& key) const = 0;
    // Durable before it returns true: a crash right after loses nothing. False: refused, nothing
    // changed.
    virtual bool set(const std::string& key, const PrefValue& value) = 0;
    // Several values in one durable commit: after a crash either all of them are stored or none.
    // False: refused whole, nothing changed.
    virtual bool setAll(const std::vector<std::pair<std::string, PrefValue>>& values) = 0;
    // Every key in key order.
    virtual std::vector<std::pair<std::string, PrefValue>> all() const = 0;
    virtual WriteHealth writeHealth() const { return {}; }
};

// Kept in memory only: tests and the first moments before a data directory is known.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<PrefValue> get(const std::string& key) const override;
    bool set(const std::string& key, const PrefValue& value) override;
    bool setAll(const std::vector<std::pair<std::string, PrefValue>>& values) override;
    std::vector<std::pair<std::string, PrefValue>> all() const override;

private:
    std::vector<std::pair<std::string, PrefValue>> values_;  // sorted by key
};

// What the game calls. A read of a key stored with another type returns the default.
class Prefs {
public:
    static void install(PreferenceStore* store);  // not owned; nullptr restores a memory store
    static PreferenceStore& store();
    static int getInt(const std::string& key, int def = 0);
    static std::int64_t getInt64(const std::string& key, std::int64_t def = 0);
    static float getFloat(const std::string& key, float def = 0.0f);
    static std::string getString(const std::string& key, const std::string& def = "");
    static bool hasKey(const std::string& key);
    // True once stored; false when the store refused the write (and nothing changed).
    static bool setInt(const std::string& key, int v);
    static bool setInt64(const std::string& key, std::int64_t v);
    static bool setFloat(const std::string& key, float v);
    static bool setString(const std::string& key, const std::string& v);
    static bool setAll(const std::vector<std::pair<std::string, PrefValue>>& values);
    static WriteHealth writeHealth();
};

}  // namespace engine
