#pragma once
// A named sprite: one picture of the sprite collection, drawn at its size (or `width` x `height`)
// centred on its object, scaled and rotated with it.

#include "toolkit/SpriteBase.h"

namespace cz {

class Sprite : public SpriteBase {
public:
    void draw(Renderer& r) const override;
    static void describe(Describer<Sprite>& d) { describeBase(d); }
};

/// A sliced (nine-slice) sprite: corners kept, edges and middle stretched to `width` x `height`.
/// Tintable; used for bars, panels and backgrounds.
class SlicedSprite : public SpriteBase {
public:
    float border = 16;  // design pixels of the picture kept unstretched at each edge

    void draw(Renderer& r) const override;
    static void describe(Describer<SlicedSprite>& d) {
        describeBase(d);
        d.field("border", &SlicedSprite::border);
    }
};

/// A tiled sprite: the picture repeated over `width` x `height` (the fade overlay).
class TiledSprite : public SpriteBase {
public:
    void draw(Renderer& r) const override;
    static void describe(Describer<TiledSprite>& d) { describeBase(d); }
};

}  // namespace cz
