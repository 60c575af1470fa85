#pragma once
// The karaoke screen ("Karoke"): the level's songs in three columns of six entries popping in,
// the first one selected and loaded; the current lyric line on a highlight bar with the two lines
// after it, all three gliding into place at each new line; a song change from the list; the
// shared audio player. Where the song's recording brings its words' times, the words of the
// current line take the level's colour for sung words as they are sung (kSungWordColors).
//
// Screen data: lblTitle, sprTopBar, backgroundLyrics, backgroundPlayer, sprHighLightLyricLine,
// lblLyricLine1..3, audioPlayer, songItemToInstantiate (hidden template with a SongItemController
// and a button), containerSongItems, karaokeSongController, sprLevelSelected.

#include <string>
#include <vector>

#include "common/KaraokePlayerController.h"
#include "common/SongItemController.h"
#include "core/SceneController.h"
#include "karaoke/KaraokeLyrics.h"
#include "karaoke/KaraokeSongController.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

namespace cz {

class KaraokeSceneController : public SceneController {
public:
    Label* lblTitle = nullptr;
    SlicedSprite* sprTopBar = nullptr;
    SlicedSprite* backgroundLyrics = nullptr;
    SlicedSprite* backgroundPlayer = nullptr;
    SlicedSprite* sprHighLightLyricLine = nullptr;
    Label* lblLyricLine1 = nullptr;
    Label* lblLyricLine2 = nullptr;
    Label* lblLyricLine3 = nullptr;
    KaraokePlayerController* audioPlayer = nullptr;
    GameObject* songItemToInstantiate = nullptr;
    GameObject* containerSongItems = nullptr;
    KaraokeSongController* karaokeSongController = nullptr;
    Sprite* sprLevelSelected = nullptr;

    static inline const std::string kSongsFolder = KaraokeLyrics::kSongsFolder;
    static inline const std::string kPrefixLevelSprite = "caraoke_";

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void setLocalizedTexts();
    void applyColorScheme();
    Sequence setSongItems(std::function<void(bool)> finished);
    void resetLyrics();
    void initializeLyrics(const std::vector<std::string>& lyricsLines);
    void OnLyricUpdated(const std::vector<std::string>& listLyricLines);
    void onSongChangedFromSongItem(GameObject* songItemSelected);
    /// Lights the sung part of the current line (when the first label shows that line).
    void onWordsLit(const std::string& line, size_t litBytes);
    /// The colour of sung words on the current line's bar, per level (index 0: level 1).
    static const Color kSungWordColors[3];

    GameObject* selectedItem() const { return songItemCurrentlySelected; }

    static void describe(Describer<KaraokeSceneController>& d);

private:
    GameObject* songItemCurrentlySelected = nullptr;
    Vec3 initialPositionLyricLine1, initialPositionLyricLine2, initialPositionLyricLine3;
    bool lyricsAlreadyInitialized = false;
    bool songChosenByTap = false;  // a tap during the list's build picked the song to load
    const KaraokeLyrics::SongTable* dictSongLyrics = nullptr;
};

}  // namespace cz
