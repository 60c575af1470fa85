#pragma once
// A scroll bar: a track of `width` x `height` centred on its object and a thumb object that
// shows the value from 0 to 1 along the longer side. Pressing the track moves the thumb there;
// dragging moves it along. Raises press, release and changed.

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class ScrollBar : public Component {
public:
    float width = 300;
    float height = 40;
    GameObject* thumb = nullptr;
    Handler press;
    Handler release;
    Handler changed;

    float value() const { return value_; }
    /// Sets the value (clamped to 0..1) and moves the thumb, without raising `changed`.
    void setValue(float v);
    bool held() const { return held_; }

    void start() override { placeThumb(); }
    bool hitTest(Vec2 p) const override;
    bool takesPointer() const override { return true; }
    bool takesDrag() const override { return true; }
    void pointerDown(Vec2 p) override;
    void pointerUp(Vec2, bool) override { finish(); }
    void dragMove(Vec2 p, Vec2) override;
    void dragEnd(Vec2) override { finish(); }

    static void describe(Describer<ScrollBar>& d) {
        d.field("width", &ScrollBar::width).positive();
        d.field("height", &ScrollBar::height).positive();
        // Before the thumb: a clone sets its value while its thumb is not yet its own.
        d.property("value", &ScrollBar::value, &ScrollBar::setValue);
        d.field("thumb", &ScrollBar::thumb).required();
        d.field("press", &ScrollBar::press);
        d.field("release", &ScrollBar::release);
        d.field("changed", &ScrollBar::changed);
    }

private:
    bool horizontal() const { return width >= height; }
    void moveTo(Vec2 p);
    void placeThumb();
    void finish();
    float value_ = 0;
    bool held_ = false;
};

}  // namespace cz
