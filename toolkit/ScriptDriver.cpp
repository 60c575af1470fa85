/*
 * Runs a text script against the engine, one line at a time, and reports the first line that
 * fails. ScriptDriver::run splits a line into words and hands them to runLine, which queues input
 * and advances frames, or passes a check on to expect. Both answer with an empty string for
 * success and a message otherwise; malformed also raises a flag that makes run treat the message
 * as a mistake in the script. The recorders' lists are read through RecordWindow, which remembers
 * where the last mark was and is folded after each command to keep the lists short.
 */
#include "ScriptDriver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/AudioRecorder.h"
#include "engine/BrowserRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MoviePlayer.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Button.h"
#include "toolkit/FieldText.h"
#include "toolkit/Label.h"
#include "toolkit/Monkey.h"
#include "toolkit/Selector.h"
#include "toolkit/Sprite.h"
#include "toolkit/TextLayout.h"

namespace cz {

// Walks the line once with three flags. With keepGluedQuotes, text:"A B" stays as written, quotes
// included, while a word that starts with a quote, "A B", becomes A B without them. A quote left
// open runs to the end of the line.
std::vector<std::string> splitScriptLine(const std::string& line, bool keepGluedQuotes) {
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false, any = false, verbatim = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            // A verbatim part keeps its quotes and escapes for the selector to read.
            if (c == '\\' && i + 1 < line.size()) {
                if (verbatim) current += c;
                current += line[++i];
            } else if (c == '"') {
                if (verbatim) current += c;
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            inQuotes = true;
            verbatim = keepGluedQuotes && !current.empty();
            if (verbatim) current += c;
            // Set by the quote itself, so that "" yields an empty word; expect highlighted uses
            // one to ask for no highlight.
            any = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (any) words.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) words.push_back(current);
    return words;
}

namespace {

bool parseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        // Text left over after the number makes it invalid: stof reads 3 from "3x" and stops after
        // one character of two.
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

/// Durations stay in double: 0.3 as a float is a little more than 0.3, one frame too many.
/// Times and counts a script may ask for: a day of game time, ten million frames.
constexpr double kLongestSeconds = 86400;
// Fits in a 32-bit int, so a count that passed parseCount converts to int without overflow.
constexpr double kMostFrames = 1e7;

/// A finite number from 0 to `most`, written whole (nothing after it); `whole`: no fraction.
bool parseNumber(const std::string& s, double most, bool whole, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // stod accepts "inf" and "nan" as numbers, hence the isfinite test. With `whole`, 3 and
        // 3.0 pass and 2.5 does not.
        return used == s.size() && std::isfinite(out) && out >= 0 && out <= most && (!whole || out == std::floor(out));
    } catch (const std::exception&) {
        return false;
    }
}
bool parseSeconds(const std::string& s, double& out) { return parseNumber(s, kLongestSeconds, false, out); }
bool parseCount(const std::string& s, double& out) { return parseNumber(s, kMostFrames, true, out); }

/// The colour of the object's label or sprite.
const Color* colorOf(GameObject* o) {
    // The label is asked first, so on an object with both, its colour is the one checked. The
    // pointer leads into the component and lasts no longer than it does.
    if (auto* l = o->getComponent<Label>()) return &l->color;
    if (auto* s = o->getComponent<SpriteBase>()) return &s->color;
    return nullptr;
}

/// "" when a component of the type on the object holds `want` in that field (as text), else
/// what the field holds.
std::string checkField(const GameObject& o, const std::string& typeAndField, const std::string& want) {
    // The first dot splits the word, so anything after it, further dots included, belongs to the
    // field name.
    const auto dot = typeAndField.find('.');
    if (dot == std::string::npos) return "field needs Type.field, not " + typeAndField;
    const std::string type = typeAndField.substr(0, dot), name = typeAndField.substr(dot + 1);
    std::string held;
    for (auto& c : o.components()) {
        const TypeInfo* t = c->typeInfo();
        if (!t || t->name != type) continue;
        const FieldInfo* f = t->field(name);
        if (!f) return type + " has no field " + name;
        const std::string text = fieldText(*f, *c);
        if (text == want) return "";
        // Each mismatch is kept in quotes, as in "1" and "2", because a later component of the
        // same type may still match. The quotes also keep `held` from being empty once a component
        // was read, so empty below means that no component has this type.
        held += (held.empty() ? "\"" : " and \"") + text + "\"";
    }
    if (held.empty()) return "the object has no " + type;
    return typeAndField + " holds " + held;
}

}  // namespace

