#pragma once
// The durable key-value store of ints, floats and strings, and the facade the game reads it by.
#include <cstdint>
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

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual std::optional<PrefValue> get(const std::string& key) const = 0;
    // Durable before it returns: a crash right after loses nothing.
    virtual void set(const std::string& key, const PrefValue& value) = 0;
    // Several values in one durable commit: after a crash either all of them are stored or none.
    virtual void setAll(const std::vector<std::pair<std::string, PrefValue>>& values) = 0;
    // Every key in key order.
    virtual std::vector<std::pair<std::string, PrefValue>> all() const = 0;
};

// Kept in memory only: tests and the first moments before a data directory is known.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<PrefValue> get(const std::string& key) const override;
    void set(const std::string& key, const PrefValue& value) override;
    void setAll(const std::vector<std::pair<std::string, PrefValue>>& values) override;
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
    static void setInt(const std::string& key, int v);
    static void setInt64(const std::string& key, std::int64_t v);
    static void setFloat(const std::string& key, float v);
    static void setString(const std::string& key, const std::string& v);
    static void setAll(const std::vector<std::pair<std::string, PrefValue>>& values);
};

}  // namespace engine
