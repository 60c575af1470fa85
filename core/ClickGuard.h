#pragma once
// The shape of every click handler: test the guards (the button's own `blocked` flag and, on
// some screens, the screen's `blockedButtons`), give feedback, wait, act, release the screen.
//
//   Sequence MyScreen::clickBtnInfo(GameObject* item) {
//       return guardedClick(item, {.screenBlocked = &blockedButtons}, [this] { showCreditos(); });
//   }
//
// A button that answers the finger at once (the film panel's Play, a song in a list) gives its
// action as `atOnce`: it runs with the feedback, and the wait follows only when something is left
// to do after it.

#include <functional>

#include "engine/GameObject.h"
#include "engine/Sequence.h"

namespace cz {

struct ClickGuard {
    enum class Feedback {
        Pulse,           // the press pulse with the click sound
        Sound,           // the click sound alone
        SecondarySound,  // the softer click alone (the audio player's buttons)
        SecondaryPulse,  // the press pulse with the softer click (the film panel's buttons)
    };
    enum class Release {
        AfterAction,   // the screen takes taps again once the action ran
        BeforeAction,  // ... just before the action (it may start something of its own)
        Never,         // the action leaves the screen
    };
    enum class Free {
        No,             // the button's flag stays as the feedback leaves it (the pulse's 0.1 s)
        AfterFeedback,  // cleared at once: a quick second tap has its own feedback
        AfterWait,      // cleared when the wait is over, before the action
    };
    bool* screenBlocked = nullptr;  // the screen's flag: tested, and set while the click runs
    bool testButton = true;         // ignore the tap while the button's own flag is set
    Feedback feedback = Feedback::Pulse;
    bool holdButton = false;        // keep the button's flag set after the pulse (it leaves the screen)
    Free freeButton = Free::No;
    double delay = 0.3;             // seconds between the feedback and the action
    Release release = Release::AfterAction;
    const char* refusedLog = nullptr;  // written to the log when the button's flag ignores the tap
};

/// Runs one guarded click of the button object `item` (which carries ButtonUIScript); does
/// nothing while a guard is up. `atOnce` runs right after the feedback, `act` after the wait;
/// either may be empty.
Sequence guardedClick(GameObject* item, ClickGuard guard, std::function<void()> act, std::function<void()> atOnce = {});

}  // namespace cz
