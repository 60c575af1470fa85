// The script driver: words, selectors, checks and the failing line's report.

#include <gtest/gtest.h>

#include "support/Probe.h"
#include "support/TestWorld.h"
#include "toolkit/Label.h"
#include "toolkit/ScriptDriver.h"

namespace cz::test {
namespace {

TEST(ScriptWords, QuotedTextIsOneWord) {
    EXPECT_EQ(splitScriptLine(R"(expect text  text:"NIVEL 2" "A \"b\" c")"),
              (std::vector<std::string>{"expect", "text", "text:NIVEL 2", "A \"b\" c"}));
    EXPECT_EQ(splitScriptLine("expect log \"\""), (std::vector<std::string>{"expect", "log", ""}));
}

struct ScriptTest : ::testing::Test {
    ScriptTest() {
        Probe::registerOnce();
        world.addScene("S", R"({"objects": [
          {"name": "Ctl", "components": [{"type": "Probe", "other": "Box/Caption"}]},
          {"name": "Box", "tag": "Level2", "position": [300, 300, 0],
           "components": [{"type": "Button", "click": "Ctl/Probe.bump"}],
           "children": [{"name": "Caption", "components": [{"type": "Label", "text": "NIVEL 2", "color": [10, 20, 30, 255]}]},
                        {"name": "Second"}]}]})");
        world.load("S");
    }
    int run(const std::string& script, double frameSeconds = TestWorld::kDt) {
        ScriptHost host;
        host.frameSeconds = frameSeconds;
        host.log = &world.log;
        host.browser = &world.browser;
        ScriptDriver driver(*world.engine, host);
        return driver.run(script, "t.txt");
    }
    TestWorld world;
};

TEST_F(ScriptTest, SelectorsFindObjectsEveryWay) {
    ScriptHost host;
    ScriptDriver d(*world.engine, host);
    GameObject* caption = world.find("Box/Caption");
    EXPECT_EQ(d.select("Box/Caption"), caption);
    EXPECT_EQ(d.select("Caption"), caption);  // by the end of its path
    EXPECT_EQ(d.select("tag:Level2"), world.find("Box"));
    EXPECT_EQ(d.select("text:NIVEL 2"), caption);
    EXPECT_EQ(d.select("@Probe.other"), caption);
    EXPECT_EQ(d.select("@Button"), world.find("Box"));
    EXPECT_EQ(d.select("@Button#1"), world.find("Box/Second"));
    EXPECT_EQ(d.select("@Probe.other#0"), nullptr);
    EXPECT_EQ(d.select("tag:Level2#0/"), caption);
    EXPECT_EQ(d.select("Nobody"), nullptr);
    EXPECT_EQ(d.select("Box#7"), nullptr);
}

TEST_F(ScriptTest, ChecksHoldOrNameTheLine) {
    EXPECT_EQ(run("# a comment\n\nexpect scene S\ntap text:\"NIVEL 2\"\nexpect text Caption \"NIVEL 2\"\n"
                  "expect color Caption 10 20 30 255\nexpect alpha Caption 1\nexpect children Box 2\n"
                  "expect position Box 300 300\nexpect active Box/Second true\nwait 0.5\n"),
              0);
    EXPECT_EQ(world.find("Ctl")->getComponent<Probe>()->value, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("expect scene S\nexpect text Caption \"NIVEL 3\"\nexpect scene Never\n"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("t.txt:2: expect text Caption \"NIVEL 3\""), std::string::npos) << err;
    EXPECT_NE(err.find("the label shows \"NIVEL 2\""), std::string::npos) << err;
}

TEST_F(ScriptTest, LogChecksCountFromTheLastMark) {
    Log::info("uno");
    EXPECT_EQ(run("expect log \"uno\"\nexpect log-count \"uno\" 1\nmark\nexpect no-log \"uno\"\n"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("mark\nexpect log \"uno\"\n"), 1);
    testing::internal::GetCapturedStderr();
}

TEST_F(ScriptTest, WaitCoversTheTimeWithTheFewestFrames) {
    const double before = world.engine->clock().time();
    EXPECT_EQ(run("wait 0.5\nframes 2\n"), 0);
    EXPECT_EQ(world.engine->clock().frameCount(), 33u);  // 31 frames cover 0.5 s at 0.016666
    EXPECT_NEAR(world.engine->clock().time() - before, 33 * 0.016666, 1e-9);
}

TEST_F(ScriptTest, WaitCountsFramesWithoutFloatRounding) {
    struct Case {
        const char* seconds;
        double frame;
        uint64_t frames;
    };
    for (const Case& c : {Case{"0.3", 0.01, 30}, Case{"0.3", 0.016666, 19}, Case{"0.305", 0.01, 31}, Case{"0", 0.01, 0}}) {
        const uint64_t before = world.engine->clock().frameCount();
        EXPECT_EQ(run(std::string("wait ") + c.seconds + "\n", c.frame), 0);
        EXPECT_EQ(world.engine->clock().frameCount() - before, c.frames) << c.seconds << " s at " << c.frame;
    }
}

}  // namespace
}  // namespace cz::test
