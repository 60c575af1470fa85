#pragma once
// Taps on a text: put beside a Label, it takes the taps that land on the label's lines and raises
// `tapped` with its object; `lastTap` says where (world), for the handler to find the word or the
// sentence under it (Label::offsetAt). Inside a scroll area a press that becomes a drag scrolls
// and raises nothing.

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class TextTap : public Component {
public:
    Handler tapped;

    /// Where the latest tap landed, world coordinates.
    Vec2 lastTap() const { return lastTap_; }

    bool hitTest(Vec2 p) const override;
    bool takesPointer() const override { return true; }
    void pointerDown(Vec2 p) override {
        pressed_ = true;
        lastTap_ = p;
    }
    void pointerUp(Vec2, bool over) override;
    void pointerCancel() override { pressed_ = false; }
    void onDisable() override { pressed_ = false; }

    static void describe(Describer<TextTap>& d) { d.field("tapped", &TextTap::tapped); }

private:
    Vec2 lastTap_;
    bool pressed_ = false;
};

}  // namespace cz
