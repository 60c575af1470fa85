/*
 * Runs a click as one coroutine: test the flags, set the screen's, give feedback, run `atOnce`,
 * then wait and run `act`. Without a button the feedback and the button's test are skipped, but
 * both actions still run.
 */
#include "ClickGuard.h"

#include "core/ButtonUIScript.h"
#include "engine/Log.h"

namespace cz {

Sequence guardedClick(GameObject* item, ClickGuard guard, std::function<void()> act, std::function<void()> atOnce) {
    ButtonUIScript* button = item ? item->getComponent<ButtonUIScript>() : nullptr;
    if (guard.screenBlocked && *guard.screenBlocked) co_return;
    if (guard.testButton && button && button->getBlocked()) {
        if (guard.refusedLog) Log::info(guard.refusedLog);
        co_return;
    }
    // Set only once both tests have passed, so a refused tap never leaves the screen blocked.
    if (guard.screenBlocked) *guard.screenBlocked = true;
    if (button) {
        switch (guard.feedback) {
            case ClickGuard::Feedback::Pulse: button->effectScale(item, true); break;
            case ClickGuard::Feedback::Sound: button->playSoundClick(); break;
            case ClickGuard::Feedback::SecondarySound: button->playSoundClickSecondary(); break;
            case ClickGuard::Feedback::SecondaryPulse:
                button->effectScale(item, false);
                button->playSoundClickSecondary();
                break;
        }
        // Has to follow the feedback, since effectScale ignores a button that is already blocked.
        if (guard.holdButton) button->setBlocked(true);
        if (guard.freeButton == ClickGuard::Free::AfterFeedback) button->setBlocked(false);
    }
    if (atOnce) atOnce();
    // Nothing is left to do after the wait: the click ends with its feedback.
    if (!act && !guard.screenBlocked && guard.freeButton != ClickGuard::Free::AfterWait) co_return;
    // The button and the screen's flag are used again after this wait, so both must still exist
    // when the sequence resumes.
    co_await wait(guard.delay);
    if (button && guard.freeButton == ClickGuard::Free::AfterWait) button->setBlocked(false);
    if (guard.screenBlocked && guard.release == ClickGuard::Release::BeforeAction) *guard.screenBlocked = false;
    if (act) act();
    if (guard.screenBlocked && guard.release == ClickGuard::Release::AfterAction) *guard.screenBlocked = false;
}

}  // namespace cz
