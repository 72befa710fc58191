#pragma once
// Advertising placements. On the desktop an interstitial is a placeholder that is only counted.
#include "platform/Object.h"

class AdsController {
public:
    static AdsController& Instance();
    void fullAds();
    int interstitialsAsked() const { return asked_; }

private:
    int asked_ = 0;
};
