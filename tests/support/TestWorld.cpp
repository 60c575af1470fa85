/*
 * Runs the engine without a screen, speakers or disk assets of its own: files come from a map,
 * textures are only ids and sizes, and sounds and browser calls are recorded. A test puts its
 * files in first, then load() opens a screen, and game time moves only through frames(), which
 * seconds() and tap() also use. GameState is shared by the whole process, so each world resets it
 * at the start.
 */
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppTypes.h"
#include "core/GameState.h"
#include "core/SceneController.h"
#include "core/Utils.h"
#include "toolkit/TextLayout.h"

namespace cz::test {

std::optional<Bytes> MemoryAssets::read(const std::string& path) {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

TextureId FakeRenderer::loadTexture(const Bytes& b, int& width, int& height) {
    // Width and height are the big-endian numbers at bytes 16 and 20, so 24 bytes are enough. 0
    // means failure, which is why nextId starts at 1.
    if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return 0;
    auto be32 = [&](size_t at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
    width = be32(16);
    height = be32(20);
    return nextId++;
}

Vec2 FakeRenderer::measureText(const std::string& utf8, const TextStyle& style) {
    return {float(utf8Length(utf8)) * style.size * (style.bold ? 0.55f : 0.5f), style.size * 1.2f};
}

TextTexture FakeRenderer::renderText(const std::string& utf8, const TextStyle& style) {
    return {nextId++, measureText(utf8, style)};
}

// Stops after the height, exactly the 24 bytes loadTexture() asks for.
Bytes fakePng(int w, int h) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int v : {w, h})
        for (int shift : {24, 16, 8, 0}) b.push_back(uint8_t(v >> shift));
    return b;
}

Bytes silentWav(double seconds) {
    // silentWav(0.1) has 800 samples, 1600 data bytes and 1644 bytes in all. The RIFF size leaves
    // out its own first 8 bytes, hence 36 + data.
    const uint32_t rate = 8000, samples = uint32_t(std::lround(seconds * rate)), data = samples * 2;
    Bytes b;
    auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    text("RIFF");
    u32(36 + data);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(data);
    b.resize(b.size() + data, 0);
    return b;
}

TestWorld::TestWorld() {
    registerAppTypes();
    GameState::resetForTests();
    engine = std::make_unique<Engine>(
        EngineDevices{.assets = &assets, .renderer = &renderer, .audio = &sounds, .browser = &browser});
    // Looks the engine up at each call, so it works only while the engine lives.
    sounds.setClipPaths([this](ClipId clip) { return engine->assets().clipPath(clip); });
}

// The engine holds pointers to the devices, so it goes before them.
TestWorld::~TestWorld() { engine.reset(); }

void TestWorld::addScene(const std::string& name, const std::string& json) { assets.put("scenes/" + name + ".json", json); }

void TestWorld::addWidget(const std::string& name, const std::string& json) { assets.put("widgets/" + name + ".json", json); }

void TestWorld::addAppScreens() {
    for (const char* folder : {"scenes", "widgets"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(CANTALUZ_SOURCE_DIR) + "/assets/" + folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            assets.put(std::string(folder) + "/" + entry.path().filename().string(), text.str());
        }
    }
    engine->sceneNames = Utils::sceneNames();
    engine->sceneRule = checkScreenParts;
}

void TestWorld::load(const std::string& name) {
    // A failed ASSERT leaves only load(); the calling test goes on.
    const std::string error = engine->loadFirstScene(name);
    ASSERT_EQ(error, "");
}

void TestWorld::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
}

// One second is 60.0024 frames, so 61 run. The small subtraction keeps a rounding error from
// adding a frame to an exact multiple of kDt.
void TestWorld::seconds(double s) { frames(int(std::ceil(s / kDt - 1e-6))); }

void TestWorld::tap(GameObject* o) {
    ASSERT_NE(o, nullptr);
    // The position is read once, before the frame, so press and release hit the same point even if
    // the object moves.
    const Vec3 p = o->worldPosition();
    engine->queuePointer(PointerPhase::Down, {p.x, p.y});
    engine->queuePointer(PointerPhase::Up, {p.x, p.y});
    frames(1);
}

}  // namespace cz::test
