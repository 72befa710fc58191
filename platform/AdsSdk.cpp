/*
 * Keeps one program-wide SDK pointer and builds the desktop fallback the first time it is needed,
 * then reuses it.
 */
#include "platform/AdsSdk.h"

#include "platform/DesktopAdsSdk.h"

namespace engine {

namespace {
AdsSdk*& installed() {
    static AdsSdk* sdk = nullptr;
    return sdk;
}
}  // namespace

AdsSdk& AdsSdk::current() {
    if (installed()) return *installed();
    static DesktopAdsSdk fallback;
    return fallback;
}

void AdsSdk::install(AdsSdk* sdk) { installed() = sdk; }

}  // namespace engine
