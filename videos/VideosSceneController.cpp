/*
 * Fills the videos screen from the catalogue and switches its tiles in and out of delete mode.
 * start colours the bars, sets the texts and launches createVideoItems, which clones the template
 * for one video after another and keeps the tiles in listVideoITems. A tap on the delete-mode
 * button flips borrarActivado, then passes the new mode to the listed tiles.
 */
#include "VideosSceneController.h"

#include "core/ButtonUIScript.h"
#include "core/ClickGuard.h"
#include "core/Levels.h"
#include "core/LocalizedMessages.h"
#include "core/Settings.h"
#include "core/TextCase.h"
#include "toolkit/ItemList.h"
#include "toolkit/SpriteBase.h"
#include "videos/VideoItemController.h"

namespace cz {

void VideosSceneController::describe(Describer<VideosSceneController>& d) {
    d.field("videoItemToInstantiate", &VideosSceneController::videoItemToInstantiate).required();
    d.field("scrollContainer", &VideosSceneController::scrollContainer).required();
    d.field("videoPlayer", &VideosSceneController::videoPlayer).required();
    d.field("sprTopBar", &VideosSceneController::sprTopBar).required();
    d.field("sprBottomBar", &VideosSceneController::sprBottomBar).required();
    d.field("lblTitle", &VideosSceneController::lblTitle).required();
    d.field("lblBorrar", &VideosSceneController::lblBorrar).required();
    d.field("lblCancelar", &VideosSceneController::lblCancelar).required();
    d.field("containerDelete", &VideosSceneController::containerDelete);
    d.field("btnBorrar", &VideosSceneController::btnBorrar).required();
    d.field("borrarActivado", &VideosSceneController::borrarActivado);
    d.handler("clickBorrar", &VideosSceneController::clickBorrar);
    d.handler("clickBorrarWords", &VideosSceneController::clickBorrarWords);
}

// The catalogue is made from the content server here, so that setting must be in place before the
// controller is built.
VideosSceneController::VideosSceneController() : catalogue_(VideoCatalogue::make(Settings::current().contentServer)) {}

void VideosSceneController::start() {
    // Runs first because the steps below use the inherited colorScheme and level.
    SceneController::start();
    applyColorScheme();
    setLocalizedTexts();
    startSequence(createVideoItems());
}

void VideosSceneController::applyColorScheme() {
    sprTopBar->color = colorScheme.colorTopBar;
    sprBottomBar->color = colorScheme.colorBottomBar;
}

void VideosSceneController::setLocalizedTexts() {
    lblTitle->setText(toUpperText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kVideos)));
    lblBorrar->setText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kBorrarVideos));
    lblCancelar->setText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kCancelar));
}

Sequence VideosSceneController::createVideoItems() {
    const VideoCatalogue::Level level = catalogue_.level(currentLevel());
    // A level without a titles list gives no tiles. The titles set the count, and the other lists
    // are read at the same index, so each must exist and be at least as long.
    const int count = level.titles ? int(level.titles->size()) : 0;
    float x = -368, y = 202;
    auto addTile = [&](int i) {
        const size_t at = size_t(i);
        GameObject* tile = cloneItem(*videoItemToInstantiate, *scrollContainer, {x, y, 0});
        videoItemInfo info;
        info.coverSpriteName = (*level.sprites)[at];
        info.title = LocalizedMessages::getLocalizedMessageForKey((*level.titles)[at]);
        info.videoFileName = (*level.fileNames)[at];
        info.videoURLForStreaming = (*level.streaming)[at];
        info.videoUrlForDownload = (*level.download)[at];
        info.videoSize = (*level.sizes)[at];
        info.videoSha256 = (*level.digests)[at];
        info.videoPlayer = videoPlayer;
        // The tile is filled before popIn brings it into view.
        tile->getComponent<VideoItemController>()->setItem(info);
        popIn(*tile);
        listVideoITems.push_back(tile);
        // Columns stand at x = -368, -133, 102 and 337. After the fourth tile (i = 3) x goes back
        // to -368 and y drops from 202 to -48, where the fifth tile lands.
        if ((i + 1) % 4 == 0) {
            x = -368;
            y -= 250;
        } else {
            x += 235;
        }
    };
    co_await everyStep(count, 0.05, addTile);
}

void VideosSceneController::setVideoItemsStatus(bool deleteModeOn) {
    for (GameObject* tile : listVideoITems)
        tile->getComponent<VideoItemController>()->setStatus(deleteModeOn ? VideoItemController::tStatus::deleting
                                                                          : VideoItemController::tStatus::normal);
}

void VideosSceneController::clickBorrar(GameObject* item) {
    startSequence(guardedClick(item, {}, {}, [this, item] {
        // The sprite is chosen from the mode before the flip: with delete mode off it becomes
        // kBorrarActivoSpriteName. The labels and tiles below use the flipped value, so the flip
        // has to stay between the two.
        if (auto* sprite = item->getComponent<SpriteBase>())
            sprite->setSprite(borrarActivado ? kBorrarSpriteName : kBorrarActivoSpriteName);
        borrarActivado = !borrarActivado;
        lblBorrar->gameObject()->setActive(!borrarActivado);
        lblCancelar->gameObject()->setActive(borrarActivado);
        setVideoItemsStatus(borrarActivado);
    }));
}

}  // namespace cz

namespace cz {

// Passes btnBorrar instead of the tapped object, so the sprite change and the click guard apply to
// the delete-mode button itself.
void VideosSceneController::clickBorrarWords(GameObject*) { clickBorrar(btnBorrar); }

}  // namespace cz
