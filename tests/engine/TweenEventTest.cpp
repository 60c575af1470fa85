// Tweens (start values, replacement, easing) and class-level events.

#include <gtest/gtest.h>

#include "engine/Event.h"
#include "support/TestWorld.h"

namespace cz::test {
namespace {

struct TweenTest : ::testing::Test {
    TweenTest() {
        world.addScene("S", R"({"objects": [{"name": "A", "position": [0, 0, 0]}]})");
        world.load("S");
        a = world.find("A");
    }
    TestWorld world;
    GameObject* a = nullptr;
    Tweens& tweens() { return world.engine->tweens(); }
};

TEST_F(TweenTest, ATweenEndsOnItsTargetAfterItsDuration) {
    tweens().moveTo(a, {100, 50, 0}, 0.5f, Ease::SineOut);
    world.frames(4, 0.1);
    EXPECT_GT(a->localPosition.x, 0);
    EXPECT_LT(a->localPosition.x, 100);
    world.frames(1, 0.1);
    EXPECT_EQ(a->localPosition, (Vec3{100, 50, 0}));
    EXPECT_EQ(tweens().count(a), 0);
}

TEST_F(TweenTest, TheStartValueIsTakenWhenTheDelayEnds) {
    tweens().moveLocalTo(a, {100, 0, 0}, 0.2f, Ease::Linear, 0.2f);
    world.frames(1, 0.1);
    a->localPosition = {50, 0, 0};  // moved during the delay
    world.frames(2, 0.1);             // delay over: starts from 50, halfway after 0.1 s
    EXPECT_NEAR(a->localPosition.x, 75, 0.01);
}

TEST_F(TweenTest, ANewTweenOfTheSamePropertyReplacesTheRunningOne) {
    tweens().scaleTo(a, {0.5f, 0.5f, 1}, 1, Ease::Linear);
    world.frames(2, 0.1);
    tweens().scaleTo(a, {2, 2, 1}, 0.2f, Ease::Linear);
    world.frames(2, 0.1);
    EXPECT_EQ(a->localScale, (Vec3{2, 2, 1}));
    world.frames(10, 0.1);
    EXPECT_EQ(a->localScale, (Vec3{2, 2, 1}));  // the first tween no longer runs
    // A delayed tween does not stop the running one until its delay ends.
    tweens().scaleTo(a, {1, 1, 1}, 0.1f, Ease::Linear);
    tweens().scaleTo(a, {3, 3, 1}, 0.1f, Ease::Linear, 0.3f);
    world.frames(2, 0.1);
    EXPECT_EQ(a->localScale, (Vec3{1, 1, 1}));
    world.frames(3, 0.1);
    EXPECT_EQ(a->localScale, (Vec3{3, 3, 1}));
}

/// Runs a piece of work once, in its next update (as a tap's handler runs inside a frame).
struct OnceInUpdate : Component {
    std::function<void()> once;
    void update() override {
        if (!once) return;
        auto work = std::move(once);
        once = nullptr;
        work();
    }
};

// "Set it, then tween it" on an object that is already moving, for each property: the value set
// is where the new tween starts, whether it is made between frames or inside one (a tap's
// handler), and the replaced tween writes nothing more.
TEST_F(TweenTest, AValueSetJustBeforeANewTweenIsWhereItStartsWhileAnotherRuns) {
    struct Case {
        const char* what;
        TweenProperty property;
    };
    const Case cases[] = {{"world position", TweenProperty::WorldPosition},
                          {"local position", TweenProperty::LocalPosition},
                          {"scale", TweenProperty::Scale}};
    const auto value = [&](TweenProperty p) { return p == TweenProperty::Scale ? a->localScale : a->localPosition; };
    const auto tweenTo = [&](TweenProperty p, Vec3 to) {
        if (p == TweenProperty::WorldPosition) tweens().moveTo(a, to, 1, Ease::Linear);
        if (p == TweenProperty::LocalPosition) tweens().moveLocalTo(a, to, 1, Ease::Linear);
        if (p == TweenProperty::Scale) tweens().scaleTo(a, to, 1, Ease::Linear);
    };
    const auto set = [&](TweenProperty p, Vec3 v) { (p == TweenProperty::Scale ? a->localScale : a->localPosition) = v; };
    auto* hands = a->addComponent<OnceInUpdate>();
    for (bool insideAFrame : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (insideAFrame ? ", inside a frame" : ", between frames"));
            tweens().clear();
            set(c.property, {0, 0, 0});
            tweenTo(c.property, {100, 0, 0});
            world.frames(5, 0.1);  // halfway
            const auto jumpAndSlide = [&] {
                set(c.property, {10, 0, 0});
                tweenTo(c.property, {0, 0, 0});
            };
            if (insideAFrame) hands->once = jumpAndSlide;  // in the next frame's updates, before the tweens step
            else jumpAndSlide();
            world.frames(1, 0.1);
            EXPECT_NEAR(value(c.property).x, insideAFrame ? 10 : 9, 0.01) << "the jump is kept";
            world.frames(4, 0.1);
            EXPECT_NEAR(value(c.property).x, insideAFrame ? 6 : 5, 0.01);
            world.frames(6, 0.1);
            EXPECT_EQ(value(c.property), (Vec3{0, 0, 0}));
            EXPECT_EQ(tweens().count(a), 0);
        }
    }
}

