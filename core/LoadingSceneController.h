#pragma once
// The first screen: runs the common start-up, then changes to "Main".

#include "core/SceneController.h"

namespace cz {

class LoadingSceneController : public SceneController {
public:
    void start() override;
    static void describe(Describer<LoadingSceneController>&) {}
};

}  // namespace cz
