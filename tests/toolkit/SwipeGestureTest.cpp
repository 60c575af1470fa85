// The swipe gesture: which drags over its area are a swipe, and which way.

#include <gtest/gtest.h>

#include "support/Probe.h"
#include "support/TestWorld.h"
#include "toolkit/SwipeGesture.h"

namespace cz::test {
namespace {

// Each test gets a fresh world with one swipe area and three probes that count calls. The area is
// centred on (500, 400) and measures 400 by 300, so it spans x 300 to 700 and y 250 to 550. Its
// button spans x 560 to 640, clear of the (450, 400) where most drags start.
struct SwipeTest : ::testing::Test {
    SwipeTest() {
        Probe::registerOnce();
        world.addScene("S", R"({"objects": [
          {"name": "Left", "components": [{"type": "Probe"}]},
          {"name": "Right", "components": [{"type": "Probe"}]},
          {"name": "Area", "position": [500, 400, 0], "components": [
            {"type": "SwipeGesture", "width": 400, "height": 300, "minDistance": 60,
             "left": "Left/Probe.bump", "right": "Right/Probe.bump"}],
           "children": [{"name": "Button", "position": [100, 0, 0], "components": [
             {"type": "Button", "width": 80, "height": 80, "click": "Area/Button/Probe.bump"}, {"type": "Probe"}]}]}]})");
        world.load("S");
    }
    /// Press at `from`, move in `steps` even steps to `from + (dx, dy)`, one a frame, release.
    void drag(Vec2 from, float dx, float dy, int steps = 6) {
        world.engine->queuePointer(PointerPhase::Down, from);
        world.frames(1);
        // Starts at 1 because the press already stands at `from`; at i == steps, f is 1 and the
        // pointer is exactly on the end point. A drag of -120 in 6 steps moves 20 px a frame, so
        // no single move reaches the 60 px minimum and the length has to add up from the press.
        for (int i = 1; i <= steps; ++i) {
            const float f = float(i) / float(steps);
            world.engine->queuePointer(PointerPhase::Move, {from.x + dx * f, from.y + dy * f});
            world.frames(1);
        }
        world.engine->queuePointer(PointerPhase::Up, {from.x + dx, from.y + dy});
        world.frames(1);
    }
    int count(const char* path) const { return world.find(path)->getComponent<Probe>()->value; }
    TestWorld world;
};

TEST_F(SwipeTest, ASidewaysDragOfEnoughLengthIsASwipeThatWay) {
    struct Case {
        float dx, dy;
        int left, right;
    };
    // A drag of exactly 60 px counts, so the minimum is inclusive. Being wider than high is not
    // enough: 25 up over 60 across passes, 80 over 90 does not.
    for (const Case& c : {Case{-120, 0, 1, 0}, Case{150, 10, 0, 1}, Case{-60, 25, 1, 0},  // long enough, mostly sideways
                          Case{-40, 0, 0, 0},                                           // too short
                          Case{-90, 80, 0, 0}, Case{0, -200, 0, 0}}) {                  // too steep, straight down
        // The cases share one world, so the counts go back to zero before each drag.
        world.find("Left")->getComponent<Probe>()->value = 0;
        world.find("Right")->getComponent<Probe>()->value = 0;
        drag({450, 400}, c.dx, c.dy);
        EXPECT_EQ(count("Left"), c.left) << c.dx << "," << c.dy;
        EXPECT_EQ(count("Right"), c.right) << c.dx << "," << c.dy;
    }
}

TEST_F(SwipeTest, ASwipeThatStartsOnAButtonInsideIsNoClickAndATapStaysOne) {
    drag({600, 400}, -150, 0);
    EXPECT_EQ(count("Left"), 1);
    EXPECT_EQ(count("Area/Button"), 0);
    world.tap(world.find("Area/Button"));
    EXPECT_EQ(count("Area/Button"), 1);
    // The sum is still the 1 from the drag, so the tap raised no swipe either way.
    EXPECT_EQ(count("Left") + count("Right"), 1);
}

TEST_F(SwipeTest, OutsideItsAreaOrWhileHiddenNothingIsASwipe) {
    // Ends at x = 350, inside the area, so it is the starting point that decides.
    drag({200, 400}, 150, 0);  // starts left of the area
    world.find("Area")->setActive(false);
    drag({450, 400}, 150, 0);
    EXPECT_EQ(count("Right"), 0);
}

}  // namespace
}  // namespace cz::test
