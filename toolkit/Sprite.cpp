/*
 * Draws a named picture as one quad, as a nine-slice grid or as repeated tiles. Each draw looks
 * the picture up afresh, stops when there is none or the tint is fully transparent, then combines
 * the local size with the object's world scale and rotation. Local y grows upwards while texture
 * rows run down, so the grid and tile loops start at the top edge.
 */
#include "Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Devices.h"
#include "engine/Engine.h"

namespace cz {

const SpriteFrame* SpriteBase::frame() const {
    Engine* e = Engine::current();
    return e ? e->assets().sprite(spriteName, collection) : nullptr;
}

// Each axis falls back to the picture on its own, so proportions are not kept: a 200 x 80 picture
// with width 300 and height 0 gives 300 x 80. Without a picture an unset axis is 0.
Vec2 SpriteBase::localSize() const {
    Vec2 s{width, height};
    if (s.x <= 0 || s.y <= 0) {
        const SpriteFrame* f = frame();
        if (s.x <= 0) s.x = f ? f->size.x : 0;
        if (s.y <= 0) s.y = f ? f->size.y : 0;
    }
    return s;
}

Rect SpriteBase::worldRect() const {
    const Vec2 size = localSize();
    const Vec3 scale = gameObject()->worldScale();
    const Vec3 p = gameObject()->worldPosition();
    // A mirrored object has a negative scale; the absolute value keeps the rectangle's sides
    // positive for hit tests.
    const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

void Sprite::draw(Renderer& r) const {
    const SpriteFrame* f = frame();
    if (!f || color.a <= 0) return;
    const Vec2 size = localSize();
    const Vec3 scale = gameObject()->worldScale();
    const Vec3 p = gameObject()->worldPosition();
    r.drawTexture(f->texture, {0, 0, float(f->pixelWidth), float(f->pixelHeight)}, {p.x, p.y},
                  {size.x * scale.x, size.y * scale.y}, gameObject()->worldRotation(), color);
}

void SlicedSprite::draw(Renderer& r) const {
    const SpriteFrame* f = frame();
    if (!f || color.a <= 0) return;
    const Vec2 size = localSize();
    const Vec3 scale = gameObject()->worldScale();
    const float rotation = gameObject()->worldRotation();
    // Borders may not exceed half of either the picture or the drawn size.
    const float b = std::max(0.f, std::min({border, f->size.x / 2, f->size.y / 2, size.x / 2, size.y / 2}));
    // Taken from the clamped border, so source and drawn corners shrink together.
    const float srcB = b * Assets::kSpriteDensity;
    const float pw = float(f->pixelWidth), ph = float(f->pixelHeight);
    const float srcX[4] = {0, srcB, pw - srcB, pw};
    const float srcY[4] = {0, srcB, ph - srcB, ph};  // texture rows run top to bottom
    const float dstX[4] = {-size.x / 2, -size.x / 2 + b, size.x / 2 - b, size.x / 2};
    const float dstY[4] = {size.y / 2, size.y / 2 - b, -size.y / 2 + b, -size.y / 2};  // top to bottom
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float w = dstX[col + 1] - dstX[col], h = dstY[row] - dstY[row + 1];
            // The outer cells are empty when the border is 0, the middle ones when two borders
            // fill the side.
            if (w <= 0 || h <= 0) continue;
            const Vec2 centre = gameObject()->toWorld({(dstX[col] + dstX[col + 1]) / 2, (dstY[row] + dstY[row + 1]) / 2});
            r.drawTexture(f->texture, {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]}, centre,
                          {w * scale.x, h * scale.y}, rotation, color);
        }
    }
}

void TiledSprite::draw(Renderer& r) const {
    const SpriteFrame* f = frame();
    if (!f || color.a <= 0) return;
    const Vec2 size = localSize();
    const Vec3 scale = gameObject()->worldScale();
    const float rotation = gameObject()->worldRotation();
    // Rounded up so that a cut tile fills the remainder; the floor of 1 prevents division by zero.
    const int cols = int(std::ceil(size.x / std::max(1.f, f->size.x)));
    const int rows = int(std::ceil(size.y / std::max(1.f, f->size.y)));
    const Rect all{0, 0, float(f->pixelWidth), float(f->pixelHeight)};
    if (cols * rows > 256) {  // a plain fill picture: one stretched copy looks the same
        const Vec3 p = gameObject()->worldPosition();
        r.drawTexture(f->texture, all, {p.x, p.y}, {size.x * scale.x, size.y * scale.y}, rotation, color);
        return;
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const float x0 = -size.x / 2 + col * f->size.x, y1 = size.y / 2 - row * f->size.y;
            // The last column and row are cut, not squeezed: 250 wide with a 100 wide picture
            // gives 3 columns, the third starting at 75 with w = min(100, 50) = 50, and src takes
            // the left half.
            const float w = std::min(f->size.x, size.x / 2 - x0), h = std::min(f->size.y, y1 + size.y / 2);
            const Rect src{0, 0, w / f->size.x * all.w, h / f->size.y * all.h};
            r.drawTexture(f->texture, src, gameObject()->toWorld({x0 + w / 2, y1 - h / 2}), {w * scale.x, h * scale.y}, rotation,
                          color);
        }
    }
}

}  // namespace cz
