// Sprites and scroll bars: what they draw, missing pictures, and the scroll bar's events.

#include <gtest/gtest.h>

#include "support/Probe.h"
#include "support/TestWorld.h"
#include "toolkit/ItemList.h"
#include "toolkit/ScrollArea.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/Sprite.h"

namespace cz::test {
namespace {

// Builds small scenes from JSON in a TestWorld, runs frames, and checks draw counts, log lines,
// component values and positions. Pointer input is queued on the engine and takes effect when a
// frame runs. Probe serves as the target of the bar's events and as the owner of the list's
// running sequence. A scene has to be added before it is loaded, and Probe registered before a
// scene that names it.
TEST(Sprites, SlicedSpritesDrawNinePiecesAndMissingPicturesDrawNothing) {
    TestWorld world;
    world.assets.put("Sprites/panel.png", fakePng(96, 96));
    world.assets.put("Sprites/roto.png", std::string("not a picture"));
    // Only "Sliced" should draw, so the 9 expected below are its pieces alone. "Hidden" has a
    // readable picture and would add to the count if inactive objects were drawn.
    world.addScene("S", R"({"objects": [
      {"name": "Sliced", "position": [500, 400, 0], "components": [{"type": "SlicedSprite", "spriteName": "panel", "width": 400, "height": 300}]},
      {"name": "Missing", "components": [{"type": "Sprite", "spriteName": "nada"}]},
      {"name": "Broken", "components": [{"type": "Sprite", "spriteName": "roto"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Sprite", "spriteName": "panel"}]}]})");
    world.load("S");
    world.frames(1);
    EXPECT_EQ(world.renderer.draws, 9);
    EXPECT_EQ(world.log.count("Falta la imagen \"nada\" (Sprites/nada.png); se deja vacía."), 1);
    EXPECT_EQ(world.log.count("La imagen \"roto\" no se puede leer (Sprites/roto.png); se deja vacía."), 1);
    world.frames(3);
    EXPECT_EQ(world.log.count("Falta la imagen \"nada\" (Sprites/nada.png); se deja vacía."), 1);  // once per name
    // A named sprite takes its picture's size at 2 pixels per design pixel.
    auto* s = world.find("Hidden")->getComponent<Sprite>();
    EXPECT_FLOAT_EQ(s->localSize().x, 48);
}

// The bar is centred at x 500 and 400 wide, so it spans 300 to 700 and its value is (x - 300) /
// 400. Press and release both call the same bump, which makes the Probe's value a count of events.
TEST(ScrollBars, PressDragAndReleaseRaiseTheirEventsAndMoveTheThumb) {
    Probe::registerOnce();
    TestWorld world;
    world.addScene("S", R"({"objects": [
      {"name": "Ctl", "components": [{"type": "Probe"}]},
      {"name": "Bar", "position": [500, 100, 0],
       "components": [{"type": "ScrollBar", "width": 400, "height": 20, "thumb": "Bar/Thumb",
                       "press": "Ctl/Probe.bump", "release": "Ctl/Probe.bump"}],
       "children": [{"name": "Thumb"}]}]})");
    world.load("S");
    auto* bar = world.find("Bar")->getComponent<ScrollBar>();
    auto* ctl = world.find("Ctl")->getComponent<Probe>();
    world.frames(1);
    EXPECT_FLOAT_EQ(world.find("Bar/Thumb")->localPosition.x, -200);  // value 0 at the left end
    world.engine->queuePointer(PointerPhase::Down, {400, 100});
    world.frames(1);
    EXPECT_EQ(ctl->value, 1);
    EXPECT_NEAR(bar->value(), 0.25, 1e-4);
    // The values pass through 0.375, 0.5 and 0.75; x 900 would give 1.5. It lies beyond the bar's
    // end at 700, yet a held bar still follows it.
    for (float x : {450.f, 500.f, 600.f, 900.f}) {
        world.engine->queuePointer(PointerPhase::Move, {x, 100});
        world.frames(1);
    }
    EXPECT_FLOAT_EQ(bar->value(), 1);  // clamped
    world.engine->queuePointer(PointerPhase::Up, {900, 100});
    world.frames(1);
    // Exactly 2: the release counts even outside the bar, and the moves raised nothing.
    EXPECT_EQ(ctl->value, 2);
    bar->setValue(0.5f);
    // No frame has run since setValue, so the thumb moves at once: (0.5 - 0.5) * 400 = 0.
    EXPECT_FLOAT_EQ(world.find("Bar/Thumb")->localPosition.x, 0);
}

}  // namespace
}  // namespace cz::test

namespace cz::test {
namespace {

// Content of 1200 in an area of 200 leaves 1000 to scroll, and the bar's value is 1 - position /
// 1000: 1 at the top, 0.5 at position 500.
TEST(ScrollBars, FollowAndDriveTheirScrollArea) {
    TestWorld world;
    world.addScene("S", R"({"objects": [
      {"name": "Area", "position": [500, 400, 0],
       "components": [{"type": "ScrollArea", "width": 400, "height": 200, "content": "Area/Content", "measureContent": false,
                       "contentLength": 1200, "scrollBar": "Bar"}],
       "children": [{"name": "Content"}]},
      {"name": "Bar", "position": [720, 400, 0],
       "components": [{"type": "ScrollBar", "width": 10, "height": 200, "thumb": "Bar/Thumb"}],
       "children": [{"name": "Thumb"}]}]})");
    world.load("S");
    auto* area = world.find("Area")->getComponent<ScrollArea>();
    auto* bar = world.find("Bar")->getComponent<ScrollBar>();
    world.frames(1);
    EXPECT_FLOAT_EQ(bar->value(), 1);  // at the top
    area->setScrollPosition(500);
    world.frames(1);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_FLOAT_EQ(world.find("Bar/Thumb")->localPosition.y, 0);
    // Holding the bar near its bottom end scrolls the area near the end.
    world.engine->queuePointer(PointerPhase::Down, {720, 310});
    // The bar spans y 300 to 500, so 310 gives (310 - 300) / 200 = 0.05, and the area goes to (1 -
    // 0.05) * 1000 = 950.
    world.frames(1);
    EXPECT_NEAR(area->scrollPosition(), 0.95f * 1000, 0.5f);
    world.engine->queuePointer(PointerPhase::Up, {720, 310});
    world.frames(1);
    EXPECT_FALSE(bar->held());
}

TEST(ItemLists, ClonesPopInAtTheirPlacesAtTheScreensPace) {
    Probe::registerOnce();
    TestWorld world;
    world.addScene(
        "S", R"({"objects": [{"name": "List"}, {"name": "Template", "active": false, "components": [{"type": "Probe"}]}]})");
    world.load("S");
    GameObject* list = world.find("List");
    GameObject* itemTemplate = world.find("Template");
    auto* owner = itemTemplate->getComponent<Probe>();
    for (double interval : {0.0, 0.05}) {
        // 0 in the first pass and 3 in the second, since the first pass's items stay in the list.
        const size_t before = list->children().size();
        auto add = [&](int i) {
            GameObject* item = cloneItem(*itemTemplate, *list, {0, -42.f * float(i), 0});
            item->getComponent<Probe>()->value = i;
            popIn(*item);
        };
        // The first step runs inside startSequence, before any frame. The sequence goes on
        // although its owner's object is inactive.
        owner->startSequence(everyStep(3, interval, add));
        ASSERT_EQ(list->children().size(), before + 1);  // the first at once
        GameObject* first = list->child(before);
        EXPECT_TRUE(first->activeSelf());
        EXPECT_EQ(first->localScale, (Vec3{0, 0, 0}));
        world.frames(1);
        EXPECT_EQ(list->children().size(), before + (interval == 0 ? 2 : 1));  // one a frame, or one every 0.05 s
        // Enough for the third item, due at about 0.1 s, and for the first to finish growing; the
        // third may still be growing, so its scale is not checked.
        world.seconds(0.25);
        ASSERT_EQ(list->children().size(), before + 3);
        EXPECT_EQ(list->child(before + 2)->getComponent<Probe>()->value, 2);
        EXPECT_FLOAT_EQ(list->child(before + 2)->localPosition.y, -84);
        EXPECT_EQ(first->localScale, (Vec3{1, 1, 1}));  // grown in 0.2 s
    }
    EXPECT_FALSE(itemTemplate->activeSelf());
}

}  // namespace
}  // namespace cz::test
