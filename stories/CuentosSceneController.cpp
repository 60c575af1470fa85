/*
 * Runs the stories screen in two stages, a grid of tiles and a floating panel that is reused for
 * each story. start() launches setCuentoItems(), which builds the tiles at zero scale and then
 * calls back to pop them in. A tapped tile reaches this class through the static event
 * onCuentoChanged, and showCuentoContainerWithItem() copies its story into the panel, measures the
 * text and loads the narration. readingAlong is attached once in start(), told of each newly
 * opened story, and advanced on each update().
 */
#include "CuentosSceneController.h"

#include <cmath>

#include "core/ClickGuard.h"
#include "core/Levels.h"
#include "core/LocalizedMessages.h"
#include "core/TextCase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "toolkit/ItemList.h"
#include "toolkit/TextTap.h"

namespace cz {

void CuentosSceneController::describe(Describer<CuentosSceneController>& d) {
    d.field("lblTitle", &CuentosSceneController::lblTitle).required();
    d.field("sprTopBar", &CuentosSceneController::sprTopBar).required();
    d.field("containerCuentoItems", &CuentosSceneController::containerCuentoItems).required();
    d.field("cuentoItemToInstantiate", &CuentosSceneController::cuentoItemToInstantiate).required();
    d.field("containerCuento", &CuentosSceneController::containerCuento).required();
    d.field("lblCuentoTitleEnFlotante", &CuentosSceneController::lblCuentoTitleEnFlotante).required();
    d.field("lblCuentoText", &CuentosSceneController::lblCuentoText).required();
    d.field("scrollAreaController", &CuentosSceneController::scrollAreaController).required();
    d.field("renderSpriteCuento", &CuentosSceneController::renderSpriteCuento).required();
    d.field("sprCuentoContainerBottomBar", &CuentosSceneController::sprCuentoContainerBottomBar).required();
    d.field("audioPlayer", &CuentosSceneController::audioPlayer).required();
    // These two are optional in the screen data, which is why start() checks containerIlustracion
    // for null before moving it.
    d.field("containerIlustracion", &CuentosSceneController::containerIlustracion);
    d.field("posIlustracionSinNarracion", &CuentosSceneController::posIlustracionSinNarracion);
    d.handler("clickBtnCloseFlotante", &CuentosSceneController::clickBtnCloseFlotante);
    d.handler("clickCuentoText", &CuentosSceneController::clickCuentoText);
}

void CuentosSceneController::onEnable() {
    // The event is static and outlives the screen, while the callback holds this. onDisable() must
    // therefore unsubscribe with the same key, or a later tap would call into a screen that is
    // gone.
    CuentoItemController::onCuentoChanged.subscribe(this, [this](GameObject* item) { onCuentoChangedFromCuentoItem(item); });
}

void CuentosSceneController::onDisable() { CuentoItemController::onCuentoChanged.unsubscribe(this); }

void CuentosSceneController::start() {
    SceneController::start();
    setLocalizedTexts();
    applyColorScheme();
    readingAlong.attach(lblCuentoText, scrollAreaController, audioPlayer);
    // The pop-in starts from the callback because it walks listCuentoItems, which is complete only
    // when the last tile has been built.
    startSequence(setCuentoItems([this](bool) {
        Log::info("Hemos terminado de crear los items para los cuentos...");
        startSequence(showCuentoItemsWithEffect());
    }));
    if (currentLevel() == 3) {
        audioPlayer->gameObject()->setActive(false);
        if (containerIlustracion) containerIlustracion->localPosition = posIlustracionSinNarracion;
    }
}

void CuentosSceneController::setLocalizedTexts() {
    lblTitle->setText(toUpperText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kCuentos)));
}

void CuentosSceneController::applyColorScheme() {
    sprTopBar->color = colorScheme.colorTopBar;
    sprCuentoContainerBottomBar->color = colorScheme.colorBottomBar;
    lblCuentoText->highlightBand = ReadAlong::bandColor(colorScheme.colorBottomBar, colorScheme.colorTopBar);
}

void CuentosSceneController::update() { readingAlong.update(Engine::current()->clock().frameTime()); }

void CuentosSceneController::clickCuentoText(GameObject* item) {
    // A null item, or one without a TextTap, is ignored.
    if (auto* tap = item ? item->getComponent<TextTap>() : nullptr) readingAlong.tapAt(tap->lastTap());
}

