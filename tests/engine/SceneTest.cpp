// Screens from data: hooks and their order, loading and replacing screens, clones, and the
// messages for broken screen files.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "engine/AudioSource.h"
#include "engine/SceneLoader.h"
#include "support/Probe.h"
#include "support/TestWorld.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/Toolkit.h"

namespace cz::test {
namespace {

// A refers to B/C, which comes later in the text, so references can be resolved only once all
// objects exist. A handler is written as object path, component type and handler name. Hidden
// starts inactive, to show which hooks an unseen object gets.
const char* kTwoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "value": 3, "other": "B/C", "peer": "B/C", "handler": "B/C/Probe.bump"}]},
  {"name": "B", "children": [{"name": "C", "tag": "T", "position": [10, 20, 0], "components": [{"type": "Probe"}]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}
]})";

// Probe::calls is shared by all probes and outlives a test, so it is cleared before any screen is
// loaded. Otherwise the hooks of an earlier test would stand at the front of the list.
struct SceneTest : ::testing::Test {
    SceneTest() {
        Probe::registerOnce();
        Probe::calls.clear();
        world.addScene("One", kTwoProbes);
        world.addScene("Two", R"({"objects": [{"name": "D", "components": [{"type": "Probe"}]}]})");
    }
    TestWorld world;
};

TEST_F(SceneTest, FieldsReferencesAndHandlersComeFromTheScreenData) {
    world.load("One");
    auto* a = world.find("A")->getComponent<Probe>();
    auto* c = world.find("B/C")->getComponent<Probe>();
    EXPECT_EQ(a->value, 3);
    EXPECT_EQ(a->other, world.find("B/C"));
    EXPECT_EQ(a->peer, c);
    EXPECT_EQ(world.find("B/C")->tag, "T");
    // B has no position of its own, so C's world position equals its local one.
    EXPECT_FLOAT_EQ(world.find("B/C")->worldPosition().y, 20);
    // The handler belongs to A's field but is bound to C's probe: C goes from 0 to 1, and A's
    // value is not touched.
    a->handler(nullptr);
    EXPECT_EQ(c->value, 1);
}

TEST_F(SceneTest, HooksRunInTheirWrittenOrder) {
    world.load("One");
    // The first screen: enable in tree order, then start in tree order; no scene-loaded hook.
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"A:enable", "C:enable", "A:start", "C:start"}));
    Probe::calls.clear();
    world.engine->loadScene("Two");
    // The old screen is taken down completely before the new one is enabled. Hidden was never
    // enabled, so it gets a destroy without a disable. The loaded hook, absent on the first
    // screen, comes between enable and start.
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"A:disable", "C:disable", "A:destroy", "C:destroy", "Hidden:destroy",
                                                      "D:enable", "D:loaded", "D:start"}));
    // A hidden object starts when first shown, at the next frame, before its first update.
    world.engine->loadScene("One");
    // Loading the screen has already recorded hooks; from here on the list holds only what showing
    // the object causes.
    Probe::calls.clear();
    GameObject* hidden = world.find("Hidden");
    hidden->setActive(true);
    // Enable runs inside setActive itself, while start waits for the next frame.
    EXPECT_EQ(Probe::calls, std::vector<std::string>{"Hidden:enable"});
    world.frames(1);
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"Hidden:enable", "Hidden:start"}));
    // Start and the first update happen in the same frame, so one frame is enough for both.
    EXPECT_EQ(hidden->getComponent<Probe>()->updates, 1);
}

TEST_F(SceneTest, DisabledComponentsLeaveTheirClassLevelEvents) {
    world.load("One");
    auto* a = world.find("A")->getComponent<Probe>();
    auto* c = world.find("B/C")->getComponent<Probe>();
    // The two amounts differ so that the sums tell which events arrived: A hears both and has 1 +
    // 10 = 11, while C hears only the first and has 1.
    Probe::pinged.raise(1);
    world.find("B")->setActive(false);  // hides C with its parent
    Probe::pinged.raise(10);
    EXPECT_EQ(a->pings, 11);
    EXPECT_EQ(c->pings, 1);
    world.engine->loadScene("Two");  // destroyed components leave too
    EXPECT_EQ(Probe::pinged.size(), 1u);  // only D's
    world.engine->loadScene("Nowhere");
    // A failed load keeps the current screen, and with it D's subscription.
    EXPECT_EQ(Probe::pinged.size(), 1u);
}

