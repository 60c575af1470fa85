// Fuzzing the script driver's language: whatever the bytes, a script runs on a small screen to
// its end or stops at a line with its problem (exit status 1 or 2), and never crashes or hangs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "AppTypes.h"
#include "engine/BrowserRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/VirtualAudio.h"
#include "toolkit/ScriptDriver.h"

namespace {

class NoAssets : public cz::AssetSource {
public:
    std::optional<cz::Bytes> read(const std::string&) override { return std::nullopt; }
};

const char* kScreen = R"({"objects": [
  {"name": "Panel", "position": [512, 384, 0], "components": [{"type": "Button", "width": 200, "height": 100}],
   "children": [{"name": "Text", "tag": "T", "components": [{"type": "Label", "text": "Hola"}]},
                {"name": "Scroll", "components": [{"type": "ScrollArea", "width": 100, "height": 100, "content": "Panel/Scroll/Content"}],
                 "children": [{"name": "Content"}]}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (cz::registerAppTypes(), true);
    (void)registered;
    // Long waits are the language's own (up to a day of frames): numbers keep at most two digits
    // and no exponent, so that each run stays short.
    std::string script;
    int digits = 0;
    for (size_t i = 0; i < size; ++i) {
        const char c = char(data[i]);
        const bool digit = c >= '0' && c <= '9';
        digits = digit ? digits + 1 : 0;
        if (digit && digits > 2) continue;
        if ((c == 'e' || c == 'E') && !script.empty() && script.back() >= '0' && script.back() <= '9') continue;
        script += c;
    }
    // `sleep` paces frames by the wall clock: fuzzed, it is a `wait`.
    for (size_t at = script.find("sleep"); at != std::string::npos; at = script.find("sleep", at)) script.replace(at, 5, "wait ");
    NoAssets assets;
    cz::VirtualAudio audio;
    cz::BrowserRecorder browser(nullptr);
    cz::RecordingLogSink log;
    cz::Log::addSink(&log);
    {
        cz::Engine engine({&assets, nullptr, &audio, &browser, nullptr});
        if (!engine.loadSceneFromText(kScreen, "Fuzz", false).empty()) __builtin_trap();
        cz::ScriptHost host;
        host.frameSeconds = 0.1;
        host.browser = &browser;
        host.log = &log;
        cz::ScriptDriver driver(engine, host);
        const int status = driver.run(script, "fuzz.txt");
        if (status < 0 || status > 2) __builtin_trap();
    }
    cz::Log::removeSink(&log);
    return 0;
}
