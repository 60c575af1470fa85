// Screens from data: hooks and their order, loading and replacing screens, clones, and the
// messages for broken screen files.

#include <gtest/gtest.h>

#include "engine/SceneLoader.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace cz::test {
namespace {

const char* kTwoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "value": 3, "other": "B/C", "peer": "B/C", "handler": "B/C/Probe.bump"}]},
  {"name": "B", "children": [{"name": "C", "tag": "T", "position": [10, 20, 0], "components": [{"type": "Probe"}]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}
]})";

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
    EXPECT_FLOAT_EQ(world.find("B/C")->worldPosition().y, 20);
    a->handler(nullptr);
    EXPECT_EQ(c->value, 1);
}

TEST_F(SceneTest, HooksRunInTheirWrittenOrder) {
    world.load("One");
    // The first screen: enable in tree order, then start in tree order; no scene-loaded hook.
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"A:enable", "C:enable", "A:start", "C:start"}));
    Probe::calls.clear();
    world.engine->loadScene("Two");
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"A:disable", "C:disable", "A:destroy", "C:destroy", "Hidden:destroy",
                                                      "D:enable", "D:loaded", "D:start"}));
    // A hidden object starts when first shown, at the next frame, before its first update.
    world.engine->loadScene("One");
    Probe::calls.clear();
    GameObject* hidden = world.find("Hidden");
    hidden->setActive(true);
    EXPECT_EQ(Probe::calls, std::vector<std::string>{"Hidden:enable"});
    world.frames(1);
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"Hidden:enable", "Hidden:start"}));
    EXPECT_EQ(hidden->getComponent<Probe>()->updates, 1);
}

TEST_F(SceneTest, DisabledComponentsLeaveTheirClassLevelEvents) {
    world.load("One");
    auto* a = world.find("A")->getComponent<Probe>();
    auto* c = world.find("B/C")->getComponent<Probe>();
    Probe::pinged.raise(1);
    world.find("B")->setActive(false);  // hides C with its parent
    Probe::pinged.raise(10);
    EXPECT_EQ(a->pings, 11);
    EXPECT_EQ(c->pings, 1);
    world.engine->loadScene("Two");  // destroyed components leave too
    EXPECT_EQ(Probe::pinged.size(), 1u);  // only D's
    world.engine->loadScene("Nowhere");
    EXPECT_EQ(Probe::pinged.size(), 1u);
}

TEST_F(SceneTest, LoadingAScreenDestroysTheOldOneWithItsSequencesAndTweens) {
    world.load("One");
    GameObject* c = world.find("B/C");
    c->getComponent<Probe>()->startSequence(c->getComponent<Probe>()->slowBump(nullptr));
    world.engine->tweens().moveTo(c, {100, 100, 0}, 1, Ease::Linear);
    // Requested from inside a frame (as a screen change is), the load happens at its end.
    auto* d = world.find("A")->getComponent<Probe>();
    auto change = [&]() -> Sequence {
        co_await nextFrame();
        world.engine->loadScene("Two");
    };
    d->startSequence(change());
    world.frames(1);
    EXPECT_EQ(world.engine->sceneName(), "Two");
    EXPECT_EQ(world.find("A"), nullptr);
    EXPECT_EQ(world.engine->scheduler().count(), 0);
    EXPECT_EQ(world.engine->tweens().count(), 0);
}

TEST_F(SceneTest, AnUnknownScreenKeepsTheCurrentOneAndSaysWhy) {
    world.load("One");
    world.engine->loadScene("Nowhere");
    EXPECT_EQ(world.engine->sceneName(), "One");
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
    inner->handler = Handler{inner, inner->typeInfo()->handler("bump")};
    auto copy = b->clone();
    GameObject* clone = world.engine->sceneRoot()->addChild(std::move(copy));
    auto* cloned = clone->find("C")->getComponent<Probe>();
    EXPECT_NE(cloned, inner);
    EXPECT_EQ(cloned->other, world.find("A"));
    EXPECT_EQ(cloned->peer, cloned);
    cloned->handler(nullptr);
    EXPECT_EQ(cloned->value, 1);
    EXPECT_EQ(inner->value, 0);
    EXPECT_EQ(clone->find("C")->tag, "T");
}

TEST(SceneLoaderErrors, NameTheFileAndThePlace) {
    Probe::registerOnce();
    struct Case {
        const char* json;
        std::vector<const char*> mustContain;
    };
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
        for (const char* part : c.mustContain) EXPECT_NE(r.error.find(part), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace cz::test
