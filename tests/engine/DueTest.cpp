// When the engine next has something to do: what lets a real-time loop sleep on a still screen
// and keeps it running while anything moves.

#include <gtest/gtest.h>

#include <cmath>

#include "core/GameState.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace cz::test {
namespace {

struct DueTest : ::testing::Test {
    DueTest() {
        Probe::registerOnce();
        world.addScene("S", R"({"objects": [{"name": "A", "position": [0, 0, 0], "components": [{"type": "Probe"}]}]})");
        world.load("S");
        a = world.find("A");
        probe = a->getComponent<Probe>();
    }
    double due() const { return world.engine->secondsUntilDue(); }
    TestWorld world;
    GameObject* a = nullptr;
    Probe* probe = nullptr;
};

TEST_F(DueTest, AStillScreenHasNothingDueUntilInputArrives) {
    world.frames(2);
    EXPECT_TRUE(std::isinf(due()));
    world.engine->queuePointer(PointerPhase::Down, {5, 5});
    EXPECT_EQ(due(), 0);
    world.frames(1);
    EXPECT_TRUE(std::isinf(due()));
    world.engine->queueKey(Key::Escape);
    EXPECT_EQ(due(), 0);
    world.frames(1);
    world.engine->queueWheel({5, 5}, 1);
    EXPECT_EQ(due(), 0);
}

TEST_F(DueTest, ARunningTweenIsDueEveryFrameUntilItsEnd) {
    world.engine->tweens().moveTo(a, {100, 0, 0}, 0.5f, Ease::Linear, 0.2f);
    EXPECT_EQ(due(), 0);  // its delay counts too
    world.seconds(0.6);
    EXPECT_EQ(due(), 0);
    world.seconds(0.2);
    EXPECT_EQ(a->localPosition.x, 100);
    EXPECT_TRUE(std::isinf(due()));
}

TEST_F(DueTest, ATimedWaitIsDueAtItsEndAndAFrameOfThatLengthEndsIt) {
    int step = 0;
    auto seq = [&]() -> Sequence {
        co_await wait(2);
        step = 1;
        co_await wait(0.25);
        step = 2;
    };
    probe->startSequence(seq());
    EXPECT_NEAR(due(), 2, 1e-5);
    world.frames(3, 0.5);
    EXPECT_NEAR(due(), 0.5, 1e-5);
    // A loop that slept exactly the due time runs one frame of that length: the wait is over.
    world.frames(1, due());
    EXPECT_EQ(step, 1);
    EXPECT_NEAR(due(), 0.25, 1e-5);
    world.frames(1, due());
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(std::isinf(due()));
}

TEST_F(DueTest, TheEarliestOfSeveralWaitsCountsAndNextFrameOrAConditionIsDueAtOnce) {
    bool ready = false;
    auto waitFor = [](double s) -> Sequence { co_await wait(s); };
    auto nextOne = []() -> Sequence { co_await nextFrame(); };
    auto whenReady = [&]() -> Sequence {
        auto isReady = [&] { return ready; };
        co_await until(isReady);
    };
    probe->startSequence(waitFor(3));
    probe->startSequence(waitFor(1));
    EXPECT_NEAR(due(), 1, 1e-5);
    probe->startSequence(nextOne());
    EXPECT_EQ(due(), 0);
    world.frames(1, 0.1);
    EXPECT_NEAR(due(), 0.9, 1e-5);
    probe->startSequence(whenReady());
    EXPECT_EQ(due(), 0);  // a condition is checked every frame
    ready = true;
    world.frames(1, 0.1);
    EXPECT_NEAR(due(), 0.8, 1e-5);
    a->setActive(false);  // its sequences end with it
    EXPECT_TRUE(std::isinf(due()));
}

TEST_F(DueTest, AnAnimatingComponentIsDueEveryFrameWhileItsObjectIsActive) {
    probe->animates = true;
    EXPECT_EQ(due(), 0);
    a->setActive(false);
    EXPECT_TRUE(std::isinf(due()));
    a->setActive(true);
    world.frames(1);
    EXPECT_EQ(due(), 0);
    probe->animates = false;
    EXPECT_TRUE(std::isinf(due()));
}

// The app's own screens: the fade and the tiles run frames, and then the screen is still.
TEST(DueAppTest, MainAndMenuAreStillOnceTheyAreShownAndFadesRunFrames) {
    TestWorld world;
    world.assets.put("Audios/pop.wav", silentWav(0.1));
    world.addAppScreens();
    world.load("Loading");
    EXPECT_EQ(world.engine->secondsUntilDue(), 0);  // fading out towards the main screen
    world.seconds(3);
    ASSERT_EQ(world.engine->sceneName(), "Main");
    EXPECT_TRUE(std::isinf(world.engine->secondsUntilDue()));
    GameState::Instance().setCurrentLevelSelected(1);
    world.engine->loadScene("Menu");
    EXPECT_EQ(world.engine->secondsUntilDue(), 0);  // fading in, tiles appearing
    world.seconds(3);
    EXPECT_TRUE(std::isinf(world.engine->secondsUntilDue()));
    GameState::resetForTests();
}

}  // namespace
}  // namespace cz::test