GameObject* ScriptDriver::select(const std::string& selector) const { return selectObject(engine_.sceneRoot(), selector); }

std::string ScriptDriver::dumpTree() const {
    std::ostringstream out;
    // A std::function rather than a plain lambda, because it has to call itself for the children.
    std::function<void(GameObject*, int)> dump = [&](GameObject* o, int depth) {
        out << std::string(size_t(depth) * 2, ' ') << (o->name.empty() ? "(screen)" : o->name);
        if (!o->tag.empty()) out << " tag=" << o->tag;
        if (!o->activeSelf()) out << " [hidden]";
        const Vec3 p = o->worldPosition();
        out << " @(" << numberText(p.x) << ", " << numberText(p.y) << ")";
        for (auto& c : o->components()) {
            out << " " << (c->typeInfo() ? c->typeInfo()->name : "?");
            if (auto* l = dynamic_cast<Label*>(c.get())) {
                const Rect b = l->estimatedBounds();
                std::string shown = utf8Prefix(l->text, 40);  // whole characters: "Jesús", never "Jes\xc3"
                // A line break inside a label would split its entry, and the dump gives one line
                // to an object.
                for (char& ch : shown)
                    if (ch == '\n') ch = ' ';
                out << "=\"" << shown << "\" bounds(" << numberText(b.x) << ", " << numberText(b.y) << ", " << numberText(b.w)
                    << " x " << numberText(b.h) << ")";
            }
            if (auto* s = dynamic_cast<SpriteBase*>(c.get())) out << "=" << s->spriteName;
        }
        out << "\n";
        for (auto& c : o->children()) dump(c.get(), depth + 1);
    };
    if (engine_.sceneRoot()) dump(engine_.sceneRoot(), 0);
    return out.str();
}

// Hands the text back unchanged so that a caller can return it directly. The flag is what makes
// run end with 2 instead of 1.
std::string ScriptDriver::malformed(const std::string& what) {
    malformed_ = true;
    return what;
}

int ScriptDriver::framesFor(double seconds) const {
    if (seconds <= 0) return 0;
    // Caps the count before the conversion to int, which a very small frame time could otherwise
    // overflow. A whole day at 60 frames a second is 5184000 frames, below the cap.
    if (seconds / host_.frameSeconds > kMostFrames) return int(kMostFrames);
    // The tolerance absorbs the decimal representation: 0.3 / 0.01 is 29.999999999999996.
    return int(std::ceil(seconds / host_.frameSeconds - 1e-6));
}

// Asks for a stop before each frame, so a long wait ends within a frame of the request. The
// commands that queue input call this afterwards to let the engine run with it.
void ScriptDriver::advance(int frames) {
    for (int i = 0; i < frames && !stopped(); ++i) {
        engine_.frame(host_.frameSeconds);
        logHighlights();
    }
}

ScriptDriver::~ScriptDriver() {
    if (litLog_) std::fclose(litLog_);
}

void ScriptDriver::logHighlights() {
    if (!litLog_ || !engine_.sceneRoot()) return;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    forEachInTree(engine_.sceneRoot(), [&](GameObject* o) {
        const auto* label = o->getComponent<Label>();
        if (!label) return;
        // A hidden label counts as showing no highlight, so hiding a lit one writes a line with an
        // empty last column.
        std::string shown = o->activeInHierarchy() ? label->highlightedText() : "";
        // The first visit creates an empty entry, so a label that has not been lit yet writes
        // nothing.
        std::string& before = lit_[o];
        if (shown == before) return;
        // Stored before tabs and line breaks are replaced, since the next frame compares the raw
        // text. The replacement keeps the log at three columns and one line for a change.
        before = shown;
        for (char& c : shown)
            if (c == '\t' || c == '\n') c = ' ';
        std::fprintf(litLog_, "%.6f\t%s\t%s\n", now, o->path().c_str(), shown.c_str());
    });
    std::fflush(litLog_);
}

