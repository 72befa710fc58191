#pragma once
// The ads SDK of a phone, as a stand-in: every load fills after a delay (unless switched to fail),
// banners take a phone's adaptive size, and a rewarded video pays after five seconds of watching.
#include "platform/PlaceholderAdsSdk.h"

namespace engine {

class PhoneAdsSdk : public PlaceholderAdsSdk {
public:
    explicit PhoneAdsSdk(bool failLoads = false);
};

}  // namespace engine
