// The script driver: words, selectors, checks and the failing line's report.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "core/ButtonUIScript.h"
#include "engine/TypeRegistry.h"
#include "support/Probe.h"
#include "support/TestWorld.h"
#include "toolkit/Label.h"
#include "toolkit/ScriptDriver.h"

namespace cz::test {
namespace {

/// One described field of every kind, for expect field.
class EveryKind : public Component {
public:
    // The initial values below are part of the tests: the Unset object gives no values, so
    // EveryKindOfFieldReadsAsText expects them back as text (false, 0, an empty title, null
    // references, left). Color's own default is expected to read as opaque white.
    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string title;
    Color tint;
    Vec3 offset;
    GameObject* target = nullptr;
    Label* label = nullptr;
    Handler done;
    std::vector<std::string> keys;
    enum class Side { Left, Right } side = Side::Left;

    // The names given here serve both ways: the Fields scene sets values under them, and expect
    // field looks them up after the type name, so renaming one breaks the JSON and the expected
    // reports together.
    static void describe(Describer<EveryKind>& d) {
        d.field("flag", &EveryKind::flag);
        d.field("count", &EveryKind::count);
        d.field("ratio", &EveryKind::ratio);
        d.field("title", &EveryKind::title);
        d.field("tint", &EveryKind::tint);
        d.field("offset", &EveryKind::offset);
        d.field("target", &EveryKind::target);
        d.field("label", &EveryKind::label);
        d.field("done", &EveryKind::done);
        d.field("keys", &EveryKind::keys);
        // A choice ties each enum value to a word. The scene writes "right" and the check reads
        // "right" back, not a number.
        d.choice("side", &EveryKind::side, {{"left", Side::Left}, {"right", Side::Right}});
    }
};

/// Plays its clip when clicked, through the button feedback as the app's buttons do.
class Chime : public Component {
public:
    std::string clip;
    // The ButtonUIScript is taken from the same object and used without a null test, so an object
    // with a Chime must carry one too, as Pop and Click do. Its clip name has no extension:
    // "Audios/pop" stands for the asset put at "Audios/pop.wav".
    void ring(GameObject*) { gameObject()->getComponent<ButtonUIScript>()->playSound(clip); }
    static void describe(Describer<Chime>& d) {
        d.field("clip", &Chime::clip);
        // This is the name a button's click refers to, as in "Pop/Chime.ring".
        d.handler("ring", &Chime::ring);
    }
};

TEST(ScriptWords, QuotedTextIsOneWord) {
    // The two spaces before text: make no empty word. Quotes glued to a word are dropped but keep
    // its spaces together, and an escaped quote becomes a plain one.
    EXPECT_EQ(splitScriptLine(R"(expect text  text:"NIVEL 2" "A \"b\" c")"),
              (std::vector<std::string>{"expect", "text", "text:NIVEL 2", "A \"b\" c"}));
    // An empty pair of quotes still counts as a word. FieldCheckTest relies on this when it
    // expects an unset title or an empty list of keys.
    EXPECT_EQ(splitScriptLine("expect log \"\""), (std::vector<std::string>{"expect", "log", ""}));
    // The driver keeps a glued part as written, for the selector to read.
    EXPECT_EQ(splitScriptLine(R"(tap Panel/text:"a/b \"c\"" "d e")", true),
              (std::vector<std::string>{"tap", R"(Panel/text:"a/b \"c\"")", "d e"}));
}

// Loads a small scene that the selector tests depend on closely: where several objects match, the
// first in scene order is expected, so adding, moving or renaming an object here can change their
// answers.
struct ScriptTest : ::testing::Test {
    ScriptTest() {
        // The fixture is built anew for each test in the same process, so the registration must
        // bear being asked for again. It comes before the load because the scene names Probe as a
        // component type.
        Probe::registerOnce();
        // Three traps are built in. Hidden is inactive and holds a button and a "Cerrar" label
        // that also exist elsewhere. The text "a/b #1" contains both signs that selectors use, the
        // slash and the hash. Dos and its child Pic both carry the tag Row.
        world.addScene("S", R"({"objects": [
          {"name": "Ctl", "components": [{"type": "Probe", "other": "Box/Caption"}]},
          {"name": "Box", "tag": "Level2", "position": [300, 300, 0],
           "components": [{"type": "Button", "click": "Ctl/Probe.bump"}],
           "children": [{"name": "Caption", "components": [{"type": "Label", "text": "NIVEL 2", "color": [10, 20, 30, 255]}]},
                        {"name": "Second"}]},
          {"name": "Hidden", "active": false, "components": [{"type": "Button", "click": "List/Dos/Probe.slowBump"}],
           "children": [{"name": "Close", "components": [{"type": "Label", "text": "Cerrar"}]}]},
          {"name": "List", "children": [
            {"name": "Uno", "tag": "Row", "components": [{"type": "Probe", "other": "List/Uno/Pic"}],
             "children": [{"name": "Pic"}, {"name": "Close", "components": [{"type": "Label", "text": "Cerrar"}]}]},
            {"name": "Dos", "tag": "Row", "components": [{"type": "Probe", "other": "List/Dos/Pic"}],
             "children": [{"name": "Pic", "tag": "Row"},
                          {"name": "Close", "components": [{"type": "Label", "text": "a/b #1"},
                                                           {"type": "Button", "click": "List/Dos/Probe.slowBump"}]}]}]}]})");
        world.load("S");
    }
    // Each call makes a new host and driver, while the world, its objects and its log live on from
    // one call to the next. The result is 0 when the script's lines all hold and 1 when one fails.
    // The name "t.txt" appears in the report in front of the line's number.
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
    // A field after the type follows the reference: Ctl holds the first Probe, and the answer is
    // the object its other field points to, not Ctl itself.
    EXPECT_EQ(d.select("@Probe.other"), caption);
    EXPECT_EQ(d.select("@Button"), world.find("Box"));
    // The number after # is a child's index counted from 0, so Box#1 would be Second and Box#0
    // Caption. Caption has no children, hence the null below, and an index past the last child, as
    // in Box#7, also gives null.
    EXPECT_EQ(d.select("@Button#1"), world.find("Box/Second"));
    EXPECT_EQ(d.select("@Probe.other#0"), nullptr);
    // A slash at the end changes nothing: this is still child 0 of Box.
    EXPECT_EQ(d.select("tag:Level2#0/"), caption);
    EXPECT_EQ(d.select("Nobody"), nullptr);
    EXPECT_EQ(d.select("Box#7"), nullptr);
}

TEST_F(ScriptTest, SelectorsComposeInsideWhatWasFound) {
    ScriptHost host;
    ScriptDriver d(*world.engine, host);
    struct Case {
        const char* selector;
        const char* path;  // null: nothing matches
    };
    // Some rows turn on a detail of the scene. List#1/tag:Row gives Dos rather than its child Pic,
    // because the search includes its starting object and meets that first. tag:Row/#1 has a
    // segment that is only an index: it takes Uno, then Uno's child 1, Close. Quotes keep the
    // slash and hash of "a/b #1" as text, while a #0 after the closing quote is read as an index
    // and finds no child.
    const Case cases[] = {
        // The forms on their own, as before.
        {"List/Dos/Pic", "List/Dos/Pic"},
        {"Dos/Pic", "List/Dos/Pic"},
        {"Pic", "List/Uno/Pic"},
        {"Close", "Hidden/Close"},  // a path does not care about activity
        {"tag:Row", "List/Uno"},
        {"text:Cerrar", "List/Uno/Close"},  // the hidden label is skipped
        {R"(text:"a/b #1")", "List/Dos/Close"},
        {"@Probe", "Ctl"},
        {"List#1/Pic", "List/Dos/Pic"},
        {"List#1#0", "List/Dos/Pic"},
        {"click:bump", "Box"},
        {"click:slowBump", "List/Dos/Close"},  // the hidden button is skipped
        {"click:nobody", nullptr},
        // Composed: each segment searches inside what was found, that object included.
        {"List#1/tag:Row", "List/Dos"},
        {"List#1/Pic/tag:Row", "List/Dos/Pic"},
        {"List#1/@Probe.other", "List/Dos/Pic"},
        {"List/@Probe.other", "List/Uno/Pic"},
        {"List/@Probe", "List/Uno"},
        {R"(List/text:"Cerrar")", "List/Uno/Close"},
        {R"(Dos/text:"a/b #1")", "List/Dos/Close"},
        {"Dos/text:Cerrar", nullptr},  // there is one, but not inside
        {"Hidden/text:Cerrar", nullptr},
        {"Hidden/click:slowBump", nullptr},
        {"List/click:slowBump", "List/Dos/Close"},
        {"tag:Row/#1", "List/Uno/Close"},
        {"tag:Row/Close", "List/Uno/Close"},
        {"tag:Level2/Close", nullptr},  // a path below, not the end of a path
        {"@Probe.other/Nothing", nullptr},
        {R"(text:"a/b #1"#0)", nullptr},
        {R"(text:"Cerrar)", nullptr},  // an open quote
    };
    for (const Case& c : cases) {
        GameObject* want = c.path ? world.find(c.path) : nullptr;
        // A mistyped path in the table would give null, and a selector that finds nothing would
        // then pass. This stops the test instead.
        ASSERT_TRUE(!c.path || want) << c.path;
        EXPECT_EQ(d.select(c.selector), want) << c.selector;
    }
}

TEST_F(ScriptTest, ScriptSelectorsKeepTheirQuotedText) {
    // Both selectors lead to the same object, List/Dos/Close, once by its label and once by its
    // button's handler. The first needs its quotes to survive the splitting of the line. A value
    // of 2 on the Probe needs both taps to land.
    EXPECT_EQ(run("tap List/text:\"a/b #1\"\nwait 0.5\ntap click:slowBump\nwait 0.5\n"), 0);
    EXPECT_EQ(world.find("List/Dos")->getComponent<Probe>()->value, 2);
}

struct FieldCheckTest : ScriptTest {
    FieldCheckTest() {
        // Registered types outlive a single test, so the type is added only when an earlier test
        // has not done so.
        if (!TypeRegistry::find("EveryKind")) TypeRegistry::add<EveryKind>("EveryKind");
        // Set gives each field a value other than its default, so a field that was not read from
        // the scene would show. Its Probe and Label are there to be pointed at by done and label,
        // and Unset leaves all the fields alone.
        world.addScene("Fields", R"({"objects": [
          {"name": "Set", "components": [
             {"type": "Probe"}, {"type": "Label", "text": "L"},
             {"type": "EveryKind", "flag": true, "count": -3, "ratio": 0.33333, "title": "Hola, mundo",
              "tint": [255, 128, 0, 64], "offset": [1.5, -0.0004, 1000], "target": "Set/Child", "label": "Set",
              "done": "Set/Probe.bump", "keys": ["uno", "dos"], "side": "right"}],
           "children": [{"name": "Child"}]},
          {"name": "Unset", "components": [{"type": "EveryKind"}]}]})");
        world.engine->loadScene("Fields");
    }
    // The quotes around the value keep spaces together and let an empty value through as a word.
    // The value is not escaped, so it must not contain a quote itself.
    int check(const std::string& object, const std::string& field, const std::string& value) {
        return run("expect field " + object + " EveryKind." + field + " \"" + value + "\"\n");
    }
};

TEST_F(FieldCheckTest, EveryKindOfFieldReadsAsText) {
    struct Case {
        const char *field, *set, *unset;
    };
    // Numbers are shown with at most three decimals and no trailing zeros: 0.33333 reads 0.333,
    // 1000 stays 1000, and -0.0004 rounds to 0 and loses its sign. Colours read as four numbers
    // from 0 to 255, and a component reference as the path of its object.
    const Case cases[] = {
        {"flag", "true", "false"},
        {"count", "-3", "0"},
        {"ratio", "0.333", "0"},
        {"title", "Hola, mundo", ""},
        {"tint", "255,128,0,64", "255,255,255,255"},
        {"offset", "1.5,0,1000", "0,0,0"},  // never -0
        {"target", "Set/Child", "null"},
        {"label", "Set", "null"},
        {"done", "Set/Probe.bump", "null"},
        {"keys", "uno,dos", ""},
        {"side", "right", "left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check("Set", c.field, c.set), 0) << c.field << " = " << c.set;
        EXPECT_EQ(check("Unset", c.field, c.unset), 0) << c.field << " = " << c.unset;
    }
}

TEST_F(FieldCheckTest, AFailureSaysWhatTheFieldHolds) {
    struct Case {
        const char *line, *problem;
    };
    // The first two rows hold a wrong value, and the second shows that the whole text is compared,
    // not its beginning. The others fail before any value is compared: the component is absent,
    // the field is unknown, or the type is left out.
    const Case cases[] = {
        {"expect field Set EveryKind.count 3", "failed: EveryKind.count holds \"-3\""},
        {"expect field Set EveryKind.title Hola", "failed: EveryKind.title holds \"Hola, mundo\""},
        {"expect field Set/Child EveryKind.count -3", "failed: the object has no EveryKind"},
        {"expect field Set EveryKind.nothing 0", "failed: EveryKind has no field nothing"},
        {"expect field Set count -3", "failed: field needs Type.field"},
    };
    for (const Case& c : cases) {
        // The report goes to standard error. gtest allows one capture at a time, so each must be
        // collected before the next case begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(std::string(c.line) + "\n"), 1) << c.line;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    }
}

struct PlayedSoundTest : ScriptTest {
    PlayedSoundTest() {
        if (!TypeRegistry::find("Chime")) TypeRegistry::add<Chime>("Chime");
        // The clips are silent waves stored with their extension, which the scene's clip names
        // leave out.
        world.assets.put("Audios/pop.wav", silentWav(0.1));
        world.assets.put("Audios/Click2.wav", silentWav(0.05));
        world.addScene("Sounds", R"({"objects": [
          {"name": "Pop", "position": [100, 100, 0], "components": [
             {"type": "Button", "click": "Pop/Chime.ring"}, {"type": "ButtonUIScript"}, {"type": "Chime", "clip": "Audios/pop"}]},
          {"name": "Click", "position": [300, 100, 0], "components": [
             {"type": "Button", "click": "Click/Chime.ring"}, {"type": "ButtonUIScript"}, {"type": "Chime", "clip": "Audios/Click2"}]}]})");
        world.engine->loadScene("Sounds");
    }
    // Hides the run of ScriptTest. This host is given the record of sounds but no log and no
    // browser, so checks that need those do not belong in this fixture's scripts.
    int run(const std::string& script) {
        ScriptHost host;
        host.frameSeconds = TestWorld::kDt;
        host.sounds = &world.sounds;
        ScriptDriver driver(*world.engine, host);
        return driver.run(script, "t.txt");
    }
};

TEST_F(PlayedSoundTest, CountsTheClipsStartedSinceTheLastMark) {
    // Without a number the check asks only that the clip was started: it holds here after two
    // starts. The count goes back to 0 at the mark and reaches 1 with the next tap.
    EXPECT_EQ(run("tap Pop\ntap Pop\ntap Click\n"
                  "expect played-sound \"Audios/pop\"\nexpect played-sound \"Audios/pop\" 2\n"
                  "expect played-sound \"Audios/Click2\" 1\n"
                  "mark\nexpect played-sound \"Audios/pop\" 0\ntap Pop\nexpect played-sound \"Audios/pop\" 1\n"),
              0);
    // The three clips from before the mark are still in the record, so a mark only moves the point
    // from which sounds are counted.
    EXPECT_EQ(world.sounds.played, (std::vector<std::string>{"Audios/pop", "Audios/pop", "Audios/Click2", "Audios/pop"}));
    EXPECT_EQ(world.audio.playCount(), 4);  // every call reaches the device
}

TEST_F(PlayedSoundTest, ALongRunKeepsABoundedRecordAndItsCountsStayRight) {
    // As a long monkey run would leave it: far more clips than are kept as they came.
    for (int i = 0; i < 30000; ++i) world.sounds.played.push_back(i % 3 ? "Audios/pop" : "Audios/Click2");
    // Two out of three values of i give pop, hence 20000 against 10000. The mark must also leave
    // behind what was folded into counts, or the last two checks would see the old totals.
    EXPECT_EQ(run("frames 1\nexpect played-sound \"Audios/pop\" 20000\nexpect played-sound \"Audios/Click2\" 10000\n"
                  "mark\ntap Pop\nexpect played-sound \"Audios/pop\" 1\nexpect played-sound \"Audios/Click2\" 0\n"),
              0);
    // Over 30000 clips were recorded, so with at most 1100 entries left the right counts above
    // cannot have come from the list alone.
    EXPECT_LE(world.sounds.played.size(), 1100u);
}

TEST_F(PlayedSoundTest, AFailureSaysWhatWasStarted) {
    struct Case {
        const char *script, *problem;
    };
    const Case cases[] = {
        {"tap Pop\ntap Pop\nexpect played-sound \"Audios/pop\" 1\n", "it was started 2 times since the last mark"},
        {"tap Pop\nmark\nexpect played-sound \"Audios/pop\"\n", "no sound was started since the last mark"},
        {"tap Click\nexpect played-sound \"Audios/pop\"\n", "started instead: Audios/Click2"},
        {"expect played-sound \"Audios/pop\" many\n", "played-sound needs"},
    };
    for (const Case& c : cases) {
        // The world is shared by the cases, so clips from the previous one are removed before they
        // can reach this one's counts or its "started instead" list.
        world.sounds.played.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(c.script), 1) << c.script;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    }
}

TEST_F(ScriptTest, ChecksHoldOrNameTheLine) {
    // Comment and blank lines are skipped. The colour is given in numbers up to 255 but alpha as a
    // fraction, so 255 in the scene is 1 here.
    EXPECT_EQ(run("# a comment\n\nexpect scene S\ntap text:\"NIVEL 2\"\nexpect text Caption \"NIVEL 2\"\n"
                  "expect color Caption 10 20 30 255\nexpect alpha Caption 1\nexpect children Box 2\n"
                  "expect position Box 300 300\nexpect active Box/Second true\nwait 0.5\n"),
              0);
    // Caption has no button of its own: the tap on it reached the one on its parent Box, whose
    // click bumps this Probe.
    EXPECT_EQ(world.find("Ctl")->getComponent<Probe>()->value, 1);
    testing::internal::CaptureStderr();
    // Two of these three lines are false, yet the result is 1: it tells that the script failed and
    // is not a tally of false lines.
    EXPECT_EQ(run("expect scene S\nexpect text Caption \"NIVEL 3\"\nexpect scene Never\n"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // Script lines are numbered from 1, and the report repeats the failing one as written, quotes
    // included.
    EXPECT_NE(err.find("t.txt:2: expect text Caption \"NIVEL 3\""), std::string::npos) << err;
    EXPECT_NE(err.find("the label shows \"NIVEL 2\""), std::string::npos) << err;
    EXPECT_EQ(run("expect text-starts Caption \"NIVEL\"\nexpect text-starts Caption \"NIVEL 2\"\n"), 0);
    testing::internal::CaptureStderr();
    // Only the beginning counts: "IVEL" is inside the label's text but does not start it.
    EXPECT_EQ(run("expect text-starts Caption \"IVEL\"\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the label starts \"NIVEL 2\""), std::string::npos);
}

TEST_F(ScriptTest, LogChecksCountFromTheLastMark) {
    Log::info("uno");
    // The line was logged before the script began and is still found, because no mark has been
    // made yet.
    EXPECT_EQ(run("expect log \"uno\"\nexpect log-count \"uno\" 1\nmark\nexpect no-log \"uno\"\n"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("mark\nexpect log \"uno\"\n"), 1);
    // Ends the capture and keeps the expected report out of the test's output. Its text is not
    // checked here.
    testing::internal::GetCapturedStderr();
}

TEST_F(ScriptTest, LogStartsMatchesTheBeginningOfALineSinceTheMark) {
    Log::info("Descarga terminada: a.mp4");
    EXPECT_EQ(run("expect log-starts \"Descarga ter\"\nexpect log-starts \"Descarga terminada: a.mp4\"\n"), 0);
    // The order matters: the script with a mark comes last, because the mark drops the logged
    // line. The first two must fail on their text, one from the middle of the line and one with a
    // space too many, while the line is still there.
    for (const char* script : {"expect log-starts \"terminada\"\n", "expect log-starts \"Descarga terminada: a.mp4 \"\n",
                               "mark\nexpect log-starts \"Descarga\"\n"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(script), 1) << script;
        testing::internal::GetCapturedStderr();
    }
}

TEST_F(ScriptTest, TheObjectTreeCutsLongLabelsBetweenCharacters) {
    struct Case {
        std::string text, shown;
    };
    const std::string thirtyNine(39, 'a');
    // The limit is 40 characters, not bytes: 39 letters and one "ú" make 41 bytes, and with "€"
    // 42. Cutting at byte 40 would split either one. The last row shows a line feed turned into a
    // space.
    const Case cases[] = {
        {thirtyNine + "úes", thirtyNine + "ú"},  // the 40th character takes two bytes
        {thirtyNine + "€€", thirtyNine + "€"},   // three
        {"Jesús\nnos quiere", "Jesús nos quiere"},
    };
    ScriptHost host;
    ScriptDriver d(*world.engine, host);
    for (const Case& c : cases) {
        world.find("Box/Caption")->getComponent<Label>()->setText(c.text);
        // The search includes the closing quote and the word after it, so a label cut too late
        // would not match either.
        EXPECT_NE(d.dumpTree().find("Label=\"" + c.shown + "\" bounds"), std::string::npos) << d.dumpTree();
    }
}

TEST_F(ScriptTest, ALongRunKeepsABoundedLogAndItsChecksStayRight) {
    // Three times the kept lines: the earliest ones are folded into counts, and still found.
    Log::info("el primero");
    // Odd i log "par" and even i log "impar " with their last digit, which can only be 0, 2, 4, 6
    // or 8. So "impar 8" exists and "impar 1" does not, and the few different texts can all be
    // counted.
    for (size_t i = 0; i < 3 * RecordingLogSink::kKeptLines; ++i) Log::info(i % 2 ? "par" : "impar " + std::to_string(i % 10));
    Log::info("el último");
    // The record may run a tenth over the kept number, so it need not be trimmed at each new line.
    EXPECT_LE(world.log.lines.size(), RecordingLogSink::kKeptLines * 11 / 10);
    // Half of the lines, rounded down, which is exactly how many odd values of i there are.
    const std::string n = std::to_string(3 * RecordingLogSink::kKeptLines / 2);
    EXPECT_EQ(run("expect log \"el primero\"\nexpect log-count \"par\" " + n +
                  "\nexpect log-starts \"impar 8\"\n"
                  "expect log \"el último\"\nexpect no-log \"impar 1\"\nmark\nexpect no-log \"el primero\"\n"
                  "expect no-log \"par\"\n"),
              0);
    EXPECT_TRUE(world.log.lines.empty()) << "a mark forgets what came before it";

    // Too many different lines to count them all: a check that cannot tell says so.
    for (size_t i = 0; i < RecordingLogSink::kCountedTexts + 2 * RecordingLogSink::kKeptLines; ++i)
        Log::info("línea " + std::to_string(i));
    EXPECT_EQ(run("expect log \"línea 0\"\nexpect log-starts \"línea 1\"\n"), 0);
    testing::internal::CaptureStderr();
    // "nunca" was not logged, but with too many different texts to count, its absence cannot be
    // proved. The check fails rather than pass on a guess, while the positive checks above can
    // still be met by a line that was found.
    EXPECT_EQ(run("expect no-log \"nunca\"\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("too many to count: a mark nearer the check tells"), std::string::npos);
}

TEST_F(ScriptTest, WaitCoversTheTimeWithTheFewestFrames) {
    const double before = world.engine->clock().time();
    EXPECT_EQ(run("wait 0.5\nframes 2\n"), 0);
    // This is the total count and not a difference, so it also needs that loading the scene ran no
    // frame. 30 frames would cover only 0.49998 s, and the two from the second line make 33.
    EXPECT_EQ(world.engine->clock().frameCount(), 33u);  // 31 frames cover 0.5 s at 0.016666
    EXPECT_NEAR(world.engine->clock().time() - before, 33 * 0.016666, 1e-9);
}

TEST_F(ScriptTest, WaitCountsFramesWithoutFloatRounding) {
    struct Case {
        const char* seconds;
        double frame;
        uint64_t frames;
    };
    // As a float, 0.3 is slightly more than 0.3, and rounding its quotient by 0.01 up would give
    // 31 frames instead of 30. At 0.016666, 18 frames reach 0.299988 s, so a 19th is needed. 0.305
    // takes 30.5 frames, rounded up to 31.
    for (const Case& c : {Case{"0.3", 0.01, 30}, Case{"0.3", 0.016666, 19}, Case{"0.305", 0.01, 31}, Case{"0", 0.01, 0}}) {
        const uint64_t before = world.engine->clock().frameCount();
        EXPECT_EQ(run(std::string("wait ") + c.seconds + "\n", c.frame), 0);
        EXPECT_EQ(world.engine->clock().frameCount() - before, c.frames) << c.seconds << " s at " << c.frame;
    }
}

TEST_F(ScriptTest, SleepRunsAsManyFramesAsWait) {
    // Both times are whole numbers of 0.01 s frames, 3 and 5, where a tiny rounding error would
    // show as one frame more. The first pass runs wait and the second sleep, each counted from
    // where the clock stood.
    for (const char* seconds : {"0.03", "0.05"}) {
        uint64_t frames[2];
        for (int i = 0; i < 2; ++i) {
            const uint64_t before = world.engine->clock().frameCount();
            EXPECT_EQ(run(std::string(i ? "sleep " : "wait ") + seconds + "\n", 0.01), 0);
            frames[i] = world.engine->clock().frameCount() - before;
        }
        EXPECT_EQ(frames[1], frames[0]) << seconds;
    }
}

// The lit-log: a line for each label whose highlight changed, at the frame that shows it, and
// none while it stays; a stall holds the app still on the wall clock and runs no frame.
TEST_F(ScriptTest, TheLitLogNamesEachChangedHighlightOnceAndAStallRunsNoFrame) {
    const std::string path = ::testing::TempDir() + "lit-log.tsv";
    // Reads the file afresh at each call. A line is the time in seconds, a tab, then the object's
    // path, another tab and the lit text. One that does not begin with a number makes stod throw,
    // which fails the test.
    const auto logged = [&] {
        std::vector<std::pair<double, std::string>> lines;  // seconds, the rest
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) {
            const size_t tab = l.find('\t');
            lines.emplace_back(std::stod(l.substr(0, tab)), l.substr(tab + 1));
        }
        return lines;
    };
    auto* caption = world.engine->find("Box/Caption")->getComponent<Label>();
    // The range runs from 0 up to but not including 5, which is "NIVEL". It is set before the log
    // is opened and must still be written, since the first logged frame shows it.
    caption->setHighlight(0, 5);
    const uint64_t before = world.engine->clock().frameCount();
    // The stall is measured on the steady clock, which changes to the system time do not move.
    const auto wall = std::chrono::steady_clock::now();
    EXPECT_EQ(run("lit-log " + path + "\nframes 3\nstall 0.05\n"), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - wall, std::chrono::milliseconds(50));
    EXPECT_EQ(world.engine->clock().frameCount() - before, 3u) << "the stall ran no frame";
    auto lines = logged();
    ASSERT_EQ(lines.size(), 1u) << "once, not at every frame that still shows it";
    EXPECT_EQ(lines[0].second, "Box/Caption\tNIVEL");
    const double first = lines[0].first;

    // The new range is the last two characters, so the logged text keeps its leading space.
    caption->setHighlight(5, 7);
    EXPECT_EQ(run("frames 1\n"), 0);  // with no lit-log nothing is written
    EXPECT_EQ(logged().size(), 1u);
    EXPECT_EQ(run("lit-log " + path + "\nframes 1\n"), 0);
    lines = logged();
    // Opening the log again at the same path replaces the old file: one line is left, not two. The
    // highlight was already shown by the frame before, and it is written all the same.
    ASSERT_EQ(lines.size(), 1u) << "a new log starts from nothing lit";
    EXPECT_EQ(lines[0].second, "Box/Caption\t 2");
    // The times come from a clock that runs on between scripts, so a new log does not start again
    // from zero.
    EXPECT_GT(lines[0].first, first);
    EXPECT_EQ(run("lit-log /no-such-folder/lit.tsv\n"), 1) << "a log that cannot be written fails its line";
}

}  // namespace
}  // namespace cz::test