// Once the host has said stop, the answer is remembered and the host is not asked again. run reads
// the remembered flag to choose its last message.
bool ScriptDriver::stopped() {
    if (!stopped_ && host_.stopRequested && host_.stopRequested()) stopped_ = true;
    return stopped_;
}

void ScriptDriver::advanceOnWallClock(int frames) {
    using WallClock = std::chrono::steady_clock;
    const WallClock::time_point start = WallClock::now();
    for (int i = 1; i <= frames && !stopped(); ++i) {
        engine_.frame(host_.frameSeconds);
        logHighlights();
        // Deadlines count from the start and not from the previous frame, so delays do not add up:
        // at 60 frames a second, frame 60 is due one second after the start. A frame that is
        // already late does not sleep, and the following ones catch up.
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(i * host_.frameSeconds)));
    }
}

// Climbs from the object to the nearest button, the object itself included, and aims at that
// button's position; without one it aims at the object. A full tap queues Down and Up together,
// ahead of a single frame.
std::string ScriptDriver::tap(GameObject* o, bool press, bool release) {
    // A label's tap goes to the button it belongs to.
    GameObject* target = o;
    for (GameObject* g = o; g; g = g->parent())
        if (g->getComponent<Button>()) {
            target = g;
            break;
        }
    const Vec3 p = target->worldPosition();
    if (press) engine_.queuePointer(PointerPhase::Down, {p.x, p.y});
    if (release) engine_.queuePointer(PointerPhase::Up, {p.x, p.y});
    advance(1);
    return "";
}

