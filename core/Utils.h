#pragma once
// Constants every screen shares: object tags, screen names, language codes, colour-scheme keys,
// and the colour-scheme table. The same string may be a tag, a screen name and a colour key
// ("Videos", "Level1"); the three uses are independent.

#include <string>
#include <vector>

#include "core/ColorScheme.h"
#include "core/OrderedMap.h"

namespace cz {

class Utils {
public:
    // Tags
    static inline const std::string kTagLevel1 = "Level1";
    static inline const std::string kTagLevel2 = "Level2";
    static inline const std::string kTagLevel3 = "Level3";
    static inline const std::string kTagKaraoke = "Karaoke";
    static inline const std::string kTagVideos = "Videos";
    static inline const std::string kTagCuentos = "Cuentos";
    static inline const std::string kTagOraciones = "Oraciones";
    static inline const std::string kTagDeleteVideo = "BorraVideo";
    static inline const std::string kTagDownloadVideo = "DescargaVideo";

    // Screens (the karaoke screen is "Karoke", while its tag is "Karaoke")
    static inline const std::string kSceneMain = "Main";
    static inline const std::string kSceneMenu = "Menu";
    static inline const std::string kSceneKaraoke = "Karoke";
    static inline const std::string kSceneVideos = "Videos";
    static inline const std::string kSceneOraciones = "Oraciones";
    static inline const std::string kSceneCuentos = "Cuentos";
    static inline const std::string kSceneImagenes = "Imagenes";
    /// Every screen of the app, the first one (the loading screen) first.
    static const std::vector<std::string>& sceneNames();

    // Languages
    static inline const std::string kIdiomaCastellano = "ES";
    static inline const std::string kIdiomaValenciano = "VAL";
    static inline const std::string kIdiomaGalego = "GAL";
    static inline const std::string kIdiomaEuskera = "EU";
    static inline const std::string kIdiomaEnglish = "EN";

    // Colour-scheme keys
    static inline const std::string kDictionaryKeyForColorSchemeForHome = "Home";
    static inline const std::string kDictionaryKeyForColorSchemeForLevel1 = "Level1";
    static inline const std::string kDictionaryKeyForColorSchemeForLevel2 = "Level2";
    static inline const std::string kDictionaryKeyForColorSchemeForLevel3 = "Level3";

    /// The colour-scheme table, filled once: "Home", "Level1", "Level2", "Level3".
    static const OrderedMap<std::string, ColorScheme>& dictColorSchemes();
    /// A copy of the scheme stored under `colorKey` (exact, case-sensitive); "Home" for any other key.
    static ColorScheme getColorSchemeForKey(const std::string& colorKey);
    /// "Level1", "Level2" or "Level3" for levels 1 to 3; the empty key for any other value.
    static std::string colorKeyForLevel(int level);
    /// The scheme of the level now selected in GameState: every screen and panel that colours
    /// itself by the level takes it from here.
    static ColorScheme colorSchemeForCurrentLevel();
};

}  // namespace cz
