#pragma once
// The content catalogues compiled into the app (generated from content/ by the build).

#include <string>
#include <vector>

namespace cz {

struct ContentFile {
    const char* name;  // "karaoke/level1.json"
    const char* text;  // the JSON text
};

const std::vector<ContentFile>& contentFiles();
/// The JSON text of a content file, or "" when there is none of that name.
std::string contentText(const std::string& name);

}  // namespace cz
