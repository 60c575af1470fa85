#include "ImageItemController.h"

#include "core/ClickGuard.h"
#include "engine/Engine.h"

namespace cz {

void ImageItemController::describe(Describer<ImageItemController>& d) {
    d.field("sprItem", &ImageItemController::sprItem).required();
    d.field("imageBrowserController", &ImageItemController::imageBrowserController).required();
    d.field("spriteNameBigImage", &ImageItemController::spriteNameBigImage);
    d.handler("clickImageItem", &ImageItemController::clickImageItem);
}

void ImageItemController::setItem(const std::string& spriteName) {
    sprItem->setSprite(spriteName);
    // Read while the grid builds, one a frame, rather than all at its first drawing; a missing
    // picture is told in the log at once.
    Engine::current()->assets().sprite(spriteName, sprItem->collection);
    spriteNameBigImage = spriteName;
}

Sequence ImageItemController::clickImageItem(GameObject* item) {
    return guardedClick(item, {}, [this] { imageBrowserController->showWithImageName(spriteNameBigImage); });
}

}  // namespace cz
