/*
 * Sets up the placeholder ads SDK with an inventory whose fills flag is off.
 */
#include "platform/DesktopAdsSdk.h"

namespace engine {

namespace {
PlaceholderAdsSdk::Inventory desktopInventory() {
    PlaceholderAdsSdk::Inventory inv;
    inv.fills = false;
    return inv;
}
}  // namespace

DesktopAdsSdk::DesktopAdsSdk() : PlaceholderAdsSdk(desktopInventory()) {}

}  // namespace engine