TEST_F(SceneTest, LoadingAScreenDestroysTheOldOneWithItsSequencesAndTweens) {
    world.load("One");
    GameObject* c = world.find("B/C");
    // Leaves a sequence and a tween running on C. Both refer to objects of the old screen, so they
    // must not outlive it.
    c->getComponent<Probe>()->startSequence(c->getComponent<Probe>()->slowBump(nullptr));
    world.engine->tweens().moveTo(c, {100, 100, 0}, 1, Ease::Linear);
    // Requested from inside a frame (as a screen change is), the load happens at its end.
    auto* d = world.find("A")->getComponent<Probe>();
    // The closure is kept in a named variable because a coroutine lambda reads its captures from
    // the closure object. A temporary closure would be gone by the time the sequence resumes in
    // the next frame.
    auto change = [&]() -> Sequence {
        co_await nextFrame();
        world.engine->loadScene("Two");
    };
    d->startSequence(change());
    world.frames(1);
    EXPECT_EQ(world.engine->sceneName(), "Two");
    EXPECT_EQ(world.find("A"), nullptr);
    // This includes the sequence that asked for the change: it belongs to A, which is destroyed
    // with the old screen.
    EXPECT_EQ(world.engine->scheduler().count(), 0);
    EXPECT_EQ(world.engine->tweens().count(), 0);
}

TEST_F(SceneTest, AnUnknownScreenKeepsTheCurrentOneAndSaysWhy) {
    world.load("One");
    world.engine->loadScene("Nowhere");
    EXPECT_EQ(world.engine->sceneName(), "One");
    // Fatal, because reading the last line of an empty log is undefined.
    ASSERT_FALSE(world.log.lines.empty());
    EXPECT_NE(world.log.lines.back().message.find("scenes/Nowhere.json"), std::string::npos);
}

TEST_F(SceneTest, CloneRemapsReferencesInsideTheCopyAndKeepsOthers) {
    world.load("One");
    GameObject* b = world.find("B");
    // A reference from inside B to outside it, and one inside it.
    auto* inner = b->find("C")->getComponent<Probe>();
    inner->other = world.find("A");
    inner->peer = inner;
    // Binds the handler to the same probe that owns it, so the clone has to rebind it as well as
    // the plain pointers.
    inner->handler = Handler{inner, inner->typeInfo()->handler("bump")};
    auto copy = b->clone();
    // The copy belongs to nobody's tree until it is added. The scene root takes ownership, and the
    // plain pointer it returns is what the test goes on using.
    GameObject* clone = world.engine->sceneRoot()->addChild(std::move(copy));
    auto* cloned = clone->find("C")->getComponent<Probe>();
    EXPECT_NE(cloned, inner);
    // A lies outside the copied branch, so the copy keeps pointing at the original A. The
    // reference to C lies inside it and must now lead to the copied C.
    EXPECT_EQ(cloned->other, world.find("A"));
    EXPECT_EQ(cloned->peer, cloned);
    cloned->handler(nullptr);
    EXPECT_EQ(cloned->value, 1);
    // The bump reached the copy alone. A handler still bound to the source would have raised this
    // value instead.
    EXPECT_EQ(inner->value, 0);
    EXPECT_EQ(clone->find("C")->tag, "T");
}

TEST(SceneAssets, AScreenChangeFreesWhatTheNewScreenDoesNotHold) {
    TestWorld world;
    world.assets.put("Sprites/shared.png", fakePng(20, 20));
    world.assets.put("Sprites/onlyA.png", fakePng(20, 20));
    world.assets.put("Audios/song.wav", silentWav(1));
    world.addScene("A", R"({"objects": [{"name": "S", "components": [{"type": "Sprite", "spriteName": "shared"}]},
      {"name": "T", "components": [{"type": "Sprite", "spriteName": "onlyA"}]},
      {"name": "Player", "components": [{"type": "AudioSource"}]}, {"name": "Gone", "components": [{"type": "Sprite", "spriteName": "nada"}]}]})");
    world.addScene("B", R"({"objects": [{"name": "S", "components": [{"type": "Sprite", "spriteName": "shared"}]}]})");
    size_t loadedAfterFirstVisit = 0;
    // The same round trip is made three times, so anything left behind by a visit would show as a
    // growing count.
    for (int visit = 0; visit < 3; ++visit) {
        world.engine->loadScene("A");
        world.frames(1);  // drawn: its pictures are loaded
        auto* player = world.find("Player")->getComponent<AudioSource>();
        player->setClip(world.engine->assets().clip("Audios/song"));
        player->playFromStart();
        world.frames(3);
        // The missing picture "nada" is not counted: the three are shared, onlyA and the song.
        EXPECT_EQ(world.engine->assets().loadedCount(), 3u);  // two pictures and the song
        EXPECT_EQ(world.audio.clipCount(), 1u);
        // The renderer's count runs on over all visits, so the change is measured from here.
        // Leaving A frees one picture, onlyA; freeing shared as well would give 2.
        const int freedBefore = world.renderer.freed;
        world.engine->loadScene("B");
        EXPECT_EQ(world.engine->assets().loadedCount(), 1u);  // only the shared picture stays
        EXPECT_EQ(world.audio.clipCount(), 0u);
        EXPECT_EQ(world.renderer.freed, freedBefore + 1);
        world.frames(1);
        if (visit == 0) loadedAfterFirstVisit = world.engine->assets().loadedCount();
        EXPECT_EQ(world.engine->assets().loadedCount(), loadedAfterFirstVisit);
    }
    EXPECT_EQ(world.log.count("Falta la imagen \"nada\" (Sprites/nada.png); se deja vacía."), 1);  // missing: said once
}

