#include "Label.h"

#include <cmath>

#include "engine/Engine.h"

namespace cz {

Label::~Label() { releaseTextures(); }

void Label::releaseTextures() const {
    if (texturesOwner_)
        for (auto& line : textures_)
            for (auto& t : line)
                if (t.id) texturesOwner_->freeTexture(t.id);
    textures_.clear();
    texturesOwner_ = nullptr;
}

const TextLayoutResult& Label::layout() const {
    const Key key{text, size, wrapWidth, lineSpacing, bold};
    if (!laidOut_ || !(key == key_)) {
        releaseTextures();
        key_ = key;
        laidOut_ = true;
        Engine* e = Engine::current();
        std::vector<TextRun> runs = usesMarkup() ? markupRuns(text) : plainRuns(text);
        if (bold)
            for (auto& r : runs) r.bold = true;
        layout_ = layoutText(runs, size, wrapWidth, lineSpacing, e ? e->renderer() : nullptr);
    }
    return layout_;
}

float Label::alignedLeft(float width) const {
    return alignment == Align::Left ? 0 : alignment == Align::Right ? -width : -width / 2;
}

float Label::blockTop(const TextLayoutResult& l) const {
    return anchor == Anchor::Top ? 0 : anchor == Anchor::Bottom ? l.height() : l.height() / 2;
}

Vec2 Label::lineOrigin(const TextLayoutResult& l, size_t i) const {
    return {alignedLeft(l.lines[i].width), blockTop(l) - l.lineHeight * float(i)};
}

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
    if (texturesOwner_ && texturesOwner_ != &r) releaseTextures();
    texturesOwner_ = &r;
    textures_.resize(l.lines.size());
    const float fit = fitScale(l);
    const Vec3 scale = gameObject()->worldScale() * fit;
    const float rotation = gameObject()->worldRotation();
    const Rect area = visibleArea(gameObject());
    const float lineH = l.lineHeight * std::fabs(scale.y);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const Vec2 origin = lineOrigin(l, i);
        // Long texts (the credits) make textures only for the lines in sight.
        const float top = toWorld(l, {0, origin.y}).y;
        const bool visible = rotation != 0 || (top >= area.y && top - lineH <= area.y + area.h);
        std::vector<TextTexture>& row = textures_[i];
        if (!visible) {
            for (auto& t : row)
                if (t.id) r.freeTexture(t.id);
            row.clear();
            continue;
        }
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
