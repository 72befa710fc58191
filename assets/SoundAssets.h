#pragma once
// Every sound of the game, made by code. Each clip is registered under "Sounds/" + its name, the
// name a recorded file would have, and is only made when first loaded.
#include <string>
#include <vector>

#include "platform/Resources.h"

void registerSoundAssets(engine::Resources& r);

namespace assets {
// The clip names registered (without the "Sounds/" folder), in registration order.
std::vector<std::string> soundAssetNames();
}  // namespace assets