// Needs at least one word, which run sees to. The conditions test the word count together with the
// name, so for most commands a wrong count drops through to the malformed answer at the end.
std::string ScriptDriver::runLine(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    auto need = [&](size_t n) { return w.size() >= n; };
    if (cmd == "wait" && w.size() == 2) {
        double s;
        if (!parseSeconds(w[1], s)) return malformed("wait needs seconds from 0 to 86400");
        advance(framesFor(s));
        return "";
    }
    if (cmd == "sleep" && w.size() == 2) {
        double s;
        if (!parseSeconds(w[1], s)) return malformed("sleep needs seconds from 0 to 86400");
        advanceOnWallClock(framesFor(s));
        return "";
    }
    if (cmd == "stall" && w.size() == 2) {
        double s;
        if (!parseSeconds(w[1], s)) return malformed("stall needs seconds from 0 to 86400");
        std::this_thread::sleep_for(std::chrono::duration<double>(s));
        return "";
    }
    if (cmd == "lit-log" && w.size() == 2) {
        if (litLog_) std::fclose(litLog_);
        litLog_ = std::fopen(w[1].c_str(), "w");
        // Forgetting the earlier highlights makes labels that are lit already appear in the new
        // file at the next frame. If the file cannot be opened, the pointer stays null and
        // logHighlights does nothing.
        lit_.clear();
        return litLog_ ? "" : "cannot write " + w[1];
    }
    if (cmd == "frames" && w.size() == 2) {
        double n;
        if (!parseCount(w[1], n)) return malformed("frames needs a whole count from 0 to 10000000");
        advance(int(n));
        return "";
    }
    if ((cmd == "tap" || cmd == "press" || cmd == "release") && w.size() == 2) {
        GameObject* o = select(w[1]);
        if (!o) return "no object matches " + w[1];
        // tap passes true for both phases, press leaves out the Up and release leaves out the
        // Down.
        return tap(o, cmd != "release", cmd != "press");
    }
    if (cmd == "tap-text" && w.size() == 3) {
        // A tap on a place in a text (a sentence of a story): the middle of the first character
        // of the first place the label shows TEXT.
        GameObject* o = select(w[1]);
        if (!o) return "no object matches " + w[1];
        auto* l = o->getComponent<Label>();
        if (!l) return "the object has no label";
        // Searching for an empty text would succeed at position 0, so it is turned into not found
        // here.
        const size_t at = w[2].empty() ? std::string::npos : l->text.find(w[2]);
        const auto point = at == std::string::npos ? std::nullopt : l->pointOf(at);
        if (!point) return "the label does not show \"" + w[2] + "\"";
        engine_.queuePointer(PointerPhase::Down, *point);
        engine_.queuePointer(PointerPhase::Up, *point);
        advance(1);
        return "";
    }
    if (cmd == "key" && w.size() == 2) {
        static const std::pair<const char*, Key> names[] = {{"Left", Key::Left},   {"Right", Key::Right},   {"Up", Key::Up},
                                                            {"Down", Key::Down},   {"Escape", Key::Escape}, {"Back", Key::Back},
                                                            {"Enter", Key::Enter}, {"F11", Key::F11}};
        for (auto& [name, key] : names) {
            if (w[1] != name) continue;
            engine_.queueKey(key);
            advance(1);
            return "";
        }
        return malformed("key needs Left, Right, Up, Down, Escape, Back, Enter or F11");
    }
    if (cmd == "monkey" && w.size() == 3) {
        // Both numbers go through parseCount, so the seed too is a whole number of at most ten
        // million.
        double seed, events;
        if (!parseCount(w[1], seed) || !parseCount(w[2], events))
            return malformed("monkey needs SEED EVENTS (whole numbers; at most ten million events)");
        MonkeyRun run;
        run.seed = uint32_t(seed);
        run.events = long(events);
        run.frameSeconds = host_.frameSeconds;
        run.settled = host_.screenSettled;
        run.changing = host_.screenChanging;
        run.log = host_.log;
        run.stopRequested = host_.stopRequested;
        // The whole monkey run is one script line, and run folds the lists only after a line, so
        // they would keep growing without this call.
        run.betweenEvents = [this] { foldRecords(); };
        // Only a long run is sure to wander everywhere.
        if (run.events >= 10000) run.expectedScreens = host_.monkeyScreens;
        const MonkeyReport report = runMonkey(engine_, run);
        std::string screens;
        for (const std::string& s : report.screens) screens += " " + s;
        std::fprintf(stdout, "monkey %u: %ld events, %ld frames, screens:%s\n", run.seed, report.events, report.frames,
                     screens.c_str());
        return report.problem;
    }
    if (cmd == "wheel" && w.size() == 3) {
        GameObject* o = select(w[1]);
        if (!o) return "no object matches " + w[1];
        float steps;
        if (!parseFloat(w[2], steps)) return malformed("wheel needs STEPS");
        const Vec3 p = o->worldPosition();
        engine_.queueWheel({p.x, p.y}, steps);
        advance(1);
        return "";
    }
    if (cmd == "drag" && (w.size() == 4 || w.size() == 5)) {
        GameObject* o = select(w[1]);
        if (!o) return "no object matches " + w[1];
        float dx, dy;
        double secs = 0.2;
        if (!parseFloat(w[2], dx) || !parseFloat(w[3], dy) || (w.size() == 5 && !parseSeconds(w[4], secs)))
            return malformed("drag needs DX DY [SECONDS] (seconds from 0 to 86400)");
        // The start is read once, before the Down. The later points are worked out from it, so an
        // object that follows the pointer does not bend the path.
        const Vec3 p = o->worldPosition();
        engine_.queuePointer(PointerPhase::Down, {p.x, p.y});
        advance(1);
        // Zero seconds still gives one Move. The default 0.2 s at 60 frames a second gives 12
        // moves, one in each frame, besides the frame after Down and the one after Up.
        const int steps = std::max(1, framesFor(secs));
        for (int i = 1; i <= steps; ++i) {
            const float f = float(i) / float(steps);
            engine_.queuePointer(PointerPhase::Move, {p.x + dx * f, p.y + dy * f});
            advance(1);
        }
        engine_.queuePointer(PointerPhase::Up, {p.x + dx, p.y + dy});
        advance(1);
        return "";
    }
    if (cmd == "screenshot" && w.size() == 2) {
        if (!host_.screenshot) return "screenshots need a renderer";
        const std::filesystem::path path(w[1]);
        if (path.has_parent_path()) {
            // With an error code passed in, create_directories reports a failure there instead of
            // throwing, and the screenshot is tried regardless.
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
        }
        // Draws the present state first, so that the picture does not depend on when the host last
        // drew.
        engine_.draw();
        return host_.screenshot(w[1]);
    }
    // Starts a new window for whichever recorders the host supplied. What they hold so far stays
    // in the lists but no longer counts.
    if (cmd == "mark" && w.size() == 1) {
        if (host_.log) host_.log->mark();
        if (host_.browser) urls_.start(host_.browser->opened);
        if (host_.sounds) sounds_.start(host_.sounds->played);
        if (host_.movies) videos_.start(host_.movies->played);
        return "";
    }
    if (cmd == "quit") {
        // The loop in run ends before the next line, and a script that got this far still counts
        // as held.
        quit_ = true;
        return "";
    }
    if (cmd == "dump") {
        std::fputs(dumpTree().c_str(), stdout);
        return "";
    }
    if (cmd == "expect" && need(2)) {
        // Counted before the outcome is known, so the total that run prints is the number of
        // checks tried.
        ++checks_;
        return expect(w);
    }
    return malformed("unknown command or wrong number of words");
}

