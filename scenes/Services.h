#pragma once
// The long-lived service objects every scene relies on: the AppController with the remote
// switches, the ad hub, and the canvas over everything on which the ads are drawn. Made once per
// run, by whichever scene comes first.
#include "platform/Engine.h"
#include "platform/MusicPlayer.h"

class AdsController;

namespace scenes {

// The ad hub of the run: the live one, or the one made here, which goes live when the scene stands.
AdsController* ensureServices(engine::Scene& s);
// The music of the run, which outlasts the scenes so that one loop fades into the next.
engine::MusicPlayer* ensureMusic(engine::Scene& s);

}  // namespace scenes
