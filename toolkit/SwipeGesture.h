#pragma once
// A horizontal swipe over an area of `width` x `height` centred on its object: a press there (or
// on its descendants) that is dragged mostly sideways by at least `minDistance` raises `left`
// (the finger moved towards the left) or `right` on release. A shorter or mostly vertical drag
// raises nothing. The handlers are bound in screen data like a button's and receive the object.
//
//   {"type": "SwipeGesture", "width": 700, "height": 520,
//    "left": "Viewer/Pages.showNext", "right": "Viewer/Pages.showPrevious"}

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class SwipeGesture : public Component {
public:
    float width = 400;        // area that takes the press, design pixels
    float height = 300;
    float minDistance = 60;   // sideways travel, design pixels, that makes a swipe
    Handler left;
    Handler right;

    /// True between the drag's start and its release.
    bool tracking() const { return tracking_; }

    bool hitTest(Vec2 p) const override;
    bool takesPointer() const override { return true; }
    bool takesDrag() const override { return true; }
    void dragBegin(Vec2 at) override;
    void dragEnd(Vec2 at) override;
    void onDisable() override { tracking_ = false; }

    static void describe(Describer<SwipeGesture>& d) {
        d.field("width", &SwipeGesture::width).positive();
        d.field("height", &SwipeGesture::height).positive();
        d.field("minDistance", &SwipeGesture::minDistance).positive();
        d.field("left", &SwipeGesture::left);
        d.field("right", &SwipeGesture::right);
    }

private:
    Vec2 from_;
    bool tracking_ = false;
};

}  // namespace cz
