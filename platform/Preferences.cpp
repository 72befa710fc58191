/*
 * Keeps preferences in a vector sorted by key, and routes the static Prefs calls to the installed
 * store or, with none installed, to one in memory. Each call looks up the store afresh, so install
 * takes effect at the next call, and it copies no values between stores.
 */
#include "platform/Preferences.h"

#include <algorithm>

namespace engine {

std::optional<PrefValue> MemoryPreferenceStore::get(const std::string& key) const {
    auto it = std::lower_bound(values_.begin(), values_.end(), key,
                               [](const auto& kv, const std::string& k) { return kv.first < k; });
    // lower_bound gives the first key not below the wanted one: looking for "b" among "a" and "c"
    // lands on "c", hence the equality check.
    if (it == values_.end() || it->first != key) return std::nullopt;
    return it->second;
}

bool MemoryPreferenceStore::set(const std::string& key, const PrefValue& value) {
    auto it = std::lower_bound(values_.begin(), values_.end(), key,
                               [](const auto& kv, const std::string& k) { return kv.first < k; });
    // A known key gets the whole new value, type included. A new key goes in where lower_bound
    // stopped, which keeps the order the binary searches rely on.
    if (it != values_.end() && it->first == key)
        it->second = value;
    else
        values_.insert(it, {key, value});
    return true;
}

bool MemoryPreferenceStore::setAll(const std::vector<std::pair<std::string, PrefValue>>& values) {
    // When a key occurs twice in the list, the later value stays.
    for (const auto& [k, v] : values) set(k, v);
    return true;
}

std::vector<std::pair<std::string, PrefValue>> MemoryPreferenceStore::all() const { return values_; }

namespace {
PreferenceStore* g_store = nullptr;
MemoryPreferenceStore& fallback() {
    static MemoryPreferenceStore s;
    return s;
}
}  // namespace

void Prefs::install(PreferenceStore* store) { g_store = store; }
PreferenceStore& Prefs::store() { return g_store ? *g_store : fallback(); }

int Prefs::getInt(const std::string& key, int def) {
    auto v = store().get(key);
    // The type must match exactly: a key stored by setInt64 reads here as def, even if its number
    // would fit an int.
    return v && v->type == PrefValue::Type::Int ? v->i : def;
}
std::int64_t Prefs::getInt64(const std::string& key, std::int64_t def) {
    auto v = store().get(key);
    return v && v->type == PrefValue::Type::Int64 ? v->i64 : def;
}
float Prefs::getFloat(const std::string& key, float def) {
    auto v = store().get(key);
    return v && v->type == PrefValue::Type::Float ? v->f : def;
}
std::string Prefs::getString(const std::string& key, const std::string& def) {
    auto v = store().get(key);
    return v && v->type == PrefValue::Type::String ? v->s : def;
}
// True for a value of any type, so a typed getter may still return its default.
bool Prefs::hasKey(const std::string& key) { return store().get(key).has_value(); }
bool Prefs::setInt(const std::string& key, int v) { return store().set(key, PrefValue::ofInt(v)); }
bool Prefs::setInt64(const std::string& key, std::int64_t v) { return store().set(key, PrefValue::ofInt64(v)); }
bool Prefs::setFloat(const std::string& key, float v) { return store().set(key, PrefValue::ofFloat(v)); }
bool Prefs::setString(const std::string& key, const std::string& v) { return store().set(key, PrefValue::ofString(v)); }
bool Prefs::setAll(const std::vector<std::pair<std::string, PrefValue>>& values) { return store().setAll(values); }
WriteHealth Prefs::writeHealth() { return store().writeHealth(); }

}  // namespace engine