// A name that leads out of its folder loads nothing and says why; a missing sound says so once.
TEST(SceneAssets, NamesThatAreNotPlainAndMissingSoundsAreSaidOnce) {
    TestWorld world;
    world.assets.put("Sprites/dentro.png", fakePng(4, 4));
    world.assets.put("Audios/dentro.wav", silentWav(1));
    Assets& assets = world.engine->assets();
    // Everything is asked for twice, while the log below must hold a single line for each refused
    // or missing name.
    for (int twice = 0; twice < 2; ++twice) {
        // Tries a step up, an absolute path, a leading dot, a backslash, a colon and a line break.
        // The picture dentro does exist, so the first name is refused for its form and not for a
        // missing file.
        for (const char* name : {"../Sprites/dentro", "/Sprites/dentro", ".oculto", "a\\b", "a:b", "a\nb"})
            EXPECT_EQ(assets.sprite(name), nullptr) << name;
        // The collection is checked as well as the name: a plain name does not make up for a
        // folder with ".." in it.
        EXPECT_EQ(assets.sprite("dentro", "Sprites/.."), nullptr);
        // Followed as a path, this would lead to the sound stored above. It gives 0, the value for
        // no clip, because of the ".." in the middle.
        EXPECT_EQ(assets.clip("Audios/../Audios/dentro"), 0u);
        EXPECT_EQ(assets.clip("Audios/pop"), 0u);
    }
    EXPECT_NE(assets.sprite("dentro"), nullptr);  // a plain name still loads
    EXPECT_NE(assets.clip("Audios/dentro"), 0u);
    EXPECT_EQ(world.log.count("La imagen \"../Sprites/dentro\" de Sprites no tiene un nombre simple (sin carpetas ni punto al "
                              "principio); se deja vacía."),
              1);
    EXPECT_EQ(world.log.count(
                  "La imagen \"dentro\" de Sprites/.. no tiene un nombre simple (sin carpetas ni punto al principio); "
                  "se deja vacía."),
              1);
    EXPECT_EQ(world.log.count("El sonido \"Audios/../Audios/dentro\" no tiene un nombre simple (sin carpetas ni punto al "
                              "principio); se deja sin sonido."),
              1);
    EXPECT_EQ(world.log.count("Falta el sonido \"Audios/pop\" (Audios/pop.ogg o .wav); se deja sin sonido."), 1);
    // Dots inside a name, accents, hyphens and spaces are allowed; a dot is refused at the start.
    for (const char* plain : {"Karaoke1_1", "Canción-2", "video.v2", "a b"}) EXPECT_TRUE(isPlainName(plain)) << plain;
    for (const std::string notPlain : {"", ".", "..", "../x", "x/..", "C:x", "a\x7f"})
        EXPECT_FALSE(isPlainName(notPlain)) << notPlain;
    // The limit lies between these two lines: 100 characters pass and 101 do not.
    EXPECT_TRUE(isPlainName(std::string(100, 'a')));
    EXPECT_FALSE(isPlainName(std::string(101, 'a')));
}

