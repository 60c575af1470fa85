// Pointer input: the topmost button takes the press, covering panels block it, and a drag on a
// scroll area takes a press over from the button under it.

#include <gtest/gtest.h>

#include "support/Probe.h"
#include "support/TestWorld.h"
#include "toolkit/Button.h"
#include "toolkit/ScrollArea.h"

namespace cz::test {
namespace {

const char* kButtons = R"({"objects": [
  {"name": "Ctl", "components": [{"type": "Probe"}]},
  {"name": "Low", "position": [100, 100, 0],
   "components": [{"type": "Button", "width": 100, "height": 100, "click": "Ctl/Probe.bump", "down": "Ctl/Probe.bump"}]},
  {"name": "High", "position": [120, 100, 0],
   "components": [{"type": "Button", "width": 100, "height": 100, "click": "High/Probe.bump"}, {"type": "Probe"}]},
  {"name": "Panel", "position": [500, 500, 0], "active": false,
   "components": [{"type": "SlicedSprite", "spriteName": "panel", "width": 1000, "height": 1000, "blocksTaps": true}]},
  {"name": "Scroll", "position": [700, 300, 0],
   "components": [{"type": "ScrollArea", "width": 200, "height": 200, "content": "Scroll/Content", "measureContent": false,
                   "contentLength": 1000}],
   "children": [{"name": "Content", "children": [
     {"name": "Item", "position": [0, 0, 0],
      "components": [{"type": "Button", "width": 150, "height": 60, "click": "Scroll/Content/Item/Probe.bump"}, {"type": "Probe"}]}]}]}
]})";

struct InputTest : ::testing::Test {
    InputTest() {
        Probe::registerOnce();
        world.assets.put("Sprites/panel.png", fakePng(96, 96));
        world.addScene("S", kButtons);
        world.load("S");
    }
    int value(const char* path) { return world.find(path)->getComponent<Probe>()->value; }
    void press(Vec2 p) { world.engine->queuePointer(PointerPhase::Down, p); }
    void move(Vec2 p) { world.engine->queuePointer(PointerPhase::Move, p); }
    void release(Vec2 p) { world.engine->queuePointer(PointerPhase::Up, p); }
    TestWorld world;
};

TEST_F(InputTest, TheTopmostButtonTakesTheTap) {
    world.tap(world.find("Low"));  // the point (100, 100) is under both; High is drawn later
    EXPECT_EQ(value("High"), 1);
    EXPECT_EQ(value("Ctl"), 0);
    press({60, 100});  // only Low: down, then click on release over it
    world.frames(1);
    EXPECT_EQ(value("Ctl"), 1);
    release({60, 100});
    world.frames(1);
    EXPECT_EQ(value("Ctl"), 2);
}

TEST_F(InputTest, AReleaseAwayFromTheButtonIsNoClick) {
    press({130, 100});
    release({400, 400});
    world.frames(1);
    EXPECT_EQ(value("High"), 0);
}

TEST_F(InputTest, ACancelledPressIsNoClick) {
    press({130, 100});
    world.engine->queuePointer(PointerPhase::Cancel, {130, 100});
    world.frames(1);
    EXPECT_EQ(value("High"), 0);
    EXPECT_FALSE(world.find("High")->getComponent<Button>()->pressed());
}

TEST_F(InputTest, ACoveringPanelBlocksWhatLiesBelow) {
    world.find("Panel")->setActive(true);
    world.tap(world.find("High"));
    EXPECT_EQ(value("High"), 0);
    world.find("Panel")->setActive(false);
    world.tap(world.find("High"));
    EXPECT_EQ(value("High"), 1);
}

TEST_F(InputTest, DraggingAScrollAreaScrollsItInsteadOfClickingItsItem) {
    auto* scroll = world.find("Scroll")->getComponent<ScrollArea>();
    press({700, 300});
    world.frames(1);
    for (int i = 1; i <= 5; ++i) {
        move({700, 300 + 20.f * i});
        world.frames(1);
    }
    release({700, 400});
    world.frames(1);
    EXPECT_EQ(value("Scroll/Content/Item"), 0);
    EXPECT_GE(scroll->scrollPosition(), 100);
    // Setting the position moves the content but raises nothing; it is kept within range.
    scroll->setScrollPosition(5000);
    EXPECT_FLOAT_EQ(scroll->scrollPosition(), 800);
    EXPECT_FLOAT_EQ(world.find("Scroll/Content")->localPosition.y, 800);
    // A short tap on the item is still a click.
    scroll->setScrollPosition(0);
    world.tap(world.find("Scroll/Content/Item"));
    EXPECT_EQ(value("Scroll/Content/Item"), 1);
}

/// Takes one key and counts it.
class KeyTaker : public Component {
public:
    int taken = 0;
    bool keyDown(Key key) override {
        if (key != Key::Escape) return false;
        ++taken;
        return true;
    }
    static void describe(Describer<KeyTaker>&) {}
};

TEST_F(InputTest, AKeyGoesToTheTopmostActiveTakerAndOtherwiseToTheUnhandledHandler) {
    if (!TypeRegistry::find("KeyTaker")) TypeRegistry::add<KeyTaker>("KeyTaker");
    auto* below = world.find("Low")->addComponent<KeyTaker>();
    auto* above = world.find("Panel")->addComponent<KeyTaker>();
    std::vector<Key> unhandled;
    world.engine->onUnhandledKey = [&](Key k) { unhandled.push_back(k); };
    world.engine->queueKey(Key::Escape);
    world.frames(1);
    EXPECT_EQ(below->taken, 1);  // the panel is hidden
    world.find("Panel")->setActive(true);
    world.engine->queueKey(Key::Escape);
    world.engine->queueKey(Key::Left);  // nobody takes it
    world.frames(1);
    EXPECT_EQ(above->taken, 1);
    EXPECT_EQ(below->taken, 1);
    EXPECT_EQ(unhandled, std::vector<Key>{Key::Left});
}

TEST_F(InputTest, TheWheelScrollsTheScrollAreaUnderThePointer) {
    auto* scroll = world.find("Scroll")->getComponent<ScrollArea>();
    world.engine->queueWheel({700, 300}, -2);  // towards the end
    world.frames(1);
    EXPECT_FLOAT_EQ(scroll->scrollPosition(), 2 * ScrollArea::kWheelStep);
    world.engine->queueWheel({700, 350}, 5);  // over its item: still the area; stops at the top
    world.engine->queueWheel({100, 100}, -3);  // over a plain button: nothing scrolls
    world.frames(1);
    EXPECT_FLOAT_EQ(scroll->scrollPosition(), 0);
    world.engine->queueWheel({700, 300}, -100);
    world.frames(1);
    EXPECT_FLOAT_EQ(scroll->scrollPosition(), scroll->maxScroll());
    EXPECT_EQ(value("Scroll/Content/Item"), 0);  // no click
}

}  // namespace
}  // namespace cz::test
