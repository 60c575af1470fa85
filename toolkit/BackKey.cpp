/*
 * Answers Escape or Back by calling the click handler of the Button on the same object directly,
 * so down and up are not raised.
 */
#include "BackKey.h"

#include "toolkit/Button.h"

namespace cz {

bool BackKey::keyDown(Key key) {
    if (key != Key::Escape && key != Key::Back) return false;
    Button* button = getComponent<Button>();
    if (!button || !button->click) return false;
    button->click(gameObject());
    return true;
}

}  // namespace cz