// A picture packaged at half density beside the full one is read where the view shows one pixel
// per design pixel or fewer; the first screen's pictures are known from its files alone.
TEST(SceneAssets, PicturesAreReadAtTheDensityTheViewNeedsAndAScreenListsItsOwn) {
    MemoryAssets assets;
    assets.put("Sprites/both.png", fakePng(40, 20));
    assets.put("Sprites/both@1x.png", fakePng(20, 10));
    assets.put("Sprites/full.png", fakePng(8, 8));
    const struct {
        const char* path;
        float scale;
        std::optional<float> density;  // of the file read; none: nothing to read
        const char* file;
    } cases[] = {
        {"Sprites/both", 1.0f, 1.0f, "Sprites/both@1x.png"}, {"Sprites/both", 0.5f, 1.0f, "Sprites/both@1x.png"},
        {"Sprites/both", 1.25f, 2.0f, "Sprites/both.png"},   {"Sprites/both", 2.0f, 2.0f, "Sprites/both.png"},
        {"Sprites/full", 1.0f, 2.0f, "Sprites/full.png"},    {"Sprites/missing", 1.0f, std::nullopt, ""},
    };
    // At scale 1 or less the @1x file is chosen, with density 1; at 1.25 the full file is, with
    // density 2. A picture without an @1x file falls back to the full one even at scale 1.
    for (const auto& c : cases) {
        const std::optional<PictureFile> file = Assets::pictureReader(assets, c.path)(c.scale);
        // Checks that a file is found exactly when one is expected. After that, a case without a
        // file has nothing more to compare.
        ASSERT_EQ(file.has_value(), c.density.has_value()) << c.path << " at " << c.scale;
        if (!file) continue;
        EXPECT_EQ(file->density, *c.density) << c.path << " at " << c.scale;
        // The density alone would not prove which file was opened; the bytes do.
        EXPECT_EQ(file->bytes, assets.files[c.file]) << c.path << " at " << c.scale;
    }

    TestWorld world;
    world.addWidget("Framed", R"({"name": "Frame", "components": [{"type": "Sprite", "spriteName": "marco"}]})");
    // The pictures sit in three kinds of place: on a top object, on a child with its own
    // collection, and inside an included widget.
    world.addScene("Start", R"({"objects": [
      {"name": "Back", "components": [{"type": "Sprite", "spriteName": "fondo"}],
       "children": [{"name": "Deep", "components": [{"type": "Sprite", "spriteName": "hoja", "collection": "Cuentos"}]}]},
      {"widget": "Framed"}]})");
    world.addScene("Broken", R"({"objects": [{"name": "X", "components": [{"type": "Sprite", "spriteNam": "a"}]}]})");
    // The list is in alphabetical order of path. In the order of the screen data it would be
    // fondo, hoja, marco.
    EXPECT_EQ(Engine::picturesOfScene(world.assets, "Start"),
              (std::vector<std::string>{"Cuentos/hoja", "Sprites/fondo", "Sprites/marco"}));
    // The misspelt field makes the screen invalid, so the list is empty instead of partial. An
    // unknown screen gives the same.
    EXPECT_EQ(Engine::picturesOfScene(world.assets, "Broken"), std::vector<std::string>{});
    EXPECT_EQ(Engine::picturesOfScene(world.assets, "Nowhere"), std::vector<std::string>{});
}

TEST(SceneAssets, PlayFromStartRestartsAndPlayFromPositionGoesOnFromWhereTheVoiceIs) {
    TestWorld world;
    world.assets.put("Audios/song.wav", silentWav(10));
    world.addScene("A", R"({"objects": [{"name": "Player", "components": [{"type": "AudioSource"}]}]})");
    world.load("A");
    auto* player = world.find("Player")->getComponent<AudioSource>();
    player->setClip(world.engine->assets().clip("Audios/song"));
    player->setTime(3);  // a seek before the first play
    player->playFromPosition();
    EXPECT_NEAR(player->time(), 3, 0.02);
    // Stopping goes back to 0, while the pause further down keeps its place.
    player->stop();
    EXPECT_NEAR(player->time(), 0, 0.02);
    player->playFromPosition();  // a stopped clip plays from 0
    world.seconds(0.5);
    // Two half seconds add up to 1 below only if this call leaves the running voice alone. A
    // restart here would give about 0.5.
    player->playFromPosition();  // while it plays: it goes on
    world.seconds(0.5);
    player->pause();
    EXPECT_NEAR(player->time(), 1, 0.05);  // whole frames
    player->playFromPosition();
    // One second from the paused position 1 gives 2, so the pause kept its place and the time
    // spent paused does not count.
    world.seconds(1);
    EXPECT_NEAR(player->time(), 2, 0.07);
    player->pause();
    player->setTime(5);  // a seek while paused
    player->playFromPosition();
    EXPECT_NEAR(player->time(), 5, 0.02);
    // The voice is at 5 and playing, and this call still goes back to 0. That is the difference
    // from playFromPosition.
    player->playFromStart();
    EXPECT_NEAR(player->time(), 0, 0.02);
}

// ---- Widgets ---------------------------------------------------------------------------------------

const char* kPanelWidget =
    R"({"name": "Panel", "components": [{"type": "Probe", "value": 1, "other": "Close", "handler": "./Probe.bump"}],
  "children": [{"name": "Close", "components": [{"type": "Probe", "peer": ".", "other": "Close/Icon"}],
                "children": [{"name": "Icon"}]}]})";

