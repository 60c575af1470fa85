#pragma once
// What the three sprite kinds share: a picture of the sprite collection by name, a tint colour
// with alpha, a size and an optional tap blocker (a panel that covers what lies below).

#include <string>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace cz {

class SpriteBase : public Component {
public:
    std::string spriteName;
    std::string collection = Assets::kSprites;  // the packaged folder the picture comes from
    Color color;               // tint, 0..1 per component
    float width = 0;           // design pixels; 0: the picture's own width
    float height = 0;          // design pixels; 0: the picture's own height
    bool blocksTaps = false;   // a covering panel: taps on it reach nothing below

    void setSprite(const std::string& name) { spriteName = name; }
    /// Shows the picture `name` of another collection ("Cuentos", "ImagenesMin").
    void setSprite(const std::string& name, const std::string& fromCollection) {
        spriteName = name;
        collection = fromCollection;
    }
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    /// Size in the object's local space (before the object's scale), design pixels.
    Vec2 localSize() const;
    /// The rectangle covered in world space (ignoring rotation).
    Rect worldRect() const;

    bool hitTest(Vec2 p) const override { return blocksTaps && worldRect().contains(p.x, p.y); }
    void collectAssets(AssetsInUse& inUse) const override { inUse.sprites.insert(collection + "/" + spriteName); }

    template <typename T>
    static void describeBase(Describer<T>& d) {
        d.field("spriteName", &SpriteBase::spriteName);
        d.field("collection", &SpriteBase::collection);
        d.field("color", &SpriteBase::color);
        d.field("width", &SpriteBase::width);
        d.field("height", &SpriteBase::height);
        d.field("blocksTaps", &SpriteBase::blocksTaps);
    }

protected:
    const SpriteFrame* frame() const;
};

}  // namespace cz
