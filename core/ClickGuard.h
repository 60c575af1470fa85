#pragma once
// The shape of every click handler: test the guards (the button's own `blocked` flag and, on
// some screens, the screen's `blockedButtons`), give feedback, wait, act, release the screen.
//
//   Sequence MyScreen::clickBtnInfo(GameObject* item) {
//       return guardedClick(item, {.screenBlocked = &blockedButtons}, [this] { showCreditos(); });
//   }

#include <functional>

#include "engine/GameObject.h"
#include "engine/Sequence.h"

namespace cz {

struct ClickGuard {
    enum class Feedback {
        Pulse,  // the press pulse with the click sound
        Sound,  // the click sound alone
    };
    enum class Release {
        AfterAction,   // the screen takes taps again once the action ran
        BeforeAction,  // ... just before the action (it may start something of its own)
        Never,         // the action leaves the screen
    };
    bool* screenBlocked = nullptr;  // the screen's flag: tested, and set while the click runs
    bool testButton = true;         // ignore the tap while the button's own flag is set
    Feedback feedback = Feedback::Pulse;
    bool holdButton = false;        // keep the button's flag set after the pulse (it leaves the screen)
    double delay = 0.3;             // seconds between the feedback and the action
    Release release = Release::AfterAction;
};

/// Runs one guarded click of the button object `item` (which carries ButtonUIScript); does
/// nothing while a guard is up.
Sequence guardedClick(GameObject* item, ClickGuard guard, std::function<void()> act);

}  // namespace cz
