/*
 * Gathers the separate registration functions into one call, which passes the same Resources
 * object to each of them in turn.
 */
#include "assets/Assets.h"

#include "assets/SoundAssets.h"

namespace assets {

void registerAll(engine::Resources& r) {
    registerPictures(r);
    registerBoardPictures(r);
    registerSoundAssets(r);
    registerMenuPictures(r);
    registerWheelPictures(r);
    registerLevelPictures(r);
    registerStrikerPictures(r);
    registerPuckPictures(r);
    registerBoardThemePictures(r);
    registerShopPictures(r);
}

}  // namespace assets
