// Timed sequences: first step at once, waits in frame time, nesting, and death with the owner.

#include <gtest/gtest.h>

#include "support/Probe.h"
#include "support/TestWorld.h"

namespace cz::test {
namespace {

// Runs coroutines on a Probe and advances the world by chosen numbers and lengths of frames to see
// exactly when each one resumes or ends. Steps are recorded in a list or a flag and compared after
// each advance. The coroutine lambdas are kept in named locals, because a running sequence reads
// its captures from the closure and the closure must outlive it.
const char* kOneProbe = R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})";

struct SequenceTest : ::testing::Test {
    SequenceTest() {
        Probe::registerOnce();
        world.addScene("S", kOneProbe);
        world.load("S");
        probe = world.find("A")->getComponent<Probe>();
    }
    TestWorld world;
    Probe* probe = nullptr;
    std::vector<std::string> steps;
};

TEST_F(SequenceTest, AStartedSequenceRunsItsFirstStepAtOnce) {
    auto seq = [this]() -> Sequence {
        steps.push_back("first");
        co_await nextFrame();
        steps.push_back("second");
    };
    // Runs the body up to its first co_await before returning, hence "first" without a frame.
    probe->startSequence(seq());
    EXPECT_EQ(steps, std::vector<std::string>{"first"});
    world.frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(probe->sequenceCount(), 0);
}

TEST_F(SequenceTest, WaitsAreMeasuredInFrameTime) {
    struct Case {
        double dt, wait;
        int frames;  // frames until the wait is over
    };
    // Thirty frames of 0.016666 make 0.49998, just short of 0.5, so the wait takes 31. With 0.25 a
    // wait of 0.3 ends in the second frame, at 0.5.
    for (Case c : {Case{0.1, 0.5, 5}, Case{0.016666, 0.5, 31}, Case{0.25, 0.3, 2}, Case{0.05, 0.1, 2}}) {
        bool done = false;
        auto seq = [&]() -> Sequence {
            co_await wait(c.wait);
            done = true;
        };
        probe->startSequence(seq());
        world.frames(c.frames - 1, c.dt);
        EXPECT_FALSE(done) << "dt " << c.dt << " wait " << c.wait;
        world.frames(1, c.dt);
        EXPECT_TRUE(done) << "dt " << c.dt << " wait " << c.wait;
    }
}

TEST_F(SequenceTest, UntilAndAwaitingAnotherSequence) {
    bool flag = false;
    auto inner = [this]() -> Sequence {
        steps.push_back("inner start");
        co_await wait(0.1);
        steps.push_back("inner end");
    };
    auto outer = [&]() -> Sequence {
        auto condition = [&] { return flag; };
        co_await until(condition);
        steps.push_back("flag");
        co_await inner();
        steps.push_back("outer end");
    };
    probe->startSequence(outer());
    world.frames(3, 0.05);
    EXPECT_TRUE(steps.empty());
    flag = true;
    // The condition holds, and the awaited inner sequence starts in the same frame.
    world.frames(1, 0.05);
    EXPECT_EQ(steps, (std::vector<std::string>{"flag", "inner start"}));
    // Two frames of 0.05 end the inner wait of 0.1, and outer goes on without losing a frame.
    world.frames(2, 0.05);
    EXPECT_EQ(steps, (std::vector<std::string>{"flag", "inner start", "inner end", "outer end"}));
}

TEST_F(SequenceTest, SequencesDieWithTheirComponent) {
    int ticks = 0;
    auto forever = [&]() -> Sequence {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    };
    // Hiding the object ends its sequences...
    probe->startSequence(forever());
    world.frames(2);
    EXPECT_EQ(ticks, 2);
    world.find("A")->setActive(false);
    world.frames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(probe->sequenceCount(), 0);
    // ...and so does destroying it.
    world.find("A")->setActive(true);
    // Showing the object again does not revive the old sequence, so a new one is started.
    probe->startSequence(forever());
    world.find("A")->destroy();
    world.frames(3);
    EXPECT_EQ(ticks, 3);  // the frame of the destroy still ran its step
    EXPECT_EQ(world.find("A"), nullptr);
    EXPECT_EQ(world.engine->scheduler().count(), 0);
}

TEST_F(SequenceTest, ASequenceThatHidesItsOwnObjectEndsAtItsNextWait) {
    auto selfHide = [&]() -> Sequence {
        co_await nextFrame();
        // The running step is not cut off: it records "after hide" and the sequence ends at the
        // co_await that follows.
        probe->gameObject()->setActive(false);
        steps.push_back("after hide");
        co_await nextFrame();
        steps.push_back("never");
    };
    probe->startSequence(selfHide());
    world.frames(3);
    EXPECT_EQ(steps, std::vector<std::string>{"after hide"});
}

}  // namespace
}  // namespace cz::test