TEST(Easing, SineCurvesRunFromZeroToOne) {
    for (Ease e : {Ease::SineIn, Ease::SineOut, Ease::SineInOut, Ease::Linear}) {
        EXPECT_FLOAT_EQ(applyEase(e, 0), 0);
        EXPECT_NEAR(applyEase(e, 1), 1, 1e-6);
    }
    EXPECT_LT(applyEase(Ease::SineIn, 0.5f), 0.5f);   // slow start
    EXPECT_GT(applyEase(Ease::SineOut, 0.5f), 0.5f);  // fast start
}

TEST(ClockTest, SmoothedFrameTimeIsTheMeanOfRecentFrames) {
    Clock clock;
    EXPECT_FLOAT_EQ(clock.smoothedFrameTime(), 0);
    clock.advance(0.01);
    clock.advance(0.03);
    EXPECT_FLOAT_EQ(clock.frameTime(), 0.03f);
    EXPECT_FLOAT_EQ(clock.smoothedFrameTime(), 0.02f);
    for (int i = 0; i < 20; ++i) clock.advance(0.05);  // old frames fall out of the mean
    EXPECT_FLOAT_EQ(clock.smoothedFrameTime(), 0.05f);
    EXPECT_NEAR(clock.time(), 1.04, 1e-9);
    EXPECT_EQ(clock.frameCount(), 22u);
}

TEST(Events, RaiseInOrderAndSurviveChangesDuringARaise) {
    Event<int> event;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
    event.subscribe(&a, [&](int v) {
        calls.push_back("a" + std::to_string(v));
        event.unsubscribe(&b);                                     // removed during the raise: not called
        event.subscribe(&c, [&](int) { calls.push_back("c"); });  // added during the raise: next time
    });
    event.subscribe(&b, [&](int) { calls.push_back("b"); });
    event.raise(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a1"});
    event.unsubscribe(&a);
    calls.clear();
    event.raise(2);
    EXPECT_EQ(calls, std::vector<std::string>{"c"});
    EXPECT_EQ(event.size(), 1u);
    Event<> empty;
    empty.raise();  // no subscribers: nothing happens
}

struct Listener : Component {
    int sum = 0;
};

TEST(Events, AComponentDestroyedWithoutUnsubscribingIsNeverCalledAgain) {
    Event<int> event;
    auto keeper = std::make_unique<GameObject>("Keeper");
    auto doomed = std::make_unique<GameObject>("Doomed");
    auto* first = keeper->addComponent<Listener>();
    auto* last = doomed->addComponent<Listener>();
    int lastCalls = 0;
    // The first callback frees the second subscriber in the middle of the raise.
    event.subscribe(first, [&](int v) {
        first->sum += v;
        doomed.reset();
    });
    event.subscribe(last, [&, last](int v) {
        last->sum += v;  // a use after free if it ran
        ++lastCalls;
    });
    event.raise(1);
    EXPECT_EQ(lastCalls, 0);
    EXPECT_EQ(event.size(), 1u);
    event.raise(2);
    EXPECT_EQ(first->sum, 3);
    keeper.reset();  // destroyed without unsubscribing, between raises
    event.raise(4);
    EXPECT_EQ(event.size(), 0u);
}

}  // namespace
}  // namespace cz::test
