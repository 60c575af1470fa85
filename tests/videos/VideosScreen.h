#pragma once
// The videos screen on its real screen file, in a VideosWorld.

#include "core/Utils.h"
#include "support/AppScreen.h"
#include "videos/VideoItemController.h"
#include "videos/VideosSceneController.h"
#include "videos/VideosWorld.h"

namespace cz::test {

struct VideosScreen : AppScreen<VideosSceneController, VideosWorld> {
    /// open(level) lets the grid fill for 2 s.
    VideosScreen() : AppScreen(Utils::kSceneVideos, 2) {}
    GameObject* tileObject(size_t i) const { return screen->scrollContainer->child(i); }
    VideoItemController& tile(size_t i) const { return *tileObject(i)->getComponent<VideoItemController>(); }
    bool shown(GameObject* o) const { return o->activeInHierarchy(); }
    /// Taps a button of tile i and lets its click sequence run past its wait.
    void tapDownload(size_t i) {
        world.tap(tile(i).containerDescargar);
        world.seconds(0.25);
    }
    void tapPlay(size_t i) {
        world.tap(tile(i).btnPlay);
        world.seconds(0.35);
    }
    void tapDelete(size_t i) {
        world.tap(tile(i).btnBorrar);
        world.seconds(0.25);
    }
    void toggleDeleteMode() {
        world.tap(world.find("DeleteMode/Button"));
        world.seconds(0.15);
    }
    std::string modalText() const { return world.find("Modal/Panel/Text")->getComponent<Label>()->text; }
    bool modalShown() const { return world.find("Modal")->activeInHierarchy(); }
};

}  // namespace cz::test
