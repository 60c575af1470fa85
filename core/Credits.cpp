/*
 * Builds the two credits texts from three sources: fixed Spanish blocks, the songs read from the
 * karaoke catalogues, and the video titles the caller passes in. Both public functions gather the
 * songs through allSongs() and join much the same parts in a different order, one with tags and
 * one without. Nothing is cached here, so a call parses the catalogue files again;
 * LocalizedMessages calls each function once and keeps the results.
 */
#include "Credits.h"

#include <nlohmann/json.hpp>
#include <set>

#include "core/CatalogueSchema.h"
#include "core/ContentData.h"

namespace cz {

namespace {

struct SongCredit {
    std::string title;
    std::vector<std::pair<std::string, std::string>> roles;
};

/// Every song once, in the order the levels first list it.
std::vector<SongCredit> allSongs() {
    std::vector<SongCredit> songs;
    std::set<std::string> seen;
    const CatalogueSchema& schema = CatalogueSchema::of("karaoke");
    for (const std::string& file : schema.files) {
        // With exceptions switched off, text that does not parse gives a discarded value;
        // is_object() is then false and the file is skipped, so one bad catalogue does not lose
        // the other songs.
        const auto doc = nlohmann::ordered_json::parse(contentText(file), nullptr, false);
        if (!doc.is_object() || !doc.contains(schema.list)) continue;
        if (!doc[schema.list].is_array()) continue;
        for (const auto& s : doc[schema.list]) {
            // A malformed entry is left out of the credits; the content build names it.
            if (!schema.hasItsFields(s)) continue;
            const std::string key = s["key"].get<std::string>();
            // Songs are told apart by key, not by title: a key met again in a later file is
            // dropped and the first title and roles stay, while two keys with one title give two
            // entries.
            if (!seen.insert(key).second) continue;
            SongCredit c{s["title"].get<std::string>(), {}};
            if (s.contains("credits") && s["credits"].is_array())
                for (const auto& r : s["credits"])
                    if (CatalogueSchema::isTextPair(r)) c.roles.emplace_back(r[0].get<std::string>(), r[1].get<std::string>());
            songs.push_back(std::move(c));
        }
    }
    return songs;
}

// The heading must stay alone on the first line, because firstLineBold() puts in bold what
// precedes the first line break.
const char* kProduction =
    "Canciones, cuentos y oraciones de Cantaluz\n"
    "Producción: Equipo de Cantaluz\n"
    "Letras y textos: Equipo de Cantaluz\n"
    "Música: melodías sintetizadas por Cantaluz\n"
    "Voz: voz sintética en español (eSpeak NG)";

const char* kNarration =
    "Narración de las oraciones y los cuentos\n"
    "Locución: voz sintética en español (eSpeak NG)\n"
    "Oraciones tradicionales: dominio público\n"
    "Oraciones y cuentos nuevos: Equipo de Cantaluz";

const char* kLegal =
    "Aviso legal\n"
    "Los textos, las letras, las ilustraciones, las voces y los vídeos de Cantaluz son obra del Equipo de Cantaluz. "
    "La app usa la tipografía Andika (SIL Open Font License 1.1) y las bibliotecas SDL2 y SDL2_ttf "
    "(licencia zlib), FreeType (licencia FreeType), libpng (licencia libpng), libogg y libvorbis "
    "(licencia BSD), libcurl (licencia curl), libmpv (LGPL 2.1 o posterior) y nlohmann-json (licencia MIT).";

const char* kPrivacyHeading = "Política de privacidad";
const char* kPrivacyInvitation = "Toca aquí para leer nuestra política de privacidad.";

std::string bold(const std::string& s) { return "<b>" + s + "</b>"; }

std::string firstLineBold(const std::string& block) {
    const auto nl = block.find('\n');
    // Without a line break nl is npos, so substr(0, nl) takes the whole block and nothing is
    // appended. "A\nB" becomes a bold A followed by "\nB".
    return bold(block.substr(0, nl)) + (nl == std::string::npos ? "" : block.substr(nl));
}

std::string videoLines(const std::string& title, bool markup) {
    const std::string head = markup ? bold(title) : "\"" + title + "\"";
    return head +
           "\nImágenes: Equipo de Cantaluz"
           "\nLocución: voz sintética en español (eSpeak NG)"
           "\nMontaje: Equipo de Cantaluz";
}

}  // namespace

std::string creditsWithMarkup(const std::vector<std::string>& videoTitles) {
    std::string songs;
    for (const SongCredit& s : allSongs()) {
        // Separates songs only; the first one follows the section break that the return statement
        // adds.
        if (!songs.empty()) songs += "\n";
        songs += bold(s.title);
        for (const auto& [role, names] : s.roles) songs += "\n" + role + ": " + names;
    }
    std::string videos = bold("Vídeos");
    for (const std::string& t : videoTitles) videos += "\n" + videoLines(t, true);
    return firstLineBold(kProduction) + "\n\n" + songs + "\n\n" + firstLineBold(kNarration) + "\n\n" + firstLineBold(kLegal) +
           "\n\n" + videos + "\n\n" + bold(kPrivacyHeading) + "\n<u>" + kPrivacyInvitation + "</u>";
}

std::string creditsPlain(const std::vector<std::string>& videoTitles) {
    std::string videos = "Vídeos";
    for (const std::string& t : videoTitles) videos += "\n" + videoLines(t, false);
    // The heading comes first here, so each song can start with its own line break, unlike in
    // creditsWithMarkup().
    std::string songs = "Canciones";
    for (const SongCredit& s : allSongs()) {
        songs += "\n\"" + s.title + "\"";
        for (const auto& [role, names] : s.roles) songs += "\n" + role + ": " + names;
    }
    return videos + "\n\n" + kProduction + "\n\n" + songs + "\n\n" + kNarration + "\n\n" + kPrivacyHeading + "\n" +
           kPrivacyInvitation;
}

}  // namespace cz
