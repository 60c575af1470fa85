/*
 * Joins the song list, the audio player, the lyric engine and the three lyric labels into one
 * screen. start() lets the list come in entry by entry, and the first song is loaded at its end
 * unless a tap has chosen one. Either way the player gets a recording, the lyric engine gets the
 * song key, and initializeLyrics shows the opening lines. After that the engine's events drive the
 * labels: OnLyricUpdated replaces and animates the lines, onWordsLit colours the sung part.
 * lyricsAlreadyInitialized links the two stages by holding back one update.
 */
#include "KaraokeSceneController.h"

#include "core/Levels.h"
#include "core/LocalizedMessages.h"
#include "core/TextCase.h"
#include "engine/Engine.h"
#include "toolkit/ItemList.h"

namespace cz {

void KaraokeSceneController::describe(Describer<KaraokeSceneController>& d) {
    d.field("lblTitle", &KaraokeSceneController::lblTitle).required();
    d.field("sprTopBar", &KaraokeSceneController::sprTopBar).required();
    d.field("backgroundLyrics", &KaraokeSceneController::backgroundLyrics).required();
    d.field("backgroundPlayer", &KaraokeSceneController::backgroundPlayer).required();
    d.field("sprHighLightLyricLine", &KaraokeSceneController::sprHighLightLyricLine).required();
    d.field("lblLyricLine1", &KaraokeSceneController::lblLyricLine1).required();
    d.field("lblLyricLine2", &KaraokeSceneController::lblLyricLine2).required();
    d.field("lblLyricLine3", &KaraokeSceneController::lblLyricLine3).required();
    d.field("audioPlayer", &KaraokeSceneController::audioPlayer).required();
    d.field("songItemToInstantiate", &KaraokeSceneController::songItemToInstantiate).required();
    d.field("containerSongItems", &KaraokeSceneController::containerSongItems).required();
    d.field("karaokeSongController", &KaraokeSceneController::karaokeSongController).required();
    d.field("sprLevelSelected", &KaraokeSceneController::sprLevelSelected).required();
}

// The events are static and outlive the screen, so each subscription here needs its match in
// onDisable; otherwise a lambda could run with a this that is gone.
void KaraokeSceneController::onEnable() {
    KaraokeSongController::onLyricUpdated.subscribe(this, [this](const std::vector<std::string>& l) { OnLyricUpdated(l); });
    SongItemController::onSongChanged.subscribe(this, [this](GameObject* item) { onSongChangedFromSongItem(item); });
    KaraokeSongController::onWordsLit.subscribe(this, [this](const std::string& line, size_t lit) { onWordsLit(line, lit); });
}

void KaraokeSceneController::onDisable() {
    KaraokeSongController::onLyricUpdated.unsubscribe(this);
    SongItemController::onSongChanged.unsubscribe(this);
    KaraokeSongController::onWordsLit.unsubscribe(this);
}

void KaraokeSceneController::start() {
    dictSongLyrics = &KaraokeLyrics::getLyricsDictionaryForCurrentLevel();
    SceneController::start();
    setLocalizedTexts();
    applyColorScheme();
    sprLevelSelected->setSprite(kPrefixLevelSprite + std::to_string(currentLevel()));
    startSequence(setSongItems([](bool) {}));
    resetLyrics();
    initialPositionLyricLine1 = lblLyricLine1->gameObject()->worldPosition();
    initialPositionLyricLine2 = lblLyricLine2->gameObject()->worldPosition();
    initialPositionLyricLine3 = lblLyricLine3->gameObject()->worldPosition();
}

void KaraokeSceneController::setLocalizedTexts() {
    lblTitle->setText(toUpperText(LocalizedMessages::getLocalizedMessageForKey(LocalizedMessages::kKaraoke)));
}

void KaraokeSceneController::applyColorScheme() {
    sprTopBar->color = colorScheme.colorTopBar;
    sprHighLightLyricLine->color = colorScheme.colorTopBar;
    backgroundLyrics->color = colorScheme.colorBottomBar;
    backgroundPlayer->color = colorScheme.colorBottomBar;
    const int level = currentLevel();
    // Only the first label shows the line being sung. Levels count from 1 and the array from 0, so
    // level 2 takes kSungWordColors[1].
    lblLyricLine1->highlightColor = kSungWordColors[catalogueLevel(level) - 1];
}

// On the bar of the level's top-bar colour, where the unsung words are white: a sunny yellow on
// blue, a deep plum on orange and on green (where yellow would hardly part from white).
const Color KaraokeSceneController::kSungWordColors[3] = {Color::rgb255(255, 232, 110), Color::rgb255(112, 38, 120),
                                                          Color::rgb255(88, 36, 112)};

// The text itself tells whether the event is for the line on the label. If it is not, the old
// highlight goes, since a byte count for one line means nothing on another.
void KaraokeSceneController::onWordsLit(const std::string& line, size_t litBytes) {
    if (lblLyricLine1->text == line) lblLyricLine1->setHighlight(0, litBytes);
    else lblLyricLine1->clearHighlight();
}

// A coroutine: its locals live in its frame, so addEntry may hold them by reference across the
// wait. finished is taken by value because the temporary passed in start() is gone by the time it
// is called.
Sequence KaraokeSceneController::setSongItems(std::function<void(bool)> finished) {
    const std::vector<std::string>& titles = KaraokeLyrics::getKarokeTitlesForCurrentLevel();
    float x = -328, y = 0;
    const float columnStep = 328, rowStep = 42;
    std::string songToLoad;
    auto addEntry = [&](int counter) {
        const std::string& key = (*dictSongLyrics)[size_t(counter)].first;
        GameObject* entry = cloneItem(*songItemToInstantiate, *containerSongItems, {x, y, 0});
        auto* item = entry->getComponent<SongItemController>();
        item->setSongItem(size_t(counter) < titles.size() ? titles[size_t(counter)] : "", key, std::nullopt,
                          colorScheme.colorFont, colorScheme.colorBottomBar);
        if (counter == 0) {
            item->selectItem();
            songItemCurrentlySelected = entry;
            songToLoad = key;
        }
        popIn(*entry);
        // Six entries fill a column: the sixth sits at y -210, then x moves from -328 to 0 and y
        // returns to 0 for the seventh.
        if ((counter + 1) % 6 != 0) {
            y -= rowStep;
        } else {
            x += columnStep;
            y = 0;
        }
    };
    co_await everyStep(int(dictSongLyrics->size()), 0.05, addEntry);
    // A child who tapped a song while the list was still coming in keeps that song.
    if (!songToLoad.empty() && !songChosenByTap) {
        // The player takes the recording's name and the lyric engine the plain key, for example
        // Karaoke1_11-nivel2 and Karaoke1_11. The opening lines can be asked for only once the
        // song is loaded.
        audioPlayer->SetSong(kSongsFolder + "/" + KaraokeLyrics::recordingOfSong(songToLoad));
        karaokeSongController->loadSongForKaraoke(songToLoad);
        initializeLyrics(karaokeSongController->getFirstLyricLines(3));
    }
    finished(true);
}

void KaraokeSceneController::resetLyrics() {
    lblLyricLine1->setText("");
    lblLyricLine2->setText("");
    lblLyricLine3->setText("");
    sprHighLightLyricLine->gameObject()->setActive(false);
}

// Shows the opening lines at rest, before playback. The flag makes OnLyricUpdated skip the next
// event, which at the start of play repeats these lines and would animate them for nothing.
void KaraokeSceneController::initializeLyrics(const std::vector<std::string>& lyricsLines) {
    lblLyricLine1->setText(lyricsLines.size() > 0 ? lyricsLines[0] : "");
    lblLyricLine2->setText(lyricsLines.size() > 1 ? lyricsLines[1] : "");
    lblLyricLine3->setText(lyricsLines.size() > 2 ? lyricsLines[2] : "");
    sprHighLightLyricLine->gameObject()->setActive(true);
    lyricsAlreadyInitialized = true;
}

void KaraokeSceneController::OnLyricUpdated(const std::vector<std::string>& listLyricLines) {
    if (lyricsAlreadyInitialized) {
        lyricsAlreadyInitialized = false;
        return;
    }
    // The three indexes need no size check because KaraokeSongController raises the event with
    // exactly three strings.
    lblLyricLine1->setText(listLyricLines[0]);
    lblLyricLine2->setText(listLyricLines[1]);
    lblLyricLine3->setText(listLyricLines[2]);
    GameObject* line1 = lblLyricLine1->gameObject();
    GameObject* line2 = lblLyricLine2->gameObject();
    GameObject* line3 = lblLyricLine3->gameObject();
    // Each label already has its new text, so it starts below its place and glides up. Starting
    // from the positions stored in start(), not the current ones, keeps a line that arrives within
    // the 0.3 s from shifting the labels.
    line1->setWorldPosition(initialPositionLyricLine1 + Vec3{0, -65, 0});
    line1->localScale = {1, 1, 1};
    line2->setWorldPosition(initialPositionLyricLine2 + Vec3{0, -65, 0});
    line3->setWorldPosition(initialPositionLyricLine3 + Vec3{0, -65 + 10, 0});
    line3->localScale = {0.8f, 0.8f, 1};
    Tweens& tweens = Engine::current()->tweens();
    tweens.moveTo(line1, initialPositionLyricLine1, 0.3f, Ease::SineIn);
    tweens.scaleTo(line1, {1.05f, 1.05f, 1}, 0.3f, Ease::SineIn);
    tweens.moveTo(line2, initialPositionLyricLine2, 0.3f, Ease::SineIn);
    tweens.moveTo(line3, initialPositionLyricLine3, 0.3f, Ease::SineIn);
    tweens.scaleTo(line3, {1, 1, 1}, 0.3f, Ease::SineIn);
    sprHighLightLyricLine->gameObject()->setActive(!listLyricLines[0].empty());
}

void KaraokeSceneController::onSongChangedFromSongItem(GameObject* songItemSelected) {
    // The old entry is unselected before the new one is selected, so a tap on the same entry
    // leaves it selected.
    if (songItemCurrentlySelected)
        if (auto* previous = songItemCurrentlySelected->getComponent<SongItemController>()) previous->unSelectItem();
    songItemCurrentlySelected = songItemSelected;
    auto* item = songItemSelected->getComponent<SongItemController>();
    item->selectItem();
    songChosenByTap = true;
    // Stopping has to come before initializeLyrics: stopKaraoke raises three empty lines, which
    // would otherwise use up the flag meant for the new song's first update.
    karaokeSongController->stopKaraoke();
    audioPlayer->StopPlayer();
    karaokeSongController->loadSongForKaraoke(item->getSongFileName());
    initializeLyrics(karaokeSongController->getFirstLyricLines(3));
    audioPlayer->SetSong(kSongsFolder + "/" + KaraokeLyrics::recordingOfSong(item->getSongFileName()));
}

}  // namespace cz
