// The threading rules: the log takes lines from any thread, and (in debug builds) the engine and
// its devices stop a program that uses them off the main thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/VirtualAudio.h"
#include "support/TestWorld.h"

namespace cz::test {
namespace {

/// Keeps every line it is given (the recorder of the script driver keeps a bounded window).
struct EveryLineSink : LogSink {
    EveryLineSink() { Log::addSink(this); }
    ~EveryLineSink() override { Log::removeSink(this); }
    void write(LogLevel, const std::string& message) override { lines.push_back(message); }
    int count(const std::string& message) const { return int(std::count(lines.begin(), lines.end(), message)); }
    std::vector<std::string> lines;
};

TEST(LogThreads, LinesFromManyThreadsReachEverySinkWholeAndOneAtATime) {
    EveryLineSink first, second;
    constexpr int kThreads = 4, kLines = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Log::info("hilo " + std::to_string(t));
        });
    // Sinks come and go on the main thread while the others write.
    for (int i = 0; i < 200; ++i) {
        EveryLineSink passing;
        Log::info("principal");
    }
    for (std::thread& t : threads) t.join();
    for (const EveryLineSink* sink : {&first, &second}) {
        ASSERT_EQ(sink->lines.size(), size_t(kThreads * kLines + 200));
        for (int t = 0; t < kThreads; ++t) EXPECT_EQ(sink->count("hilo " + std::to_string(t)), kLines);
    }
}

#ifndef NDEBUG
// Each of these, called from another thread, is a programmer error that debug builds stop.
TEST(MainThreadDeathTest, TheEngineAndItsDevicesRefuseOtherThreads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestWorld world;
    world.addScene("One", R"({"objects": [{"name": "A"}]})");
    world.load("One");
    const auto offMain = [](auto call) { std::thread(call).join(); };
    const char* said = "called off the main thread";
    EXPECT_DEATH(offMain([&] { world.engine->frame(0.016); }), said);
    EXPECT_DEATH(offMain([&] { world.engine->queueKey(Key::Escape); }), said);
    EXPECT_DEATH(offMain([] { Engine::current(); }), said);
    EXPECT_DEATH(offMain([&] { world.engine->audio(); }), said);
    VirtualAudio audio;
    EXPECT_DEATH(offMain([&] { audio.createVoice(); }), said);
    world.engine->frame(0.016);  // and the main thread goes on
}
#endif

}  // namespace
}  // namespace cz::test
