/*
 * Keeps the newest unsent value of each group and key in memory and stores the whole list as one
 * JSON preference. add() changes memory alone and marks it unsaved, while restart() and sent()
 * save at once. A sender takes waiting() with entries() and hands the former back to sent(), which
 * matches by sequence number.
 */
#include "account/CloudQueue.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/Debug.h"
#include "platform/Preferences.h"
#include "platform/record/Crypto.h"
#include "platform/record/RecordSchema.h"

using engine::Prefs;

CloudQueue::CloudQueue() {
    const std::string stored = Prefs::getString(KEY, "");
    if (stored.empty()) return;
    // With exceptions off, broken text gives a discarded value, which the object test below turns
    // away.
    nlohmann::json j = nlohmann::json::parse(stored, nullptr, false);
    if (!j.is_object() || !j.contains("owner") || !j["owner"].is_string() || !j.contains("writes") ||
        !j["writes"].is_array()) {
        engine::Debug::log("Cloud: the queue of unsent writes was damaged; dropped");
        return;
    }
    owner_ = j["owner"].get<std::string>();
    for (const auto& w : j["writes"]) {
        if (!w.is_array() || w.size() != 4 || !w[0].is_string() || !w[1].is_string() || !w[2].is_number_integer() ||
            !w[3].is_number_integer())
            continue;
        // Checked in 64 bits before narrowing: 2147483648 is skipped instead of becoming another
        // number.
        const std::int64_t v = w[2].get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) continue;
        Waiting x{{w[0].get<std::string>(), w[1].get<std::string>(), std::int32_t(v)}, w[3].get<std::int64_t>()};
        if (!record::isRecordKey(x.entry.group, x.entry.key)) continue;
        waiting_.push_back(std::move(x));
        // Stored numbers 4 and 9 make the next one 10, so new writes share no number with loaded
        // ones.
        next_ = std::max(next_, waiting_.back().seq + 1);
    }
}

std::string CloudQueue::ownerTag(const std::string& uid) {
    static const char* hex = "0123456789abcdef";
    const std::string d = record::sha256("tivolan-queue-owner:" + uid);
    std::string out;
    for (unsigned char c : d) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

void CloudQueue::restart(const std::string& owner) {
    owner_ = owner;
    waiting_.clear();
    save();
}

void CloudQueue::add(const std::string& group, const std::string& key, std::int32_t value) {
    // The new value goes to the end under a fresh number. If a value sent as 3 is replaced by 4
    // before the answer, sent() finds no 3 and the newer one stays.
    std::erase_if(waiting_, [&](const Waiting& w) { return w.entry.group == group && w.entry.key == key; });
    waiting_.push_back({{group, key, value}, next_++});
    unsaved_ = true;
}

std::vector<record::Entry> CloudQueue::entries() const {
    std::vector<record::Entry> out;
    for (const Waiting& w : waiting_) out.push_back(w.entry);
    return out;
}

bool CloudQueue::holds(const std::string& group, const std::string& key) const {
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [&](const Waiting& w) { return w.entry.group == group && w.entry.key == key; });
}

void CloudQueue::sent(const std::vector<Waiting>& batch) {
    std::erase_if(waiting_, [&](const Waiting& w) {
        return std::any_of(batch.begin(), batch.end(), [&](const Waiting& b) { return b.seq == w.seq; });
    });
    save();
}

bool CloudQueue::save() {
    nlohmann::json writes = nlohmann::json::array();
    for (const Waiting& w : waiting_) writes.push_back({w.entry.group, w.entry.key, w.entry.value, w.seq});
    nlohmann::json j{{"owner", owner_}, {"writes", writes}};
    // A refusal leaves the unsaved mark as it was, so added values are tried again by a later
    // save.
    if (!Prefs::setString(KEY, j.dump())) {
        engine::Debug::log("Cloud: the queue of unsent writes was not saved");
        return false;
    }
    unsaved_ = false;
    return true;
}
