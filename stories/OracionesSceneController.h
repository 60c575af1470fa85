#pragma once
// The prayers screen ("Oraciones"): the prayers (the same on every level) as a two-column list
// of song list entries in the level's colours, popping in one after another; a tap highlights
// the prayer and opens the floating panel with its title and text, its recording loaded into the
// shared audio player. The close button hides the panel and stops the player. The level shows
// its two pictures, "oraciones_<level>" on the screen and "oraciones_flotante_<level>" in the panel.
//
// Screen data: lblTitle, sprTopBar, sprTopBarSecondary, sprOracionesForLevel, songItemToInstantiate
// (hidden entry template with a SongItemController whose button click -> SongItemController.click),
// containerSongItems, containerFlotante (the panel, hidden), sprColoredForFlotante,
// sprFlotanteForLevel, lblSongTitle, lblLyrics, audioPlayer; optionally scrollAreaLyrics (the
// scroll area holding lblLyrics). The close button's click ->
// OracionesSceneController.clickCloseLyricsFlotante; the text's TextTap ->
// OracionesSceneController.clickLyrics (a tap on a sentence reads from there).
//
// While the recording plays, the sentence being read is highlighted on a band of the level's
// bottom-bar colour and the text follows it (stories/ReadAlong.h).

#include <functional>
#include <string>

#include "common/KaraokePlayerController.h"
#include "common/SongItemController.h"
#include "core/SceneController.h"
#include "stories/OracionesLyrics.h"
#include "stories/ReadAlong.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollArea.h"
#include "toolkit/Sprite.h"

namespace cz {

class OracionesSceneController : public SceneController {
public:
    Label* lblTitle = nullptr;
    SlicedSprite* sprTopBar = nullptr;
    SlicedSprite* sprTopBarSecondary = nullptr;
    Sprite* sprOracionesForLevel = nullptr;
    GameObject* songItemToInstantiate = nullptr;
    GameObject* containerSongItems = nullptr;
    GameObject* containerFlotante = nullptr;
    SlicedSprite* sprColoredForFlotante = nullptr;
    Sprite* sprFlotanteForLevel = nullptr;
    Label* lblSongTitle = nullptr;
    Label* lblLyrics = nullptr;
    KaraokePlayerController* audioPlayer = nullptr;
    ScrollArea* scrollAreaLyrics = nullptr;

    static inline const std::string kPreffixSpriteNameOracionesForLevel = "oraciones_";
    static inline const std::string kPreffixSpriteNameFlotanteOracionesForLevel = "oraciones_flotante_";
    /// The packaged folder of the recordings.
    static inline const std::string kOracionesFolder = "OracionesSongs";

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void setLocalizedTexts();
    void applyColorScheme();
    void setSpriteOracionesForCurrentLevel();
    Sequence setSongItems(std::function<void(bool)> finished);
    void onSongChangedFromSongItem(GameObject* songItemSelected);
    Sequence showContainerFlotanteWithSong(SongItemController* itemController);
    void hideContainerFlotante();
    Sequence clickCloseLyricsFlotante(GameObject* item);
    /// A tap on the prayer's text: the recording plays from the sentence tapped.
    void clickLyrics(GameObject* item);
    void update() override;
    const ReadAlong& readAlong() const { return readingAlong; }

    GameObject* selectedItem() const { return songItemCurrentlySelected; }

    static void describe(Describer<OracionesSceneController>& d);

private:
    const OracionesLyrics::TextTable* dictSongLyrics = nullptr;
    GameObject* songItemCurrentlySelected = nullptr;
    bool blocked = false;
    ReadAlong readingAlong;
};

}  // namespace cz
