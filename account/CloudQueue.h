#pragma once
// The record's writes not yet acknowledged by the service, kept in the preference store so that a
// write made offline, while the service is down or just before the app ends, is sent when it can
// be. One stored value holds the whole queue, so every change of it is one durable write. Only the
// latest value of each number waits: the record holds nothing else.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/record/RecordTypes.h"

class CloudQueue {
public:
    static inline const std::string KEY = "cloudQueue";

    struct Waiting {
        record::Entry entry;
        std::int64_t seq = 0;  // the order it was made in; a later write of the same number replaces it
    };

    CloudQueue();  // reads what an earlier run left

    // Which account the waiting writes belong to: a digest of its identifier, never the identifier.
    const std::string& owner() const { return owner_; }
    static std::string ownerTag(const std::string& uid);
    // Starts over for another account; what waited for the one before is dropped.
    void restart(const std::string& owner);

    // Kept in memory until save(): a frame's changes (a match result is several numbers) are
    // stored together, in one write.
    void add(const std::string& group, const std::string& key, std::int32_t value);
    // False when the store refused it (the device's own values are stored all the same).
    bool save();
    bool unsaved() const { return unsaved_; }
    // In the order made.
    std::vector<Waiting> waiting() const { return waiting_; }
    std::vector<record::Entry> entries() const;
    bool empty() const { return waiting_.empty(); }
    bool holds(const std::string& group, const std::string& key) const;
    // Drops what was sent and acknowledged; a number written again since stays.
    void sent(const std::vector<Waiting>& batch);

private:

    std::string owner_;
    std::int64_t next_ = 1;
    bool unsaved_ = false;
    std::vector<Waiting> waiting_;
};