// Returns "" when the check holds, else what was found. The checks on the screen name and the
// recorders come first because their third word is a text; from the select call on, it is a
// selector.
std::string ScriptDriver::expect(const std::vector<std::string>& w) {
    const std::string& what = w[1];
    if (what == "scene" && w.size() == 3) return engine_.sceneName() == w[2] ? "" : "the loaded screen is " + engine_.sceneName();
    if ((what == "log" || what == "no-log" || what == "log-count") && w.size() >= 3) {
        if (!host_.log) return "no log recorder";
        const int n = host_.log->count(w[2]);
        // One counted line is proof enough even if others were left uncounted. no-log and
        // log-count below also need a complete record, since an uncounted line could be a match.
        if (what == "log") return n > 0 ? "" : "no such line since the last mark" + incompleteLog();
        if (what == "no-log")
            return n == 0 && host_.log->complete() ? "" : "found " + std::to_string(n) + " such lines" + incompleteLog();
        float want;
        if (w.size() != 4 || !parseFloat(w[3], want)) return "log-count needs \"TEXT\" N";
        return n == int(want) && host_.log->complete() ? "" : "found " + std::to_string(n) + " such lines" + incompleteLog();
    }
    if (what == "log-starts" && w.size() == 3) {
        if (!host_.log) return "no log recorder";
        return host_.log->anyStartsWith(w[2]) ? "" : "no line since the last mark begins so" + incompleteLog();
    }
    if (what == "opened-url" && w.size() == 3) {
        if (!host_.browser) return "no browser recorder";
        if (urls_.count(host_.browser->opened, w[2]) > 0) return "";
        const std::string seen = urls_.seen(host_.browser->opened);
        return seen.empty() ? "no address was opened since the last mark" : "opened instead:" + seen;
    }
    if (what == "played-sound" && (w.size() == 3 || w.size() == 4)) return expectPlayedSound(w);
    if (what == "played-video" && w.size() == 3) {
        if (!host_.movies) return "no movie recorder";
        if (videos_.count(host_.movies->played, w[2]) > 0) return "";
        const std::string seen = videos_.seen(host_.movies->played);
        return seen.empty() ? "no video was played since the last mark" : "played instead:" + seen;
    }
    if (w.size() < 3) return "expect needs a selector";
    GameObject* o = select(w[2]);
    if (!o) return "no object matches " + w[2];
    if (what == "active" && w.size() == 4) {
        const bool want = w[3] == "true";
        if (w[3] != "true" && w[3] != "false") return "expect active needs true or false";
        return o->activeInHierarchy() == want ? "" : std::string("it is ") + (want ? "not active" : "active");
    }
    if (what == "text" && w.size() == 4) {
        auto* l = o->getComponent<Label>();
        if (!l) return "the object has no label";
        return l->text == w[3] ? "" : "the label shows \"" + l->text + "\"";
    }
    if (what == "text-starts" && w.size() == 4) {
        // A long text (a story) is checked by its beginning; a failure shows that much of it.
        auto* l = o->getComponent<Label>();
        if (!l) return "the object has no label";
        // rfind with position 0 compares at the beginning only, without searching the rest of a
        // long text.
        return l->text.rfind(w[3], 0) == 0 ? "" : "the label starts \"" + utf8Prefix(l->text, utf8Length(w[3]) + 20) + "\"";
    }
    if (what == "highlighted" && w.size() == 4) {
        // The part of the label's text drawn highlighted now (read-along), "" for none.
        auto* l = o->getComponent<Label>();
        if (!l) return "the object has no label";
        const std::string lit = l->highlightedText();
        return lit == w[3] ? "" : lit.empty() ? "nothing is highlighted" : "the highlighted part is \"" + lit + "\"";
    }
    if (what == "sprite" && w.size() == 4) {
        // A composite widget (a menu tile) shows its picture on a child: its first named sprite.
        SpriteBase* s = o->getComponent<SpriteBase>();
        // The search below the object runs only when it has no SpriteBase itself, and it takes the
        // first object in the tree with a Sprite component.
        if (!s)
            if (GameObject* g = firstInTree(o, [](GameObject* x) { return x->getComponent<Sprite>() != nullptr; }))
                s = g->getComponent<Sprite>();
        if (!s) return "the object has no sprite";
        return s->spriteName == w[3] ? "" : "the sprite is " + (s->spriteName.empty() ? "(none)" : s->spriteName);
    }
    if (what == "field" && w.size() == 5) return checkField(*o, w[3], w[4]);
    if (what == "children" && w.size() == 4) {
        float n;
        if (!parseFloat(w[3], n)) return "children needs a count";
        return int(o->children().size()) == int(n) ? "" : "it has " + std::to_string(o->children().size()) + " children";
    }
    std::vector<float> nums;
    for (size_t i = 3; i < w.size(); ++i) {
        float v;
        if (!parseFloat(w[i], v)) return "\"" + w[i] + "\" is not a number";
        nums.push_back(v);
    }
    // Compares as many values as the script gave, so an omitted Z or A is not checked. `have` must
    // be at least as long as `nums`, which the count tests at the calls below ensure.
    auto compare = [&](const std::vector<float>& have, float tolerance, const std::string& label) -> std::string {
        bool ok = true;
        for (size_t i = 0; i < nums.size(); ++i) ok = ok && std::fabs(have[i] - nums[i]) <= tolerance;
        if (ok) return "";
        std::string s = label + " is";
        for (size_t i = 0; i < nums.size(); ++i) s += " " + numberText(have[i]);
        return s;
    };
    if ((what == "position" || what == "local-position" || what == "scale") && (nums.size() == 2 || nums.size() == 3)) {
        const Vec3 v = what == "position" ? o->worldPosition() : what == "scale" ? o->localScale : o->localPosition;
        // Positions may differ by half a unit: 100.4 passes for 100 and 100.6 does not. Scales are
        // held to 0.01.
        return compare({v.x, v.y, v.z}, what == "scale" ? 0.01f : 0.5f, what);
    }
    if (what == "color" && (nums.size() == 3 || nums.size() == 4)) {
        const Color* c = colorOf(o);
        if (!c) return "the object has no sprite or label";
        // Scripts write colours on a 0 to 255 scale, so the components are multiplied first. A
        // half, 127.5, passes as 127 or as 128.
        return compare({c->r * 255, c->g * 255, c->b * 255, c->a * 255}, 1.0f, "the colour");
    }
    if (what == "alpha" && nums.size() == 1) {
        const Color* c = colorOf(o);
        if (!c) return "the object has no sprite or label";
        return compare({c->a}, 0.01f, "the alpha");
    }
    return malformed("unknown check or wrong number of words");
}

