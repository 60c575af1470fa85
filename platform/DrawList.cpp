/*
 * Turns drawing calls given in world units, y up, into a flat list of commands in target pixels, y
 * down. begin() must come first in a frame, since it sets the layout used by the conversions and
 * drops the commands and clips of the frame before. The clip stack holds world rectangles, and a
 * push or pop also records the resulting clip as a command, so the list can be played without the
 * stack. activeClips() and clipBefore() find the clip again from those commands, and touched()
 * bounds the pixels of one command.
 */
#include "DrawList.h"

#include <algorithm>
#include <cmath>

namespace cz {

// Clamped before the cast, which would otherwise wrap: 1.2 gives 255, not 306 - 256 = 50.
Uint8 colourChannel(float c) { return Uint8(std::lround(std::clamp(c, 0.f, 1.f) * 255)); }

void DrawList::begin(const ViewLayout& layout, Color clear) {
    layout_ = layout;
    commands_.clear();
    clips_.clear();
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.r = colourChannel(clear.r), c.g = colourChannel(clear.g), c.b = colourChannel(clear.b), c.a = colourChannel(clear.a);
    commands_.push_back(c);
}

void DrawList::addTexture(TextureId id, float s, const Rect& src, Vec2 centre, Vec2 size, float rotation, Color tint) {
    if (size.x == 0 || size.y == 0 || tint.a <= 0 || clippedAway()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Texture;
    c.texture = id;
    c.srcX = int(std::lround(src.x * s));
    c.srcY = int(std::lround(src.y * s));
    c.srcW = int(std::lround(src.w * s));
    c.srcH = int(std::lround(src.h * s));
    // A negative size is a mirrored object: SDL flips the picture inside the rectangle before
    // rotating it, as the object's own transform does.
    c.flip = SDL_RendererFlip((size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (size.y < 0 ? SDL_FLIP_VERTICAL : 0));
    // toTargetX() has no offset, so it converts widths as well as positions. toTargetY() turns y
    // over about the design height, so a height has to be scaled by hand.
    c.w = toTargetX(std::fabs(size.x));
    c.h = std::fabs(size.y) * layout_.targetH / kDesignHeight;
    c.x = toTargetX(centre.x) - c.w / 2;
    c.y = toTargetY(centre.y) - c.h / 2;
    // World rotation is counter-clockwise with y up; SDL turns clockwise with y down.
    c.angle = -double(rotation);
    if (c.angle == 0) {
        // Snap both edges to whole pixels: the pieces of a sliced sprite then meet exactly,
        // with no seam where two filtered edges overlap or leave a gap.
        const float x0 = std::round(c.x), y0 = std::round(c.y);
        // The size comes from the rounded edges, not from rounding the size itself: x 10.4 and w
        // 5.2 end at 15.6, so the edges 10 and 16 give a width of 6. Rounding 5.2 alone would give
        // 5 and leave a gap before a piece that starts at 15.6.
        c.w = std::round(c.x + c.w) - x0;
        c.h = std::round(c.y + c.h) - y0;
        c.x = x0;
        c.y = y0;
    }
    c.r = colourChannel(tint.r), c.g = colourChannel(tint.g), c.b = colourChannel(tint.b), c.a = colourChannel(tint.a);
    commands_.push_back(c);
}

void DrawList::addFill(const Rect& rect, Color color) {
    if (rect.w == 0 || rect.h == 0 || color.a <= 0 || clippedAway()) return;
    // A negative size is put in order here: x 10 with w -5 covers 5 to 10.
    const float x0 = std::min(rect.x, rect.x + rect.w), x1 = std::max(rect.x, rect.x + rect.w);
    const float y0 = std::min(rect.y, rect.y + rect.h), y1 = std::max(rect.y, rect.y + rect.h);
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.x = toTargetX(x0);
    // Since y turns over, the upper world edge y1 becomes the top of the target rectangle, which
    // keeps h positive.
    c.y = toTargetY(y1);
    c.w = toTargetX(x1) - c.x;
    c.h = toTargetY(y0) - c.y;
    c.r = colourChannel(color.r), c.g = colourChannel(color.g), c.b = colourChannel(color.b), c.a = colourChannel(color.a);
    commands_.push_back(c);
}

void DrawList::pushClip(const Rect& rect) {
    // A negative size makes an empty clip here; it is not turned over as in addFill().
    const Rect own{rect.x, rect.y, std::max(0.f, rect.w), std::max(0.f, rect.h)};
    clips_.push_back(clips_.empty() ? own : clips_.back().intersect(own));
    recordClip();
}

void DrawList::popClip() {
    // A pop with no clip pushed changes nothing and records no command.
    if (clips_.empty()) return;
    clips_.pop_back();
    recordClip();
}

void DrawList::recordClip() {
    DrawCommand c;
    if (clips_.empty()) {
        c.kind = DrawCommand::Kind::NoClip;
    } else {
        const Rect& r = clips_.back();
        c.kind = DrawCommand::Kind::Clip;
        c.srcX = int(std::lround(toTargetX(r.x)));
        c.srcY = int(std::lround(toTargetY(r.y + r.h)));
        c.srcW = int(std::lround(toTargetX(r.x + r.w))) - c.srcX;
        c.srcH = int(std::lround(toTargetY(r.y))) - c.srcY;
    }
    commands_.push_back(c);
}

const std::vector<SDL_Rect>& DrawList::activeClips() {
    // One entry for each command; the entry of a Clip or NoClip command already shows its own
    // effect. The next call overwrites the returned list.
    activeClips_.assign(commands_.size(), kNoClip);
    SDL_Rect clip = kNoClip;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (c.kind == DrawCommand::Kind::Clip) clip = {c.srcX, c.srcY, c.srcW, c.srcH};
        if (c.kind == DrawCommand::Kind::NoClip) clip = kNoClip;
        activeClips_[i] = clip;
    }
    return activeClips_;
}

SDL_Rect DrawList::clipBefore(size_t index) const {
    // Looks backwards for the nearest clip command before `index`, leaving out the command at
    // `index` itself. An index of 0 makes no pass, and one past the end is cut to the list's size.
    for (size_t i = std::min(index, commands_.size()); i-- > 0;) {
        const DrawCommand& c = commands_[i];
        if (c.kind == DrawCommand::Kind::Clip) return {c.srcX, c.srcY, c.srcW, c.srcH};
        if (c.kind == DrawCommand::Kind::NoClip) break;
    }
    return kNoClip;
}

SDL_Rect DrawList::touched(const DrawCommand& c, const SDL_Rect& clip, int viewW, int viewH) {
    SDL_Rect r{0, 0, 0, 0};
    if (c.draws()) {
        float x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
        if (c.angle != 0) {  // turned about its centre: within the circle through its corners
            // A 6 by 8 rectangle has a diagonal of 10, so at whatever angle it stays within 5
            // pixels of its centre.
            const float cx = c.x + c.w / 2, cy = c.y + c.h / 2, radius = std::hypot(c.w, c.h) / 2;
            x0 = cx - radius, x1 = cx + radius, y0 = cy - radius, y1 = cy + radius;
        }
        // One more pixel on each side leaves room for filtered edges: 10.2 to 14.5 becomes 9 to
        // 16, a width of 7.
        const int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
        r = {left, top, int(std::ceil(x1)) + 1 - left, int(std::ceil(y1)) + 1 - top};
    }
    const SDL_Rect view{0, 0, viewW, viewH};
    SDL_Rect within{0, 0, 0, 0};
    // A negative clip width is kNoClip, so the view stands in for it. A command that draws nothing
    // still has an empty `r`, which intersects nothing and gives an empty result.
    if (!SDL_IntersectRect(&r, clip.w >= 0 ? &clip : &view, &within)) return {0, 0, 0, 0};
    SDL_Rect inView{0, 0, 0, 0};
    return SDL_IntersectRect(&within, &view, &inView) ? inView : SDL_Rect{0, 0, 0, 0};
}

}  // namespace cz
