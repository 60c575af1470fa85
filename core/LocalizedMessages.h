#pragma once
// The texts of the app that depend on the language: screen titles, captions, the video titles
// and the credits. Keyed by message key, then by language code ("ES", "VAL", "GAL", "EU", "EN").
// Only Spanish is real; the other languages hold their short tag as a placeholder.

#include <string>
#include <vector>

#include "core/OrderedMap.h"

namespace cz {

class LocalizedMessages {
public:
    using Texts = OrderedMap<std::string, std::string>;  // language code -> text

    // Short messages
    static inline const std::string kCancelar = "kCancelar";
    static inline const std::string kConoceLibros = "kConoceLibros";
    static inline const std::string kInfo = "kInfo";
    static inline const std::string kLevel = "kLevel";
    static inline const std::string kImagenes = "kImagenes";
    static inline const std::string kKaraoke = "kKaraoke";
    static inline const std::string kReproduccionContinua = "kReproduccionContinua";
    static inline const std::string kOraciones = "kOraciones";
    static inline const std::string kVideos = "kVideos";
    static inline const std::string kBorrarVideos = "kBorrarVideos";
    static inline const std::string kBorrarVideo = "kBorrarVideo";
    static inline const std::string kDescargarVideos = "kDescargarVideos";
    static inline const std::string kCuentos = "kCuentos";
    static inline const std::string kCreditos = "kCreditos";
    static inline const std::string kCreditosSinFormato = "kCreditosSinFormato";

    // What a video tile's message box tells when the device cannot keep a video (fixed texts)
    static inline const std::string kMessageNoSpace = "No hay espacio suficiente en el dispositivo para este vídeo.";
    static inline const std::string kMessageDeleteFailed = "No se ha podido borrar el vídeo.";

    // Video titles, level 1
    static inline const std::string kVideoTitle1_1 = "kVideoTitleLevel1Iglesias";
    static inline const std::string kVideoTitle1_2 = "kVideoTitleLevel1Pastelillos";
    static inline const std::string kVideoTitle1_3 = "kVideoTitleLevel1Biblia";
    static inline const std::string kVideoTitle1_4 = "kVideoTitleLevel1Creacion";
    static inline const std::string kVideoTitle1_5 = "kVideoTitleLevel1Salvador";
    static inline const std::string kVideoTitle1_6 = "kVideoTitleLevel1Virgen";
    static inline const std::string kVideoTitle1_7 = "kVideoTitleLevel1Navidad";
    static inline const std::string kVideoTitle1_8 = "kVideoTitleLevel1Anuncio";
    static inline const std::string kVideoTitle1_9 = "kVideoTitleLevel1Familia";
    static inline const std::string kVideoTitle1_10 = "kVideoTitleLevel1Bautismo";
    static inline const std::string kVideoTitle1_11 = "kVideoTitleLevel1Bienaventuradas";
    static inline const std::string kVideoTitle1_12 = "kVideoTitleLevel1Sembrador";
    static inline const std::string kVideoTitle1_13 = "kVideoTitleLevel1Padrenuestro";
    static inline const std::string kVideoTitle1_14 = "kVideoTitleLevel1Apostoles";
    static inline const std::string kVideoTitle1_15 = "kVideoTitleLevel1Santos";
    // Level 2: the keys start with a capital K
    static inline const std::string kVideoTitle2_1 = "KVideoTitle2_1";
    static inline const std::string kVideoTitle2_2 = "KVideoTitle2_2";
    static inline const std::string kVideoTitle2_3 = "KVideoTitle2_3";
    static inline const std::string kVideoTitle2_4 = "KVideoTitle2_4";
    static inline const std::string kVideoTitle2_5 = "KVideoTitle2_5";
    static inline const std::string kVideoTitle2_6 = "KVideoTitle2_6";
    static inline const std::string kVideoTitle2_7 = "KVideoTitle2_7";
    static inline const std::string kVideoTitle2_8 = "KVideoTitle2_8";
    static inline const std::string kVideoTitle2_9 = "KVideoTitle2_9";
    static inline const std::string kVideoTitle2_10 = "KVideoTitle2_10";
    static inline const std::string kVideoTitle2_11 = "KVideoTitle2_11";
    static inline const std::string kVideoTitle2_12 = "KVideoTitle2_12";
    static inline const std::string kVideoTitle2_13 = "KVideoTitle2_13";
    static inline const std::string kVideoTitle2_14 = "KVideoTitle2_14";
    // Level 3
    static inline const std::string kVideoTitle3_1 = "kVideoTitle3_1";
    static inline const std::string kVideoTitle3_2 = "kVideoTitle3_2";
    static inline const std::string kVideoTitle3_3 = "kVideoTitle3_3";
    static inline const std::string kVideoTitle3_4 = "kVideoTitle3_4";
    static inline const std::string kVideoTitle3_5 = "kVideoTitle3_5";
    static inline const std::string kVideoTitle3_6 = "kVideoTitle3_6";
    static inline const std::string kVideoTitle3_7 = "kVideoTitle3_7";
    static inline const std::string kVideoTitle3_8 = "kVideoTitle3_8";
    static inline const std::string kVideoTitle3_9 = "kVideoTitle3_9";
    static inline const std::string kVideoTitle3_10 = "kVideoTitle3_10";
    static inline const std::string kVideoTitle3_11 = "kVideoTitle3_11";
    static inline const std::string kVideoTitle3_12 = "kVideoTitle3_12";
    static inline const std::string kVideoTitle3_13 = "kVideoTitle3_13";

    /// The whole table, built once on first use (57 entries, in their fixed order).
    static const OrderedMap<std::string, Texts>& dictLocalizedMessages();
    /// The text of `_key` in the current language; "" for a missing key or language.
    static std::string getLocalizedMessageForKey(const std::string& _key);
    static std::string getLocalizedMessageForKey(const char* _key);
    /// The video-title keys of a level (1..3), in the order of that level's videos.
    static const std::vector<std::string>& videoTitleKeys(int level);
};

}  // namespace cz
