#pragma once
// One full-screen ad (an interstitial or a rewarded video) kept loaded at a time. A new request
// forgets the ad kept; the answer of an older request is dropped and its ad destroyed; nothing is
// heard once the owner is gone.
#include <functional>
#include <memory>
#include <string>

#include "platform/AdsSdk.h"

class FullScreenLoad {
public:
    // Destroys `kept` and asks the SDK in use for another. On success the new ad is kept and
    // `loaded` gets it; on failure `failedLine` is logged with the SDK's message.
    void request(engine::AdFormat format, const std::string& unitId, engine::AdId& kept,
                 std::string failedLine, std::function<void(engine::AdId)> loaded);
    bool loading() const { return loading_; }
    // Expires with the owner: callbacks the SDK may still run check it first.
    std::weak_ptr<int> alive() const { return alive_; }

private:
    bool loading_ = false;
    unsigned generation_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
