/*
 * Lays out a label's text and draws its lines from cached textures. draw asks layout(), which
 * rebuilds only when the text or a setting that shapes it differs from the stored key, and then
 * drops the textures. Positions are worked out in unfitted local units; toWorld applies the fit
 * scale and the object's transform. textures_ runs parallel to the layout's lines, and
 * texturesOwner_ is the renderer that must free them.
 */
#include "Label.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace cz {

Label::~Label() { releaseTextures(); }

// Leaves no owner and an empty list, so the destructor's call after onDestroy does nothing more.
void Label::releaseTextures() const {
    if (texturesOwner_)
        for (auto& line : textures_)
            for (auto& t : line)
                if (t.id) texturesOwner_->freeTexture(t.id);
    textures_.clear();
    texturesOwner_ = nullptr;
    drawnFirst_ = drawnLast_ = 0;
}

const TextLayoutResult& Label::layout() const {
    // Compared field by field: a story's text is not copied every frame to find it unchanged.
    const bool same = laidOut_ && key_.size == size && key_.wrapWidth == wrapWidth && key_.lineSpacing == lineSpacing &&
                      key_.bold == bold && key_.text == text;
    if (!same) {
        releaseTextures();
        // The key holds the uncut text, so an overlong text is cut and logged once per change and
        // not on every frame.
        key_ = Key{text, size, wrapWidth, lineSpacing, bold};
        laidOut_ = true;
        Engine* e = Engine::current();
        const size_t length = utf8Length(text);
        std::string shown;
        if (length > kMaxCharacters) {
            Log::info("Un texto de " + std::to_string(length) + " caracteres es demasiado largo para una etiqueta: se muestran los " +
                      std::to_string(kMaxCharacters) + " primeros.");
            shown = utf8Prefix(text, kMaxCharacters);
        }
        const std::string& laid = length > kMaxCharacters ? shown : text;
        std::vector<TextRun> runs = usesMarkup() ? markupRuns(laid) : plainRuns(laid);
        if (bold)
            for (auto& r : runs) r.bold = true;
        layout_ = layoutText(runs, size, wrapWidth, lineSpacing, e ? e->renderer() : nullptr);
    }
    return layout_;
}

// For a width of 200 the left edge is at 0, -100 or -200 for left, centre and right.
float Label::alignedLeft(float width) const {
    return alignment == Align::Left ? 0 : alignment == Align::Right ? -width : -width / 2;
}

// y grows upwards: a block 90 high has its top at 0, 45 or 90 for top, middle and bottom.
float Label::blockTop(const TextLayoutResult& l) const {
    return anchor == Anchor::Top ? 0 : anchor == Anchor::Bottom ? l.height() : l.height() / 2;
}

Vec2 Label::lineOrigin(const TextLayoutResult& l, size_t i) const {
    return {alignedLeft(l.lines[i].width), blockTop(l) - l.lineHeight * float(i)};
}

// Only ever shrinks: a text 400 wide with fitWidth 300 gets 0.75.
float Label::fitScale(const TextLayoutResult& l) const {
    return fitWidth > 0 && l.width > fitWidth ? fitWidth / l.width : 1;
}

Vec2 Label::toWorld(const TextLayoutResult& l, Vec2 local) const {
    const float fit = fitScale(l);
    return gameObject()->toWorld({local.x * fit, local.y * fit});
}

Rect Label::estimatedBounds() const {
    const TextLayoutResult& l = layout();
    const Vec3 scale = gameObject()->worldScale();
    const float fit = fitScale(l);
    const float w = l.width * scale.x * fit, h = l.height() * scale.y * fit;
    const Vec2 topLeft = toWorld(l, {alignedLeft(l.width), blockTop(l)});
    // The rectangle starts at its lower edge, so the height is taken off the top.
    return {topLeft.x, topLeft.y - h, w, h};
}

namespace {
/// The part of the world the label can show: the view, cut by the clips of its ancestors.
Rect visibleArea(const GameObject* o) {
    Rect area{0, 0, kDesignWidth, kDesignHeight};
    for (const GameObject* p = o->parent(); p; p = p->parent())
        for (auto& c : p->components())
            if (auto clip = c->clipRect()) area = area.intersect(*clip);
    return area;
}
}  // namespace

void Label::draw(Renderer& r) const {
    if (text.empty() || color.a <= 0) return;
    const TextLayoutResult& l = layout();
    // Textures belong to the renderer that made them, so they are released before another one
    // takes over.
    if (texturesOwner_ && texturesOwner_ != &r) releaseTextures();
    texturesOwner_ = &r;
    textures_.resize(l.lines.size());
    const float fit = fitScale(l);
    const Vec3 scale = gameObject()->worldScale() * fit;
    const float rotation = gameObject()->worldRotation();
    const Rect area = visibleArea(gameObject());
    // The lines in sight, found from the first line's top (lines are evenly spaced): a long
    // text costs a frame no more than a short one, and only its lines in sight hold textures.
    size_t first = 0, last = l.lines.size();
    const float lineH = l.lineHeight * scale.y;
    // With a rotation or a line height of zero or less this reckoning does not hold, and the whole
    // text is drawn.
    if (rotation == 0 && lineH > 0 && !l.lines.empty()) {
        const float top = toWorld(l, {0, blockTop(l)}).y;
        const float above = (top - (area.y + area.h)) / lineH, below = (top - area.y) / lineH;
        // Clamped before the cast, because converting a negative float to size_t is undefined.
        const auto clampLine = [&](float v) { return size_t(std::clamp(v, 0.f, float(l.lines.size()))); };
        first = clampLine(std::floor(above));
        last = clampLine(std::ceil(below));
    }
    // Frees the lines that left sight since the last draw; those still in sight keep their
    // textures.
    for (size_t i = drawnFirst_; i < std::min(drawnLast_, textures_.size()); ++i) {
        if (i >= first && i < last) continue;
        for (auto& t : textures_[i])
            if (t.id) r.freeTexture(t.id);
        textures_[i].clear();
    }
    drawnFirst_ = first;
    drawnLast_ = last;
    for (size_t i = first; i < last; ++i) {
        const Vec2 origin = lineOrigin(l, i);
        std::vector<TextTexture>& row = textures_[i];
        // Each piece gets an entry even when its texture id is 0, so row[j] stays matched to piece
        // j.
        if (row.empty())
            for (const TextPiece& p : l.lines[i].pieces) row.push_back(r.renderText(p.text, {size, p.bold}));
        for (size_t j = 0; j < l.lines[i].pieces.size(); ++j) {
            const TextPiece& p = l.lines[i].pieces[j];
            const TextTexture& t = row[j];
            const Vec2 centre = toWorld(l, {origin.x + p.x + t.size.x / 2, origin.y - l.lineHeight / 2});
            if (t.id)
                r.drawTexture(t.id, {0, 0, t.size.x, t.size.y}, centre, {t.size.x * scale.x, t.size.y * scale.y}, rotation,
                              color);
            if (p.underline) {
                const Vec2 a = toWorld(l, {origin.x + p.x, origin.y - l.lineHeight * 0.86f});
                r.fillRect({a.x, a.y, p.width * scale.x, std::max(1.5f, size * 0.07f) * scale.y}, color);
            }
        }
    }
}

}  // namespace cz
