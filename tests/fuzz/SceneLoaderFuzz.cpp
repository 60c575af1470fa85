// Fuzzing the screen-file loader: whatever the bytes, it answers a screen or an error naming the
// file, and never crashes, hangs or throws.

#include <cstddef>
#include <cstdint>
#include <string>

#include "AppTypes.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (cz::registerAppTypes(), true);
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    cz::SceneLoadOptions options;
    options.sceneNames = {"Main", "Menu"};
    // The fuzzed text is also the one widget there is, so that includes are explored too.
    options.readWidget = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "Self") return text;
        return std::nullopt;
    };
    cz::SceneLoadResult result = cz::SceneLoader::build(text, "scenes/Fuzz.json", options);
    // Every error names the screen file (an error in a widget, also where it was included).
    if (!result.root && result.error.find("scenes/Fuzz.json") == std::string::npos) __builtin_trap();
    return 0;
}
