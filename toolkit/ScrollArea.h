#pragma once
// A vertical scroll area: a viewport of `width` x `height` centred on its object that clips its
// children and scrolls the `content` object when dragged (with a little momentum). The scroll
// position runs from 0 (top) to the content length minus the viewport height. A vertical scroll
// bar can follow it (value 1 at the top) and scroll it when dragged.

#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "toolkit/ScrollBar.h"

namespace cz {

class ScrollArea : public Component {
public:
    float width = 400;
    float height = 300;
    GameObject* content = nullptr;  // the child that moves
    float contentLength = 0;        // design pixels; with measureContent, taken from the labels
    bool measureContent = true;     // measure the content's labels each frame
    Handler changed;                // raised when a drag moves the content
    ScrollBar* scrollBar = nullptr; // optional: shows the position, and dragging it scrolls

    /// Scroll position in design pixels from the top, without raising `changed`.
    void setScrollPosition(float position);
    float scrollPosition() const { return position_; }
    float maxScroll() const;

    void start() override;
    void update() override;
    bool animating() const override { return velocity_ != 0; }  // gliding after a release
    std::optional<Rect> clipRect() const override;
    bool hitTest(Vec2 p) const override;
    bool takesPointer() const override { return true; }
    bool takesDrag() const override { return true; }
    void dragBegin(Vec2) override { velocity_ = 0; }
    void dragMove(Vec2, Vec2 delta) override;
    void dragEnd(Vec2) override;
    /// A wheel step scrolls by this many design pixels.
    static constexpr float kWheelStep = 60;
    void wheel(float steps) override;

    static void describe(Describer<ScrollArea>& d) {
        d.field("width", &ScrollArea::width).positive();
        d.field("height", &ScrollArea::height).positive();
        d.field("content", &ScrollArea::content).required();
        d.field("contentLength", &ScrollArea::contentLength);
        d.field("measureContent", &ScrollArea::measureContent);
        d.field("changed", &ScrollArea::changed);
        d.field("scrollBar", &ScrollArea::scrollBar);
    }

private:
    void apply();
    void measure();
    float position_ = 0;
    float velocity_ = 0;    // design pixels per second, after a release
    float lastDelta_ = 0;
    float contentTop_ = 0;  // the content's local y at scroll position 0
    bool anchored_ = false;
};

}  // namespace cz
