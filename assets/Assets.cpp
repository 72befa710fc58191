#include "assets/Assets.h"

namespace assets {

void registerAll(engine::Resources& r) {
    registerPictures(r);
    registerBoardPictures(r);
}

}  // namespace assets