void ScriptDriver::RecordWindow::start(const std::vector<std::string>& list) {
    mark = list.size();
    earlier.clear();
    complete = true;
}

// Waits until the list is over 1100 entries, then cuts it to 1000, so the costly erase at the
// front is not repeated for every new entry. With 1101 entries and the mark at 40, entries 40 to
// 100 are added to `earlier`, the first 101 are erased and the mark becomes 0. With the mark at
// 500 nothing is added, and the mark moves to 399.
void ScriptDriver::RecordWindow::fold(std::vector<std::string>& list) {
    if (list.size() <= kKept + kKept / 10) return;
    const size_t folded = list.size() - kKept;
    for (size_t i = mark; i < folded; ++i) {
        auto it = earlier.find(list[i]);
        if (it != earlier.end()) ++it->second;
        else if (earlier.size() < kCounted) earlier.emplace(list[i], 1);
        else complete = false;
    }
    list.erase(list.begin(), list.begin() + std::ptrdiff_t(folded));
    mark = mark > folded ? mark - folded : 0;
}

// Adds the folded entries to those still in the list, matching whole texts and not parts of them.
int ScriptDriver::RecordWindow::count(const std::vector<std::string>& list, const std::string& text) const {
    auto it = earlier.find(text);
    int n = it == earlier.end() ? 0 : it->second;
    for (size_t i = mark; i < list.size(); ++i) n += list[i] == text;
    return n;
}