// The widget is registered by name, and each test includes it from a screen of its own.
struct WidgetTest : ::testing::Test {
    WidgetTest() {
        Probe::registerOnce();
        world.addWidget("Panel", kPanelWidget);
    }
    TestWorld world;
};

TEST_F(WidgetTest, AnIncludedWidgetIsAnOrdinaryObjectWithItsReferencesRelativeToIt) {
    // A key in "set" is a path inside the widget: "Probe.value" is a component field of its root,
    // "Close/Probe.other" a field on a child, and "Close.tag" a property of the object itself.
    world.addScene("S", R"({"objects": [
      {"name": "Other"},
      {"widget": "Panel", "name": "First", "position": [10, 0]},
      {"widget": "Panel", "name": "Second", "tag": "T", "active": false,
       "set": {"Probe.value": 7, "Close/Probe.other": "Other", "Close/Icon.position": [3, 4], "Close.tag": "X"},
       "children": [{"name": "Extra", "components": [{"type": "Probe", "other": "First/Close"}]}]}
    ]})");
    world.load("S");
    GameObject* first = world.find("First");
    GameObject* second = world.find("Second");
    // Both pointers are used below, so the test stops here if either object is missing.
    ASSERT_TRUE(first && second);
    auto* probe = first->getComponent<Probe>();
    EXPECT_EQ(probe->value, 1);
    EXPECT_EQ(probe->other, world.find("First/Close"));  // relative to its own copy
    // The handler was written "./Probe.bump", so it is bound to this copy's own root: its value
    // goes from 1 to 2.
    probe->handler(nullptr);
    EXPECT_EQ(probe->value, 2);
    EXPECT_EQ(world.find("First/Close")->getComponent<Probe>()->peer, probe);  // "." is the widget's root
    EXPECT_FLOAT_EQ(first->localPosition.x, 10);
    // The second copy: overrides, and paths of the including file.
    EXPECT_EQ(second->tag, "T");
    // World lookups find inactive objects too, so the hidden copy can still be inspected.
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->getComponent<Probe>()->value, 7);
    // The widget's own paths start at the widget, but a value given in "set" starts at the file
    // that includes it. "Other" is therefore the screen's top object, not something inside Second.
    EXPECT_EQ(world.find("Second/Close")->getComponent<Probe>()->other, world.find("Other"));
    EXPECT_EQ(world.find("Second/Close")->tag, "X");
    EXPECT_FLOAT_EQ(world.find("Second/Close/Icon")->localPosition.y, 4);
    // Children listed beside "widget" are added to the widget's own, and their references also
    // start at the including file.
    EXPECT_EQ(world.find("Second/Extra")->getComponent<Probe>()->other, world.find("First/Close"));
    // A clone of an included object remaps inside the copy, like any other object.
    GameObject* copy = world.engine->sceneRoot()->addChild(first->clone());
    EXPECT_EQ(copy->getComponent<Probe>()->other, copy->find("Close"));
}

TEST_F(WidgetTest, WidgetsIncludeWidgets) {
    // The including file is itself a widget here, so "Title" is looked up from Dialog's root.
    // Title comes after Panel in the list, which must not matter.
    world.addWidget("Dialog", R"({"name": "Dialog", "children": [
      {"widget": "Panel", "set": {"Close/Probe.other": "Title"}}, {"name": "Title"}]})");
    // The path in "set" reaches through Dialog into the widget it includes. Neither inclusion
    // gives a name, so the objects keep their widgets' names.
    world.addScene("S", R"({"objects": [{"widget": "Dialog", "set": {"Panel/Probe.value": 5}}]})");
    world.load("S");
    EXPECT_EQ(world.find("Dialog/Panel")->getComponent<Probe>()->value, 5);
    EXPECT_EQ(world.find("Dialog/Panel/Close")->getComponent<Probe>()->other, world.find("Dialog/Title"));
}

