#pragma once
// A monkey of the app's own: seeded random taps, holds, drags, double taps and Back / Escape on
// whatever is on screen, with the invariants checked as it goes:
//   - a screen is loaded;
//   - nothing writes an error-level log line;
//   - a second after a screen change (when no other change is under way) the screen has settled,
//     as the host judges it (the app: its fade overlay is clear);
//   - nothing gets stuck: every screen it is told to expect is reached again in the second half
//     of the run.
// The same seed gives the same run.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace cz {

class Engine;
class RecordingLogSink;

struct MonkeyRun {
    uint32_t seed = 1;
    long events = 1000;
    double frameSeconds = 1.0 / 60;
    /// "" when the loaded screen has settled after a change, else what is wrong.
    std::function<std::string()> settled;
    /// True while a screen change is under way (the settled check waits for it).
    std::function<bool()> changing;
    RecordingLogSink* log = nullptr;
    /// Asked between events: true ends the run early (a signal).
    std::function<bool()> stopRequested;
    /// Called every thousand events (the driver keeps its records bounded).
    std::function<void()> betweenEvents;
    /// The screens the second half of the run must reach again (empty: not checked).
    std::set<std::string> expectedScreens;
};

struct MonkeyReport {
    long events = 0;
    long frames = 0;
    std::set<std::string> screens;  // every screen it was on
    std::set<std::string> screensLate;  // every screen it was on in the second half
    std::string problem;            // "" when every invariant held
};

MonkeyReport runMonkey(Engine& engine, const MonkeyRun& run);

}  // namespace cz
