/*
 * Runs one click as a coroutine. The guards are tested before anything changes, so a refused tap
 * leaves the running click's flags alone, and the screen flag goes up before the wait, so taps
 * during the delay are refused.
 */
#include "ClickGuard.h"

#include "core/ButtonUIScript.h"

namespace cz {

Sequence guardedClick(GameObject* item, ClickGuard guard, std::function<void()> act) {
    // Without a ButtonUIScript there is no feedback, but the action still runs after the delay.
    ButtonUIScript* button = item ? item->getComponent<ButtonUIScript>() : nullptr;
    if (guard.screenBlocked && *guard.screenBlocked) co_return;
    if (guard.testButton && button && button->getBlocked()) co_return;
    if (guard.screenBlocked) *guard.screenBlocked = true;
    if (button) {
        if (guard.feedback == ClickGuard::Feedback::Pulse) button->effectScale(item, true);
        else button->playSoundClick();
        if (guard.holdButton) button->setBlocked(true);
    }
    co_await wait(guard.delay);
    if (guard.screenBlocked && guard.release == ClickGuard::Release::BeforeAction) *guard.screenBlocked = false;
    act();
    if (guard.screenBlocked && guard.release == ClickGuard::Release::AfterAction) *guard.screenBlocked = false;
}

}  // namespace cz