TEST_F(WidgetTest, ErrorsNameTheWidgetFileAndWhereItWasIncluded) {
    world.addWidget("Broken", R"({"name": "B", "components": [{"type": "Probe", "other": "Nowhere"}]})");
    world.addWidget("Loop", R"({"name": "L", "children": [{"widget": "Loop"}]})");
    world.addWidget("Bad", "{\"name\": ");
    struct Case {
        const char* screen;
        std::vector<const char*> mustContain;
    };
    // In the last case "Close" exists inside the widget but not in the screen. Values in "set"
    // start at the screen, so it is an error there. The first case must name two places: the fault
    // in the widget file and the inclusion in the screen.
    const Case cases[] = {
        {R"({"objects": [{"name": "A"}, {"widget": "Broken"}]})",
         {"widgets/Broken.json: object \"B\".components[0] (Probe).other: no object \"Nowhere\" in the widget",
          "(included by scenes/S.json: objects[1] (widget Broken))"}},
        {R"({"objects": [{"widget": "Missing"}]})", {"scenes/S.json: objects[0]", "widgets/Missing.json is missing"}},
        {R"({"objects": [{"widget": "Loop"}]})", {"the widget \"Loop\" includes itself"}},
        {R"({"objects": [{"widget": "Bad"}]})", {"widgets/Bad.json: line 1", "not valid JSON"}},
        {R"({"objects": [{"widget": "Panel", "set": {"Close/Probe.nope": 1}}]})",
         {"set[\"Close/Probe.nope\"]", "unknown field \"nope\""}},
        {R"({"objects": [{"widget": "Panel", "set": {"Gone/Probe.value": 1}}]})", {"the widget has no object \"Gone\""}},
        {R"({"objects": [{"widget": "Panel", "set": {"Close/Button.width": 1}}]})", {"has no Button component"}},
        {R"({"objects": [{"widget": "Panel", "colour": 1}]})", {"unknown key \"colour\" beside \"widget\""}},
        {R"({"objects": [{"widget": "Panel", "set": {"Probe.other": "Close"}}]})", {"no object \"Close\" in the screen"}},
    };
    for (const Case& c : cases) {
        // Storing a screen under the same name replaces the one before, so each check reads its
        // own case.
        world.addScene("S", c.screen);
        const std::string error = world.engine->checkScene("S");
        for (const char* part : c.mustContain) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

/// An object `depth` deep: each one the only child of the one before ("L1", "L2"...).
std::string nestedObjects(int depth, const std::string& innermost = R"({"name": "Last"})") {
    // The innermost object counts as one level, so the loop adds depth - 1 wrappers: depth 3 gives
    // L1, L2 and Last. The closing brackets are alike, so their order does not matter.
    std::string head, tail;
    for (int i = 1; i < depth; ++i) {
        head += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
        tail += "]}";
    }
    return head + innermost + tail;
}

TEST_F(WidgetTest, NestingIsBoundedAcrossWidgetsAndEveryWayOfOverflowingIsAMessage) {
    // 40 deep inside the widget, and the widget 30 deep in the screen: 70 in all.
    world.addWidget("Deep", nestedObjects(40));
    std::string fanOut;  // Fan0 includes Fan1 twice, which includes Fan2 twice...: 2^20 objects
    // Twenty small files describe over a million leaves. The loader has to count while it builds,
    // since counting the finished tree would come too late.
    for (int i = 0; i < 20; ++i)
        world.addWidget("Fan" + std::to_string(i), R"({"name": "F", "children": [{"widget": "Fan)" + std::to_string(i + 1) +
                                                       R"("}, {"widget": "Fan)" + std::to_string(i + 1) + R"("}]})");
    world.addWidget("Fan20", R"({"name": "Leaf"})");
    // Neither widget names itself: the loop shows only when the whole chain of inclusions is
    // followed, Ping, Pong and Ping again.
    world.addWidget("Ping", R"({"name": "P", "children": [{"widget": "Pong"}]})");
    world.addWidget("Pong", R"({"name": "Q", "children": [{"widget": "Ping"}]})");
    // Valid JSON nested 100,000 deep in a place where two numbers belong. It must end in a
    // message, without running out of stack on the way in or when the value is freed.
    const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string screen;
        std::string error;  // "" when it loads
    };
    // 64 levels load and 65 do not. The limit also runs on into widgets: the screen's own objects
    // nest less than 64 deep in the Deep case, and the widget's levels take it past that.
    const Case cases[] = {
        {R"({"objects": [)" + nestedObjects(64) + "]}", ""},
        {"\xEF\xBB\xBF"
         R"({"objects": [{"name": "A"}]})",
         ""},  // an editor's byte order mark
        {R"({"objects": [)" + nestedObjects(65) + "]}", "objects nest more than 64 deep here"},
        {R"({"objects": [)" + nestedObjects(100000) + "]}", "objects nest more than 64 deep here"},
        {R"({"objects": [)" + nestedObjects(30, R"({"widget": "Deep"})") + "]}", "widgets/Deep.json: object"},
        {R"({"objects": [)" + nestedObjects(64, R"({"widget": "Panel", "children": [{"name": "Below"}]})") + "]}",
         "objects nest more than 64 deep here"},
        {R"({"objects": [{"widget": "Fan0"}]})", "the screen holds more than 20000 objects"},
        {R"({"objects": [{"widget": "Ping"}]})", "the widget \"Ping\" includes itself"},
        {R"({"objects": [{"name": "A", "position": )" + deepArray + "}]}", "objects[0] \"A\".position: expected [x, y]"},
    };
    for (const Case& c : cases) {
        world.addScene("S", c.screen);
        const std::string error = world.engine->checkScene("S");
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
            continue;
        }
        // The screen file is named even when the fault lies in a widget, so a reader can find the
        // way in from the screen that was checked.
        EXPECT_NE(error.find("scenes/S.json"), std::string::npos) << error.substr(0, 300);
        EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
        // At 100,000 levels the full place would be far longer than this, so long places have to
        // be cut.
        EXPECT_LT(error.size(), 2000u) << "a deep place is shortened: " << error.substr(0, 300);
    }
}

