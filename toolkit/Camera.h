#pragma once
// The screen's camera. The view is the 1024 x 768 design rectangle centred on the camera's
// object; a camera anchor keeps an object (such as the fade overlay) on the camera.

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class Camera : public Component {
public:
    static void describe(Describer<Camera>&) {}
};

class CameraAnchor : public Component {
public:
    Camera* camera = nullptr;
    Vec3 offset;  // from the camera's position, world units

    void setCamera(Camera* c) {
        camera = c;
        follow();
    }
    void start() override { follow(); }
    void update() override { follow(); }

    static void describe(Describer<CameraAnchor>& d) {
        d.field("camera", &CameraAnchor::camera);
        d.field("offset", &CameraAnchor::offset);
    }

private:
    void follow();
};

}  // namespace cz
