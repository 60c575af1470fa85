/*
 * Runs the prayers screen: a list of entries built over time and one floating panel that shows the
 * chosen prayer. start() fetches the text table, dresses the screen for the level and starts
 * setSongItems(). A tapped entry arrives through the static event onSongChanged; its handler moves
 * the highlight at once and starts showContainerFlotanteWithSong(), which fills the panel and
 * loads the recording after a short wait. readingAlong links the text, the scroll area and the
 * player, and is advanced on each update().
 */
#include "OracionesSceneController.h"

#include "core/ClickGuard.h"
#include "core/Levels.h"
#include "core/LocalizedMessages.h"
#include "core/TextCase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "toolkit/ItemList.h"
#include "toolkit/TextTap.h"

namespace cz {

void OracionesSceneController::describe(Describer<OracionesSceneController>& d) {
    d.field("lblTitle", &OracionesSceneController::lblTitle).required();
    d.field("sprTopBar", &OracionesSceneController::sprTopBar).required();
    d.field("sprTopBarSecondary", &OracionesSceneController::sprTopBarSecondary).required();
    d.field("sprOracionesForLevel", &OracionesSceneController::sprOracionesForLevel).required();
    d.field("songItemToInstantiate", &OracionesSceneController::songItemToInstantiate).required();
    d.field("containerSongItems", &OracionesSceneController::containerSongItems).required();
    d.field("containerFlotante", &OracionesSceneController::containerFlotante).required();
    d.field("sprColoredForFlotante", &OracionesSceneController::sprColoredForFlotante).required();
    d.field("sprFlotanteForLevel", &OracionesSceneController::sprFlotanteForLevel).required();
    d.field("lblSongTitle", &OracionesSceneController::lblSongTitle).required();
    d.field("lblLyrics", &OracionesSceneController::lblLyrics).required();
    d.field("audioPlayer", &OracionesSceneController::audioPlayer).required();
    // Not required, so the pointer may still be null when start() hands it to readingAlong.
    d.field("scrollAreaLyrics", &OracionesSceneController::scrollAreaLyrics);
    d.handler("clickCloseLyricsFlotante", &OracionesSceneController::clickCloseLyricsFlotante);
    d.handler("clickLyrics", &OracionesSceneController::clickLyrics);
}

void OracionesSceneController::onEnable() {
    // Subscribed with this as the key, which onDisable() uses to remove it. The event is static,
    // so a callback left behind would outlive the screen it points to.
    SongItemController::onSongChanged.subscribe(this, [this](GameObject* item) { onSongChangedFromSongItem(item); });
}

void OracionesSceneController::onDisable() { SongItemController::onSongChanged.unsubscribe(this); }

void OracionesSceneController::start() {
    // setSongItems() reads through this pointer, so it has to be set before that sequence starts.
    dictSongLyrics = &OracionesLyrics::getLyricsDictionaryForCurrentLevel();
    SceneController::start();
    setLocalizedTexts();
    applyColorScheme();
    setSpriteOracionesForCurrentLevel();
    readingAlong.attach(lblLyrics, scrollAreaLyrics, audioPlayer);
    startSequence(setSongItems([](bool) { Log::info("Hemos terminado de crear los items para las oraciones..."); }));
}

void OracionesSceneController::setLocalizedTexts() {
    lblTitle->setText(toUpperText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kOraciones)));
}

void OracionesSceneController::applyColorScheme() {
    sprTopBar->color = colorScheme.colorTopBar;
    sprTopBarSecondary->color = colorScheme.colorTopBar;
    sprColoredForFlotante->color = colorScheme.colorTopBar;
    lblLyrics->highlightBand = ReadAlong::bandColor(colorScheme.colorBottomBar, colorScheme.colorTopBar);
}

void OracionesSceneController::update() { readingAlong.update(Engine::current()->clock().frameTime()); }

void OracionesSceneController::clickLyrics(GameObject* item) {
    if (auto* tap = item ? item->getComponent<TextTap>() : nullptr) readingAlong.tapAt(tap->lastTap());
}

void OracionesSceneController::setSpriteOracionesForCurrentLevel() {
    const std::string level = std::to_string(currentLevel());
    sprOracionesForLevel->setSprite(kPreffixSpriteNameOracionesForLevel + level);
    sprFlotanteForLevel->setSprite(kPreffixSpriteNameFlotanteOracionesForLevel + level);
}

Sequence OracionesSceneController::setSongItems(std::function<void(bool)> finished) {
    const std::vector<std::string>& titles = OracionesLyrics::getOracionesTitlesForCurrentLevel();
    // The first column holds counters 0 to 11, from y -130 down to -130 - 11 * 43 = -603. Counter
    // 12 then starts the second column at (540, -130).
    float posX = 50, posY = -130;
    const float offsetY = 43, offsetX = 490;
    auto addEntry = [&](int counter) {
        const auto& [key, text] = (*dictSongLyrics)[size_t(counter)];
        GameObject* entry = cloneItem(*songItemToInstantiate, *containerSongItems, {posX, posY, 0});
        // The title is looked up by position, and an index beyond the titles gives an empty
        // string.
        entry->getComponent<SongItemController>()->setSongItem(size_t(counter) < titles.size() ? titles[size_t(counter)] : "",
                                                               key, text, colorScheme.colorFont, colorScheme.colorBottomBar);
        popIn(*entry);
        posY -= offsetY;
        // Compares with 11 itself rather than with a remainder, so the list wraps once and later
        // entries all continue down the second column.
        if (counter == 11) {
            posY = -130;
            posX += offsetX;
        }
    };
    co_await everyStep(int(dictSongLyrics->size()), 0.03, addEntry);
    finished(true);
}

void OracionesSceneController::onSongChangedFromSongItem(GameObject* songItemSelected) {
    auto* item = songItemSelected->getComponent<SongItemController>();
    if (!item) return;
    // The old entry is cleared before the new one is marked. When the same entry is tapped again,
    // it loses the highlight and gets it straight back; in the opposite order it would end up
    // unmarked.
    if (songItemCurrentlySelected)
        if (auto* previous = songItemCurrentlySelected->getComponent<SongItemController>()) previous->unSelectItem();
    item->selectItem();
    startSequence(showContainerFlotanteWithSong(item));
}

Sequence OracionesSceneController::showContainerFlotanteWithSong(SongItemController* itemController) {
    co_await wait(0.3);
    containerFlotante->setActive(true);
    // Recorded only after the wait, so the handler that started this sequence still saw the
    // earlier selection and could clear it.
    songItemCurrentlySelected = itemController->gameObject();
    // An entry may carry no text at all; the panel then shows an empty string instead of the last
    // prayer's words.
    lblLyrics->setText(itemController->getSongLyrics().value_or(""));
    lblSongTitle->setText(itemController->getSongTitle());
    // The key is also the recording's name, as in "OracionesSongs/Oracion1_3"; the player and the
    // highlighting share the path so that both follow the same recording.
    const std::string path = kOracionesFolder + "/" + itemController->getSongFileName();
    audioPlayer->SetSong(path);
    readingAlong.load(path);
}

void OracionesSceneController::hideContainerFlotante() { containerFlotante->setActive(false); }

Sequence OracionesSceneController::clickCloseLyricsFlotante(GameObject* item) {
    // Closing leaves songItemCurrentlySelected and the entry's highlight as they are, so the list
    // still shows which prayer was opened last.
    return guardedClick(item, {.screenBlocked = &blocked}, [this] {
        hideContainerFlotante();
        audioPlayer->StopPlayer();
    });
}

}  // namespace cz