TEST_F(WidgetTest, LongNamesDeepDownCostNoMoreThanTheFile) {
    // 1.4 MB: 58 objects with names of 4,000 letters, one inside the other, and 19,000 objects
    // with a component and a reference at the bottom, every one included from a widget. Each
    // component, reference and inclusion keeps its place for messages: kept whole, the loader took
    // 5 GB and minutes.
    world.addWidget("Leaf", R"({"name": "Leaf", "components": [{"type": "Probe", "other": "."}]})");
    std::string leaves;
    // With the 58 outer objects this makes 19,058, under the limit of 20,000, and 59 levels, under
    // the limit of 64. The screen is therefore valid, and its cost is what is tested.
    for (int i = 0; i < 19000; ++i) leaves += std::string(i ? ", " : "") + R"({"widget": "Leaf"})";
    std::string head, tail;
    for (int i = 0; i < 58; ++i) {
        head += R"({"name": ")" + std::string(4000, 'n') + R"(", "children": [)";
        tail += "]}";
    }
    world.addScene("S", R"({"objects": [)" + head + leaves + tail + "]}");
    // A full place for one leaf holds 58 names of 4,000 letters, about 232,000 characters. For
    // 19,000 leaves that is over 4 GB, against the 400 MB allowed below.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(world.engine->checkScene("S"), "");
    getrusage(RUSAGE_SELF, &after);
    // Linux gives ru_maxrss in kilobytes, so 400 * 1024 is 400 MB. It is the highest use since the
    // process began, and the difference is how far this load raised it.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 400 * 1024) << "kilobytes more at the peak";
}

// ---- Strict screen data ------------------------------------------------------------------------------

class Strict : public Component {
public:
    enum class Side { Left, Right };
    Probe* needed = nullptr;
    float size = 1;
    Side side = Side::Left;
    std::string screen;
    int count = 0;
    // Gives each of the first four fields one rule to break: required, more than 0, one of two
    // words, and the name of a known screen. The last field has no rule, so only the range of int
    // limits it.
    static void describe(Describer<Strict>& d) {
        d.field("needed", &Strict::needed).required();
        d.field("size", &Strict::size).positive();
        d.choice("side", &Strict::side, {{"left", Side::Left}, {"right", Side::Right}});
        d.field("screen", &Strict::screen).screen();
        d.field("count", &Strict::count);
    }
};

