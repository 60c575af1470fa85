/*
 * Places the anchored object at the camera's world x and y plus the offset, keeping the object's
 * own z so its depth does not change.
 */
#include "Camera.h"

#include "engine/GameObject.h"

namespace cz {

void CameraAnchor::follow() {
    if (!camera) return;
    const Vec3 c = camera->gameObject()->worldPosition();
    const float z = gameObject()->worldPosition().z;
    gameObject()->setWorldPosition({c.x + offset.x, c.y + offset.y, z});
}

}  // namespace cz
