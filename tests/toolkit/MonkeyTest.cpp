// The monkey: the same seed gives the same run, and each invariant stops it with what broke.

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/Probe.h"
#include "support/TestWorld.h"
#include "toolkit/Monkey.h"

namespace cz::test {
namespace {

// One screen with two buttons: A raises the Probe's value at once, B half a second after its
// click.
struct MonkeyTest : ::testing::Test {
    MonkeyTest() {
        Probe::registerOnce();
        world.addScene("S", R"({"objects": [
          {"name": "Ctl", "components": [{"type": "Probe"}]},
          {"name": "A", "position": [200, 200, 0], "components": [{"type": "Button", "width": 100, "height": 100, "click": "Ctl/Probe.bump"}]},
          {"name": "B", "position": [800, 500, 0], "components": [{"type": "Button", "width": 100, "height": 100, "click": "Ctl/Probe.slowBump"}]}]})");
        world.load("S");
    }
    MonkeyRun run(uint32_t seed, long events) {
        MonkeyRun r;
        r.seed = seed;
        r.events = events;
        r.frameSeconds = TestWorld::kDt;
        r.log = &world.log;
        return r;
    }
    TestWorld world;
};

TEST_F(MonkeyTest, TheSameSeedTapsTheSameWay) {
    const MonkeyReport first = runMonkey(*world.engine, run(3, 400));
    // Read before the reload. The comparison below holds only if the second run starts with a
    // fresh Probe at 0, since the first run leaves a value above 0.
    const int taps = world.find("Ctl")->getComponent<Probe>()->value;
    world.load("S");
    const MonkeyReport second = runMonkey(*world.engine, run(3, 400));
    EXPECT_EQ(first.problem, "");
    EXPECT_EQ(first.events, 400);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(world.find("Ctl")->getComponent<Probe>()->value, taps);
    EXPECT_GT(taps, 0);  // it does tap the buttons
    EXPECT_EQ(first.screens, std::set<std::string>{"S"});
}

TEST_F(MonkeyTest, EachInvariantStopsTheRunWithWhatBroke) {
    MonkeyRun unsettled = run(1, 1000);
    // The text returned here is the complaint; the report puts the screen's name and the moment in
    // front of it.
    unsettled.settled = [] { return std::string("the overlay is still 0.5 opaque"); };
    const MonkeyReport a = runMonkey(*world.engine, unsettled);
    EXPECT_EQ(a.problem, "S, a second after it opened: the overlay is still 0.5 opaque");
    // Fewer events than asked for shows that the run stopped early.
    EXPECT_LT(a.events, 1000);

    world.load("S");
    // A copy that still carries the complaining settled check, so the empty problem comes from
    // changing alone.
    MonkeyRun changing = unsettled;
    changing.changing = [] { return true; };  // always leaving: never judged
    EXPECT_EQ(runMonkey(*world.engine, changing).problem, "");

    world.load("S");
    Log::error("Hay dos GameState");
    EXPECT_EQ(runMonkey(*world.engine, run(1, 10)).problem, "");  // only what is written while it runs
    MonkeyRun failing = run(1, 1000);
    // Used as a hook to log an error in the middle of the run. It returns false, so the stop comes
    // from the logged error and not from a request.
    failing.stopRequested = [&] {
        Log::error("Hay dos GameState");
        return false;
    };
    EXPECT_EQ(runMonkey(*world.engine, failing).problem, "an error was logged: Hay dos GameState");

    world.load("S");
    MonkeyRun stuck = run(1, 200);
    // The world holds only the screen S, so the run goes through all its events and fails on
    // coverage.
    stuck.expectedScreens = {"S", "Elsewhere"};  // a screen it can never reach again
    EXPECT_EQ(runMonkey(*world.engine, stuck).problem, "the second half of the run never reached: Elsewhere");
}

}  // namespace
}  // namespace cz::test
