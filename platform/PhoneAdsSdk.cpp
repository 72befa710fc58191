/*
 * Sets up the placeholder ads with a default inventory, optionally failing loads.
 */
#include "platform/PhoneAdsSdk.h"

namespace engine {

PhoneAdsSdk::PhoneAdsSdk(bool failLoads) : PlaceholderAdsSdk(Inventory{}) { setFailLoads(failLoads); }

}  // namespace engine