// The callback is taken by value so that the coroutine's frame owns it; a reference to the
// temporary made in start() would dangle by the time the last tile is done.
Sequence CuentosSceneController::setCuentoItems(std::function<void(bool)> finished) {
    dictCuentosTexts = &CuentosTexts::getCuentosTextsDictionaryForCurrentLevel();
    const std::vector<std::string>& titles = CuentosTexts::getCuentosTitlesForCurrentLevel();
    const std::string level = std::to_string(currentLevel());
    float posX = -360, posY = 245;
    const float offsetX = 240, offsetY = 174;
    // The tile is placed first and the position advanced afterwards. Columns sit at x -360, -120,
    // 120 and 360, and each fourth tile starts a new row 174 lower: counter 5 lands at (-120, 71).
    auto addTile = [&](int counter) {
        const auto& [key, text] = (*dictCuentosTexts)[size_t(counter)];
        GameObject* tile = cloneItem(*cuentoItemToInstantiate, *containerCuentoItems, {posX, posY, 0});
        // Image names count from 1 while the table counts from 0: on level 2, counter 0 gives
        // "CuentoIlustracion2_1", with "_min" added for the thumbnail.
        const std::string spriteName = kPrefixForCuentoImageName + level + "_" + std::to_string(counter + 1);
        const std::string thumbnail = spriteName + "_min";
        Engine::current()->assets().sprite(thumbnail, CuentoItemController::kCuentosFolder);  // loaded as the tile is built
        // A story with no title at its index gets an empty one instead of a read past the end of
        // the list.
        tile->getComponent<CuentoItemController>()->setCuentoItem(size_t(counter) < titles.size() ? titles[size_t(counter)] : "",
                                                                  key, text, spriteName, thumbnail);
        // Zero scale keeps the tile out of sight until showCuentoItemsWithEffect() pops it in.
        tile->localScale = {0, 0, 0};
        listCuentoItems.push_back(tile);
        posX += offsetX;
        if ((counter + 1) % 4 == 0) {
            posX = -360;
            posY -= offsetY;
        }
    };
    co_await everyStep(int(dictCuentosTexts->size()), 0, addTile);
    finished(true);
}

Sequence CuentosSceneController::showCuentoItemsWithEffect() {
    for (GameObject* tile : listCuentoItems) {
        popIn(*tile);
        co_await wait(0.03);
    }
}

void CuentosSceneController::onCuentoChangedFromCuentoItem(GameObject* cuentoItemSelected) {
    if (auto* item = cuentoItemSelected->getComponent<CuentoItemController>()) startSequence(showCuentoContainerWithItem(item));
}

// The item pointer is used again after the wait, so the tile has to stay alive until this sequence
// ends.
Sequence CuentosSceneController::showCuentoContainerWithItem(CuentoItemController* itemController) {
    co_await wait(0.3);
    // The panel is shared by all the stories, so the scroll position left by the last one has to
    // be cleared.
    scrollAreaController->setScrollPosition(0);
    containerCuento->setActive(true);
    lblCuentoText->setText(itemController->getCuentoText());
    lblCuentoTitleEnFlotante->setText(itemController->getCuentoTitle());
    // The text's height as laid out, in the label's own units, from the content's top (where the
    // scroll position 0 shows it) to its last line, with air below.
    GameObject* textObject = lblCuentoText->gameObject();
    // Dividing by the world scale brings the measured height into the label's own units. The
    // absolute value allows for a mirrored object, and the floor of 0.0001 avoids a division by
    // zero.
    const float scaleY = std::max(0.0001f, std::fabs(textObject->worldScale().y));
    const float textHeight = lblCuentoText->estimatedBounds().h / scaleY;
    // A label placed below the content's top has a negative y, so the sign is flipped; one at or
    // above the top adds nothing.
    const float offsetInContent = std::max(0.f, -textObject->localPosition.y);
    // For example, a measured height of 600 at scale 0.5 is 1200 units; with the label at y -20
    // the content length becomes 1200 + 20 + 36 = 1256.
    scrollAreaController->contentLength = textHeight + offsetInContent + kTextEndMargin;
    scrollAreaController->setScrollPosition(0);
    if (currentLevel() != 3) {
        // The story key doubles as the audio file's name, as in "Cuentos/Cuento1_3". The player
        // and the highlighting must get the same path, or the marked sentence would not belong to
        // the voice.
        const std::string path = CuentoItemController::kCuentosFolder + "/" + itemController->getCuentoFileName();
        Log::info("Path: " + path);
        audioPlayer->SetSong(path);
        readingAlong.load(path);
    } else {
        readingAlong.clear();
    }
    renderSpriteCuento->setSprite(itemController->getCuentoSpriteName(), CuentoItemController::kCuentosFolder);
    Engine::current()->assets().sprite(itemController->getCuentoSpriteName(), CuentoItemController::kCuentosFolder);
}

void CuentosSceneController::hideCuentoContainer() { containerCuento->setActive(false); }

Sequence CuentosSceneController::clickBtnCloseFlotante(GameObject* item) {
    return guardedClick(item, {.screenBlocked = &blockedButtons}, [this] { hideCuentoContainer(); });
}

}  // namespace cz
