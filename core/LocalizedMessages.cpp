/*
 * Holds the message table and answers lookups by key and current language. The table is built on
 * the first lookup: build() adds the short captions, the video titles and the two credits texts
 * composed from those same titles, and it stays unchanged for the rest of the process. The
 * language is read from GameState at each lookup, so changing it needs no rebuild.
 * videoTitleKeys() works from the title list alone and does not need the table.
 */
#include "LocalizedMessages.h"

#include "core/Credits.h"
#include "core/GameState.h"
#include "core/Utils.h"

namespace cz {

namespace {

using Table = OrderedMap<std::string, LocalizedMessages::Texts>;

// An empty `others` gives each other language its own short tag; otherwise all four share that
// text. So kVideos reads "Videos" in English, while kInfo reads "EN".
void add(Table& t, const std::string& key, const std::string& es, const std::string& others = "") {
    LocalizedMessages::Texts texts;
    texts.insert(Utils::kIdiomaCastellano, es);
    texts.insert(Utils::kIdiomaValenciano, others.empty() ? "VA" : others);
    texts.insert(Utils::kIdiomaGalego, others.empty() ? "GA" : others);
    texts.insert(Utils::kIdiomaEuskera, others.empty() ? "EU" : others);
    texts.insert(Utils::kIdiomaEnglish, others.empty() ? "EN" : others);
    t.insert(key, std::move(texts));
}

using L = LocalizedMessages;

// The order of the rows counts: it fixes the place of the titles in the table, in the credits and
// in each level's key list. Titles may repeat, as "Los doce apóstoles de Jesús" does in levels 1
// and 2, but keys may not, since a second insert would overwrite the first text.
const std::vector<std::pair<std::string, std::string>>& videoTitles() {
    static const std::vector<std::pair<std::string, std::string>> titles = {
        {L::kVideoTitle1_1, "Las iglesias, casas de Dios"},
        {L::kVideoTitle1_2, "Los pastelillos que supimos compartir"},
        {L::kVideoTitle1_3, "La Biblia, el libro de Dios"},
        {L::kVideoTitle1_4, "Dios crea el mundo"},
        {L::kVideoTitle1_5, "Jesús, nuestro Salvador"},
        {L::kVideoTitle1_6, "La Virgen María, nuestra Madre"},
        {L::kVideoTitle1_7, "¡Ha nacido Jesús! Es Navidad"},
        {L::kVideoTitle1_8, "El ángel anuncia a María"},
        {L::kVideoTitle1_9, "La familia de Jesús"},
        {L::kVideoTitle1_10, "El Bautismo, hijos de Dios"},
        {L::kVideoTitle1_11, "Las Bienaventuranzas"},
        {L::kVideoTitle1_12, "La parábola del sembrador"},
        {L::kVideoTitle1_13, "Jesús nos enseña el Padrenuestro"},
        {L::kVideoTitle1_14, "Los doce apóstoles de Jesús"},
        {L::kVideoTitle1_15, "Los santos, amigos de Dios"},
        {L::kVideoTitle2_1, "Dios nos regala la naturaleza"},
        {L::kVideoTitle2_2, "Jesús nos enseña el Padrenuestro"},
        {L::kVideoTitle2_3, "Los doce apóstoles de Jesús"},
        {L::kVideoTitle2_4, "Moisés y el pueblo de Dios"},
        {L::kVideoTitle2_5, "Jesús nace en Belén"},
        {L::kVideoTitle2_6, "Los Reyes Magos adoran a Jesús"},
        {L::kVideoTitle2_7, "Jesús, perdido y hallado en el Templo"},
        {L::kVideoTitle2_8, "Jesús bendice a los niños"},
        {L::kVideoTitle2_9, "El pastor y la oveja perdida"},
        {L::kVideoTitle2_10, "El buen samaritano"},
        {L::kVideoTitle2_11, "Jesús entra en Jerusalén"},
        {L::kVideoTitle2_12, "La Última Cena"},
        {L::kVideoTitle2_13, "¡Jesús ha resucitado!"},
        {L::kVideoTitle2_14, "La Iglesia, la gran familia de Dios"},
        {L::kVideoTitle3_1, "Los diez mandamientos"},
        {L::kVideoTitle3_2, "David, el pastor que llegó a rey"},
        {L::kVideoTitle3_3, "El profeta Jonás"},
        {L::kVideoTitle3_4, "La boda de Caná"},
        {L::kVideoTitle3_5, "Zaqueo se encuentra con Jesús"},
        {L::kVideoTitle3_6, "El hijo que volvió a casa"},
        {L::kVideoTitle3_7, "Jesús calma la tempestad"},
        {L::kVideoTitle3_8, "Los panes y los peces"},
        {L::kVideoTitle3_9, "La Semana Santa"},
        {L::kVideoTitle3_10, "Pentecostés: llega el Espíritu Santo"},
        {L::kVideoTitle3_11, "Los sacramentos, regalos de Dios"},
        {L::kVideoTitle3_12, "La misa, la fiesta de los amigos de Jesús"},
        {L::kVideoTitle3_13, "María, Madre de la Iglesia"},
    };
    return titles;
}

Table build() {
    Table t;
    add(t, L::kCancelar, "Terminar");
    add(t, L::kConoceLibros, "Conoce los libros");
    add(t, L::kInfo, "Información");
    add(t, L::kLevel, "Nivel");
    add(t, L::kImagenes, "Imágenes");
    add(t, L::kKaraoke, "Karaoke");
    add(t, L::kReproduccionContinua, "Reproducción continua");
    add(t, L::kOraciones, "Oraciones");
    add(t, L::kVideos, "Vídeos", "Videos");
    add(t, L::kBorrarVideos, "Borrar vídeos");
    add(t, L::kBorrarVideo, "Borrar vídeo");
    add(t, L::kDescargarVideos, "Descargar vídeo");
    // Gathered in row order and passed to the credits as an argument. Looking a message up while
    // build() runs would re-enter the initialisation of the static table, which is undefined
    // behaviour.
    std::vector<std::string> titles;
    for (const auto& [key, title] : videoTitles()) {
        add(t, key, title);
        titles.push_back(title);
    }
    add(t, L::kCuentos, "Cuentos");
    add(t, L::kCreditos, creditsWithMarkup(titles));
    add(t, L::kCreditosSinFormato, creditsPlain(titles));
    return t;
}

}  // namespace

const OrderedMap<std::string, LocalizedMessages::Texts>& LocalizedMessages::dictLocalizedMessages() {
    static const Table table = build();
    return table;
}

std::string LocalizedMessages::getLocalizedMessageForKey(const std::string& _key) {
    std::string result;
    const std::string& language = GameState::Instance().Language();
    if (const Texts* texts = dictLocalizedMessages().find(_key))
        if (const std::string* text = texts->find(language)) result = *text;
    return result;
}

// Guards against null, from which a std::string must not be built. A string literal also lands
// here, as it converts to a pointer without a temporary string.
std::string LocalizedMessages::getLocalizedMessageForKey(const char* _key) {
    return _key ? getLocalizedMessageForKey(std::string(_key)) : std::string();
}

const std::vector<std::string>& LocalizedMessages::videoTitleKeys(int level) {
    static const std::vector<std::vector<std::string>> keys = [] {
        std::vector<std::vector<std::string>> k(3);
        for (const auto& [key, title] : videoTitles()) {
            // The level comes from the key's spelling. Level 1 is tested first since its keys have
            // 'L' at index 11, which would otherwise fall through to level 3; "KVideoTitle2_5" has
            // '2' there and goes to list 1, "kVideoTitle3_5" has '3' and goes to list 2.
            const int l = key.rfind("kVideoTitleLevel1", 0) == 0 ? 0 : key[11] == '2' ? 1 : 2;
            k[size_t(l)].push_back(key);
        }
        return k;
    }();
    static const std::vector<std::string> none;
    // A level outside 1 to 3 gets the shared empty list, which is static so that the returned
    // reference stays valid.
    return level >= 1 && level <= 3 ? keys[size_t(level - 1)] : none;
}

}  // namespace cz