std::string ScriptDriver::RecordWindow::seen(const std::vector<std::string>& list) const {
    // The set merges folded and present entries without repeats, so the result is in sorted order
    // and not in order of time. An empty result means nothing was recorded since the mark, which
    // the callers rely on.
    std::set<std::string> texts;
    for (const auto& [text, n] : earlier) texts.insert(text);
    for (size_t i = mark; i < list.size(); ++i) texts.insert(list[i]);
    std::string out;
    for (const std::string& t : texts) out += " " + (t.empty() ? "(unnamed)" : t);
    return out;
}

void ScriptDriver::foldRecords() {
    if (host_.browser) urls_.fold(host_.browser->opened);
    if (host_.sounds) sounds_.fold(host_.sounds->played);
    if (host_.movies) videos_.fold(host_.movies->played);
}

std::string ScriptDriver::incompleteLog() const {
    // Reads the log without a null check, so callers must have tested host_.log first.
    if (host_.log->complete()) return "";
    return " (the log since the last mark holds more than " + std::to_string(RecordingLogSink::kCountedTexts) +
           " different lines, too many to count: a mark nearer the check tells)";
}

std::string ScriptDriver::expectPlayedSound(const std::vector<std::string>& w) const {
    if (!host_.sounds) return "no sound recorder";
    float want = 0;
    if (w.size() == 4 && (!parseFloat(w[3], want) || want < 0)) return "played-sound needs \"Folder/name\" [N]";
    const int n = sounds_.count(host_.sounds->played, w[2]);
    const std::string seen = sounds_.seen(host_.sounds->played);
    // Without N one start is enough. With N the count must match and be complete, so an N of 0
    // checks that the clip was not started.
    if (w.size() == 4 ? n == int(want) && sounds_.complete : n > 0) return "";
    if (n > 0) return "it was started " + std::to_string(n) + " times since the last mark";
    return seen.empty() ? "no sound was started since the last mark" : "started instead:" + seen;
}

int ScriptDriver::run(const std::string& script, const std::string& fileName) {
    std::istringstream in(script);
    std::string line;
    int number = 0;
    while (!quit_ && !stopped() && std::getline(in, line)) {
        ++number;
        const auto first = line.find_first_not_of(" \t\r");
        // A # opens a comment only as the first character that is not blank, because selectors use
        // it further on for a child's number.
        if (first == std::string::npos || line[first] == '#') continue;
        const std::vector<std::string> words = splitScriptLine(line, true);
        if (words.empty()) continue;
        const std::string problem = runLine(words);
        // Done before the outcome is looked at, so that the lists are trimmed after each command,
        // whatever it returned.
        foldRecords();
        if (!problem.empty() && malformed_) {  // the script itself is wrong: say so in one line
            std::fprintf(stderr, "%s:%d: %s\n", fileName.c_str(), number, problem.c_str());
            return 2;
        }
        // A failed check is reported here even if a stop was asked for during the same line; the
        // stop message below is for lines that ended without a problem.
        if (!problem.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n  failed: %s\n  screen %s at %.3f s:\n%s", fileName.c_str(), number, line.c_str(),
                         problem.c_str(), engine_.sceneName().c_str(), engine_.clock().time(), dumpTree().c_str());
            return 1;
        }
    }
    // Reads the flag without asking the host again, so a stop requested after quit does not turn a
    // finished script into a failed one.
    if (stopped_) {
        std::fprintf(stderr, "%s: stopped by a signal after %d checks\n", fileName.c_str(), checks_);
        return 1;
    }
    std::fprintf(stdout, "%s: every check held (%d checks)\n", fileName.c_str(), checks_);
    return 0;
}

}  // namespace cz
