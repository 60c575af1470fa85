#pragma once
// A whole engine with virtual devices for behaviour tests: screens given as text, a renderer that
// only counts and measures, silent audio driven by game time that records the clips it starts, a
// browser and a log that record.

#include <map>
#include <memory>
#include <string>

#include "engine/AudioRecorder.h"
#include "engine/BrowserRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/VirtualAudio.h"

namespace cz::test {

class MemoryAssets : public AssetSource {
public:
    std::optional<Bytes> read(const std::string& path) override;
    void put(const std::string& path, const std::string& text) { files[path] = Bytes(text.begin(), text.end()); }
    void put(const std::string& path, Bytes bytes) { files[path] = std::move(bytes); }
    std::map<std::string, Bytes> files;
};

/// Measures text as 0.5 x size per character (0.55 bold) and 1.2 x size per line; decodes only
/// the size of a PNG. Counts what it is asked to draw.
class FakeRenderer : public Renderer {
public:
    TextureId loadTexture(const Bytes& encoded, int& width, int& height) override;
    Vec2 measureText(const std::string& utf8, const TextStyle& style) override;
    TextTexture renderText(const std::string& utf8, const TextStyle& style) override;
    void freeTexture(TextureId id) override {
        ++freed;
        (void)id;
    }
    void beginFrame(Color) override { draws = 0; }
    void drawTexture(TextureId, const Rect&, Vec2, Vec2, float, Color) override { ++draws; }
    void fillRect(const Rect&, Color) override { ++draws; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    int draws = 0, freed = 0, nextId = 1;
};

/// A PNG header of the given pixel size (enough for FakeRenderer).
Bytes fakePng(int width, int height);
/// A mono 16-bit PCM WAV of `seconds` of silence.
Bytes silentWav(double seconds);

class TestWorld {
public:
    TestWorld();
    ~TestWorld();

    /// Adds a screen file (assets/scenes/<name>.json).
    void addScene(const std::string& name, const std::string& json);
    /// Adds a widget file (assets/widgets/<name>.json).
    void addWidget(const std::string& name, const std::string& json);
    /// Adds every screen and widget file of the app (assets/ of the source tree), with the app's
    /// screen names and its rule for every screen.
    void addAppScreens();
    /// Loads a screen as the first screen; fails the test on an error.
    void load(const std::string& name);
    /// Runs frames of `dt` seconds.
    void frames(int n, double dt = kDt);
    /// Runs the fewest frames of kDt that cover `seconds`.
    void seconds(double s);
    /// Press and release at the object's position, processed in one frame.
    void tap(GameObject* o);
    GameObject* find(const std::string& path) const { return engine->find(path); }

    static constexpr double kDt = 0.016666;
    RecordingLogSink log;
    MemoryAssets assets;
    FakeRenderer renderer;
    VirtualAudio audio;
    AudioRecorder sounds{audio};  // the engine's audio device, as in the app
    BrowserRecorder browser;
    std::unique_ptr<Engine> engine;
};

}  // namespace cz::test
