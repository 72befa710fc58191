#pragma once
// Every generated asset of the game, registered under the name the game loads it by.
#include "platform/Resources.h"

namespace assets {

void registerAll(engine::Resources& r);
void registerPictures(engine::Resources& r);
void registerBoardPictures(engine::Resources& r);

}  // namespace assets
