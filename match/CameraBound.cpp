/*
 * Sets the camera's half height every frame so the whole box fits: a 6.6 by 6.6 box gives 3.3 in a
 * square or wider view, and 6.6 in one half as wide as it is high.
 */
#include "match/CameraBound.h"

#include "platform/Engine.h"

using namespace engine;

void CameraBound::lateUpdate() {
    Camera* cam = getComponent<Camera>();
    if (!cam) cam = Engine::current().mainCamera();
    if (!cam) return;
    const Engine& e = Engine::current();
    float s = float(e.screenWidth()) / float(e.viewHeight());
    float t = targetSize.x / targetSize.z;
    cam->orthographicSize = s >= t ? targetSize.z / 2 : (t / s) * targetSize.z / 2;
}
