// Fuzzing the content catalogue readers (songs, stories, prayers): whatever the bytes, they give a
// catalogue, keys and titles paired one to one, and never crash or throw.

#include <cstddef>
#include <cstdint>
#include <string>

#include "karaoke/KaraokeLyrics.h"
#include "stories/TextCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const cz::KaraokeLyrics::Level songs = cz::KaraokeLyrics::parseLevel(text, "karaoke/fuzz.json");
    if (songs.songs.size() != songs.titles.size()) __builtin_trap();
    for (const auto& [key, lines] : songs.songs)
        if (lines.empty()) __builtin_trap();
    for (const char* list : {"stories", "prayers"}) {
        const cz::TextCatalogue texts = cz::TextCatalogue::parse(text, "stories/fuzz.json", list);
        if (texts.texts.size() != texts.titles.size()) __builtin_trap();
    }
    return 0;
}
