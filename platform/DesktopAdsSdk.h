#pragma once
// The ads SDK of the desktop program: it starts and takes every request like a phone's, but a
// desktop has no ad inventory, so every load answers "No fill" after the usual delay and nothing
// is ever shown.
#include "platform/PlaceholderAdsSdk.h"

namespace engine {

class DesktopAdsSdk : public PlaceholderAdsSdk {
public:
    DesktopAdsSdk();
};

}  // namespace engine
