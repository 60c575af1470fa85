#pragma once
// The back keys (Escape on a desktop, Back on a phone) press the button on this object: the
// screen's back button, or the close button of a panel. Keys go to the topmost active taker, so an
// open panel's close button answers before the screen's back button below it.

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class BackKey : public Component {
public:
    bool keyDown(Key key) override;
    static void describe(Describer<BackKey>&) {}
};

}  // namespace cz
