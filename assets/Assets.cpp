#include "assets/Assets.h"

namespace assets {

void registerAll(engine::Resources& r) {
    registerPictures(r);
    registerMenuPictures(r);
}

}  // namespace assets
