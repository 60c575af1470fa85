/*
 * Prepares the level's list of picture names, then builds a grid of thumbnails from it over
 * several frames. When the grid is complete, a callback starts the pop-in effect and hands the
 * same names to the image browser. The list is trimmed before anything reads it, so grid and
 * browser agree on names and order.
 */
#include "ImagenesSceneController.h"

#include "core/Levels.h"
#include "core/LocalizedMessages.h"
#include "core/TextCase.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "images/ImageItemController.h"
#include "toolkit/ItemList.h"

namespace cz {

void ImagenesSceneController::describe(Describer<ImagenesSceneController>& d) {
    d.field("lblTitle", &ImagenesSceneController::lblTitle).required();
    d.field("sprTopBar", &ImagenesSceneController::sprTopBar).required();
    d.field("sprBackground", &ImagenesSceneController::sprBackground).required();
    d.field("itemToInstantiate", &ImagenesSceneController::itemToInstantiate).required();
    d.field("imageItemsContainer", &ImagenesSceneController::imageItemsContainer).required();
    d.field("scrollImages", &ImagenesSceneController::scrollImages).required();
    d.field("imageBrowserController", &ImagenesSceneController::imageBrowserController).required();
    d.field("arraySpriteNamesLevel1", &ImagenesSceneController::arraySpriteNamesLevel1);
    d.field("arraySpriteNamesLevel2", &ImagenesSceneController::arraySpriteNamesLevel2);
    d.field("arraySpriteNamesLevel3", &ImagenesSceneController::arraySpriteNamesLevel3);
}

void ImagenesSceneController::start() {
    SceneController::start();
    keepShowablePictures();
    setLocalizedTexts();
    applyColorScheme();
    auto finished = [this](bool) {
        Log::info("Hemos terminado de crear los items para las imagenes...");
        startSequence(showImageItemsWithEffect());
        initImageBrowser();
    };
    startSequence(setImageItems(finished));
}

void ImagenesSceneController::setLocalizedTexts() {
    lblTitle->setText(toUpperText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kImagenes)));
}

void ImagenesSceneController::applyColorScheme() {
    sprTopBar->color = colorScheme.colorTopBar;
    sprBackground->color = colorScheme.colorBottomBar;
}

// The cast is valid because the lists are non-const members of this object, and the edit changes
// the member itself. Filtering comes before the limit, so omitted names take no place: 32 names
// with 3 unusable ones leave 29, and nothing is cut.
void ImagenesSceneController::keepShowablePictures() {
    auto& names = const_cast<std::vector<std::string>&>(getImageListForCurrentLevel());
    std::erase_if(names, [](const std::string& name) {
        if (isPlainName(name)) return false;
        Log::info("La imagen \"" + name +
                  "\" de la galería no tiene un nombre simple (sin carpetas ni punto al principio): se omite.");
        return true;
    });
    if (names.size() <= kMostPictures) return;
    Log::info("La galería tiene " + std::to_string(names.size()) + " imágenes: se muestran las " + std::to_string(kMostPictures) +
              " primeras.");
    names.resize(kMostPictures);
}

const std::vector<std::string>& ImagenesSceneController::getImageListForCurrentLevel() const {
    const std::vector<std::string>* lists[kLevelCount] = {&arraySpriteNamesLevel1, &arraySpriteNamesLevel2,
                                                          &arraySpriteNamesLevel3};
    // The level is 1-based, the array 0-based. The result refers to a member, not to the local
    // array, so callers may hold it. A larger kLevelCount needs another entry above, or its slot
    // would be a null pointer.
    return *lists[catalogueLevel(currentLevel()) - 1];
}

// The locals live in the coroutine's frame, so addItem may capture them by reference across the
// waits. The number of names is read once, so the list must not shrink while the grid is being
// built.
Sequence ImagenesSceneController::setImageItems(std::function<void(bool)> finished) {
    float posX = kFirstX, posY = kFirstY;
    const std::vector<std::string>& names = getImageListForCurrentLevel();
    auto addItem = [&](int i) {
        GameObject* item = cloneItem(*itemToInstantiate, *imageItemsContainer, {posX, posY, 0});
        item->getComponent<ImageItemController>()->setItem(names[size_t(i)]);
        // Scale 0 is the value from which the tween in showImageItemsWithEffect later grows the
        // thumbnail.
        item->localScale = {0, 0, 0};
        listImageItems.push_back(item);
        // The first three items stand at x -330, 0 and 330 with y 180; after the third, x returns
        // to -330 and y drops to -35.
        if ((i + 1) % kColumns != 0) {
            posX += kOffsetX;
        } else {
            posX = kFirstX;
            posY += kOffsetY;
        }
        fitScrollToRows();
    };
    co_await everyStep(int(names.size()), 0, addItem);
    finished(true);
}

Sequence ImagenesSceneController::showImageItemsWithEffect() {
    for (size_t i = 0; i < listImageItems.size(); ++i) {
        GameObject* item = listImageItems[i];
        item->setActive(true);
        // Each growth lasts twice the wait between items, so neighbours overlap: with six
        // thumbnails the last starts after about 0.5 s and is full size at about 0.7 s.
        Engine::current()->tweens().scaleTo(item, {1, 1, 1}, 0.2f, Ease::SineOut);
        co_await wait(0.1);
    }
}

void ImagenesSceneController::initImageBrowser() {
    // The browser gets its own copy, so later changes to the level's list do not reach it.
    imageBrowserController->initImageBrowserWithImageList(std::vector<std::string>(getImageListForCurrentLevel()));
}

void ImagenesSceneController::fitScrollToRows() {
    // The rows the grid has now, from the first row's top to the last row's bottom, and the same
    // air above and below as the viewport leaves around a full screen of three rows.
    const size_t rows = (listImageItems.size() + kColumns - 1) / kColumns;
    const float rowHeight = -kOffsetY;
    const float viewport = scrollImages->height;
    const float grid = float(rows) * rowHeight;
    const float fullScreen = 3 * rowHeight;
    // Eight pictures make three rows, so the content is exactly as long as the viewport; ten make
    // four rows and add 215 units to scroll.
    scrollImages->contentLength = grid + (viewport - fullScreen);
}

}  // namespace cz
