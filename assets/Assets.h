#pragma once
// Every generated asset of the game, registered under the name the game loads it by.
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace assets {

void registerAll(engine::Resources& r);
void registerPictures(engine::Resources& r);
void registerBoardPictures(engine::Resources& r);
void registerMenuPictures(engine::Resources& r);
void registerWheelPictures(engine::Resources& r);
void registerLevelPictures(engine::Resources& r);
// What the shop sells and what dresses a match (names in assets/ShopCatalog.h).
void registerStrikerPictures(engine::Resources& r);
void registerPuckPictures(engine::Resources& r);
void registerBoardThemePictures(engine::Resources& r);
void registerShopPictures(engine::Resources& r);

// The classic men, the default puck set: 0 black, 1 white, 2 the queen. Flat and unlit: the match
// lays a soft shadow and the lacquer's gloss over every piece, so the light stays put as it spins.
engine::Picture classicMan(int type);

// The name of a shaded (or flat) white box with rounded corners of this size in canvas units,
// made on first use; screens tint it.
// The opponents' faces of online play, each a picture "opponents/NAME" whose name is the opponent's.
const std::vector<std::string>& opponentFaceNames();

std::string roundedBox(int width, int height, int radius, bool shaded = true);

}  // namespace assets
