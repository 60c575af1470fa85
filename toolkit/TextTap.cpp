#include "TextTap.h"

#include "engine/GameObject.h"
#include "toolkit/Label.h"

namespace cz {

bool TextTap::hitTest(Vec2 p) const {
    const Label* label = gameObject()->getComponent<Label>();
    return label && !label->text.empty() && label->estimatedBounds().contains(p.x, p.y);
}

// The press's point counts: a finger that slid a little still means what it touched first.
void TextTap::pointerUp(Vec2, bool over) {
    if (!pressed_) return;
    pressed_ = false;
    if (over) tapped(gameObject());
}

}  // namespace cz
