/*
 * Finds a catalogue by exact name in a linear scan; the first match wins.
 */
#include "ContentData.h"

namespace cz {

std::string contentText(const std::string& name) {
    for (const ContentFile& f : contentFiles())
        if (name == f.name) return f.text;
    return "";
}

}  // namespace cz
