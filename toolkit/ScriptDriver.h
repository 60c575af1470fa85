#pragma once
// The script driver: runs the app from a script of commands and checks, frame by frame on the
// engine's clock (headless end-to-end tests and the guided tour). The language:
//
//   wait 0.5 | frames 3 | tap SEL | press SEL | release SEL | drag SEL DX DY [SECONDS]
//   key Left|Right|Up|Down|Escape|Back|Enter|F11 | wheel SEL STEPS | monkey SEED EVENTS
//   screenshot PATH.png | mark (a new window for the log, address and sound checks) | quit | dump
//   sleep 2 (frames at the fixed frame time, paced by the wall clock: for transfers)
//   stall 0.5 (the main thread holds still that long on the wall clock, no frame; sound goes on)
//   lit-log PATH (from now on, each frame that shows a label's highlight changed appends a line
//   to PATH: the steady clock's seconds once it is drawn, the label's path, the highlighted text)
//   expect scene NAME | expect log "TEXT" | expect log-count "TEXT" N | expect no-log "TEXT"
//   expect log-starts "TEXT" (a line beginning with TEXT)
//   expect text SEL "TEXT" | expect active SEL true|false | expect sprite SEL NAME (its own
//   sprite, else the first named sprite below it)
//   expect position SEL X Y [Z] | expect local-position SEL X Y [Z] | expect scale SEL X Y [Z]
//   expect color SEL R G B [A] | expect alpha SEL A | expect children SEL N
//   expect opened-url "URL"
//   expect played-sound "Folder/name" [N] (that clip was started, exactly N times when given)
//   expect played-video "URL" (the movie player was asked to play URL)
//   expect field SEL Type.field VALUE (a described field of a Type component on the object,
//   compared as text: toolkit/FieldText.h)
//   expect highlighted SEL "TEXT" (the part of the label's text drawn highlighted now, "" none)
//   tap-text SEL "TEXT" (a tap on the first place the label shows TEXT)
//
// Selectors (toolkit/Selector.h): Name or Parent/Child (a path from the screen root, else the
// first object in tree order whose path ends so), tag:T, text:"TEXT" (first active label showing
// it), @Type.field (the object that field of the first such component refers to), @Type (the
// object carrying the first such component), click:HANDLER (the first active object whose
// button's click is bound to that handler), each optionally followed by #N (its N-th child).
// They compose: after a /, any form applies inside the object found so far, that object
// included (@VideosSceneController.scrollContainer#0/tag:DescargaVideo, Panel/text:"Cerrar"); a
// plain path after a / is a path below it.

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace cz {

class Engine;
class GameObject;
class AudioRecorder;
class BrowserRecorder;
class RecordingLogSink;
class MovieRecorder;

struct ScriptHost {
    double frameSeconds = 1.0 / 60;
    /// Writes a screenshot; returns an error message or "".
    std::function<std::string(const std::string& path)> screenshot;
    BrowserRecorder* browser = nullptr;
    RecordingLogSink* log = nullptr;
    AudioRecorder* sounds = nullptr;
    /// Asked between frames: true ends the run (SIGTERM, SIGINT).
    std::function<bool()> stopRequested;
    /// For the monkey: "" when the loaded screen has settled after a change, else what is wrong;
    /// and whether a change is under way.
    std::function<std::string()> screenSettled;
    std::function<bool()> screenChanging;
    /// The screens a long monkey run must keep reaching (the app: all but the loading screen).
    std::set<std::string> monkeyScreens;
    MovieRecorder* movies = nullptr;
};

class ScriptDriver {
public:
    ScriptDriver(Engine& engine, ScriptHost host) : engine_(engine), host_(std::move(host)) {}
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    /// Runs a script. Returns 0 when every check held; 1 after printing the failing line
    /// (number, text, what was found instead) to standard error, or when stopped by a signal;
    /// 2 after one line naming a line that is not a command of the language (or a value out of
    /// range: at most a day of seconds, ten million frames).
    int run(const std::string& script, const std::string& fileName);
    /// Resolves a selector in the loaded screen, or null.
    GameObject* select(const std::string& selector) const;
    /// The screen's object tree, one object a line (for failure messages).
    std::string dumpTree() const;

private:
    /// Runs one line; returns "" or what went wrong.
    std::string runLine(const std::vector<std::string>& words);
    std::string expect(const std::vector<std::string>& words);
    std::string expectPlayedSound(const std::vector<std::string>& words) const;
    /// "" when the log recorder counts every line since the mark, else why a log check cannot tell.
    std::string incompleteLog() const;
    void advance(int frames);
    /// Frames at the fixed frame time, each one waited out on the wall clock (for work that runs
    /// outside game time, such as a transfer).
    void advanceOnWallClock(int frames);
    int framesFor(double seconds) const;
    std::string tap(GameObject* o, bool press, bool release);
    /// After every frame: the lit-log's lines for the labels whose highlight changed.
    void logHighlights();

    Engine& engine_;
    ScriptHost host_;
    /// A recorder's list (clips started, addresses opened, videos played) as the checks see it:
    /// the entries from `mark` on, and the ones folded away since the mark, counted by text (a
    /// long monkey run starts hundreds of thousands of clips).
    struct RecordWindow {
        static constexpr size_t kKept = 1000, kCounted = 10000;
        size_t mark = 0;
        std::unordered_map<std::string, int> earlier;
        bool complete = true;  // false: more different texts were folded than are counted
        void start(const std::vector<std::string>& list);
        /// Keeps the latest kKept entries of `list` (a tenth more before it folds).
        void fold(std::vector<std::string>& list);
        int count(const std::vector<std::string>& list, const std::string& text) const;
        /// Every text since the mark, once each, each after a space.
        std::string seen(const std::vector<std::string>& list) const;
    };
    /// Folds the recorders' lists (after every command, and between a monkey's events).
    void foldRecords();
    RecordWindow urls_, sounds_, videos_;
    int checks_ = 0;
    bool malformed_ = false;  // the failing line is not a valid command
    bool stopped_ = false;
    std::string malformed(const std::string& what);
    bool stopped();
    bool quit_ = false;
    std::FILE* litLog_ = nullptr;
    std::unordered_map<const GameObject*, std::string> lit_;  // the highlight each label showed
};

/// Splits a script line into words; "quoted text" is one word (with \" and \\ escapes), and a
/// quoted part may be glued to a prefix (text:"A B"). A glued part loses its quotes unless
/// `keepGluedQuotes`: the driver keeps them, so that a selector's text may hold / and #.
std::vector<std::string> splitScriptLine(const std::string& line, bool keepGluedQuotes = false);

}  // namespace cz