TEST(SceneLoaderStrictness, BadDataIsAnErrorWithItsPlaceAndNeverAThrow) {
    Probe::registerOnce();
    registerToolkitTypes();
    // The registry is shared by the whole test program, so the type is added only when it is not
    // yet there.
    if (!TypeRegistry::find("Strict")) TypeRegistry::add<Strict>("Strict");
    // The text is placed straight after the "needed" entry, so it must start with a comma.
    // "needed" is already valid, which leaves the added field as the one thing wrong.
    auto strict = [](const std::string& fields) {
        return R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]},
                               {"name": "S", "components": [{"type": "Strict", "needed": "P")" +
               fields + "}]}]}";
    };
    struct Case {
        std::string json;
        std::string mustContain;
    };
    // The large numbers fail at different stages. 1e400 does not fit a double and stops the JSON
    // parser; 1e300 parses but does not fit a float. 1e9 would fit a float and is still refused as
    // a scale. 18446744073709551615 is the largest unsigned 64-bit value, far beyond an int.
    const Case cases[] = {
        {R"({"objects": [{"name": "S", "components": [{"type": "Strict"}]}]})", "(Strict).needed: is required but not set"},
        {strict(R"(, "size": 0)"), "(Strict).size: must be more than 0, not 0"},
        {strict(R"(, "size": -3.5)"), "must be more than 0"},
        {strict(R"(, "side": "centre")"), "(Strict).side: \"centre\" is not one of \"left\", \"right\""},
        {strict(R"(, "screen": "Mian")"),
         "(Strict).screen: names the screen \"Mian\", which does not exist (the screens are One, Two)"},
        {strict(R"(, "size": 1e300)"), "(Strict).size: the number 1e+300 is out of range"},
        {strict(R"(, "count": 99999999999)"), "(Strict).count: the number 99999999999 is out of range"},
        {strict(R"(, "count": 18446744073709551615)"), "out of range"},
        {R"({"objects": [{"name": 5}]})", "objects[0].name: expected a string"},
        {R"({"objects": [{"name": null}]})", "objects[0].name: expected a string"},
        {R"({"objects": [{"name": "A", "position": [1e400, 0]}]})", "not valid JSON (number overflow"},
        {R"({"objects": [{"name": "A", "scale": 1e9}]})", "\"A\".scale: the number 1000000000.0 is out of range"},
        {R"({"objects": [{"name": "B", "components": [{"type": "Button", "width": 0, "height": 50}]}]})",
         "(Button).width: must be more than 0"},
        {R"({"objects": [{"name": "L", "components": [{"type": "Label", "alignment": "centre"}]}]})",
         "(Label).alignment: \"centre\" is not one of"},
        {R"({"objects": [{"name": "L", "components": [{"type": "Label", "color": [300, 0, 0]}]}]})",
         "colour parts run from 0 to 255"},
        {R"({"objects": [], "extra": 1})", "unknown key \"extra\""},
    };
    SceneLoadOptions options;
    // The loader can judge a screen name only against a list, which it also quotes in the message.
    options.sceneNames = {"One", "Two"};
    for (const Case& c : cases) {
        // A failure comes back as a null root with the error text, so there is no half-built tree
        // to clean up.
        SceneLoadResult r = SceneLoader::build(c.json, "scenes/X.json", options);
        EXPECT_EQ(r.root, nullptr) << c.json;
        EXPECT_NE(r.error.find("scenes/X.json"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.mustContain), std::string::npos) << r.error;
    }
    // The same fields with good values must load. Without this, a loader that refused everything
    // would pass the cases above.
    SceneLoadResult good = SceneLoader::build(strict(R"(, "side": "right", "screen": "Two", "size": 2.5)"), "scenes/X.json",
                                              options);
    ASSERT_NE(good.root, nullptr) << good.error;
    auto* s = good.root->find("S")->getComponent<Strict>();
    EXPECT_EQ(s->side, Strict::Side::Right);
    // The data names just the object "P"; the type of the field decides which of its components is
    // taken.
    EXPECT_EQ(s->needed, good.root->find("P")->getComponent<Probe>());
}

TEST(SceneLoaderFields, PropertiesGoThroughTheirSetter) {
    registerToolkitTypes();
    // The data asks for 3, and a value written straight into the component would read back as 3.
    // Reading 1 shows that the loader went through the setter.
    SceneLoadResult r = SceneLoader::build(R"({"objects": [{"name": "Bar", "components": [
        {"type": "ScrollBar", "width": 20, "height": 200, "thumb": "Bar/Thumb", "value": 3}],
        "children": [{"name": "Thumb"}]}]})",
                                           "scenes/X.json");
    ASSERT_NE(r.root, nullptr) << r.error;
    EXPECT_FLOAT_EQ(r.root->find("Bar")->getComponent<ScrollBar>()->value(), 1);  // clamped by setValue
}

TEST(SceneLoaderErrors, NameTheFileAndThePlace) {
    Probe::registerOnce();
    struct Case {
        const char* json;
        std::vector<const char*> mustContain;
    };
    // The comma after "A" stands on the second line of the text, so the message must count lines
    // in the JSON. The later cases have to give the path through the objects instead.
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", {"scenes/X.json", "line 2", "not valid JSON"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"scenes/X.json", "objects[0] \"A\".components[0]", "unknown component type \"Nope\""}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Missing"}]}]})",
         {"(Probe).other", "no object \"Missing\""}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "valu": 1}]}]})", {"unknown field \"valu\""}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": "one"}]}]})", {"(Probe).value", "whole number"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "handler": "A/Probe.nothing"}]}]})",
         {"has no handler \"nothing\""}},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "scale": "big"}]}]})",
         {"objects[0] \"A\".children[0] \"B\".scale"}},
        {R"([1, 2])", {"expected an object with an \"objects\" array"}},
    };
    for (const Case& c : cases) {
        SceneLoadResult r = SceneLoader::build(c.json, "scenes/X.json");
        EXPECT_EQ(r.root, nullptr) << c.json;
        // The parts are looked for one by one, so the wording between them can change without
        // failing the test.
        for (const char* part : c.mustContain) EXPECT_NE(r.error.find(part), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace cz::test
