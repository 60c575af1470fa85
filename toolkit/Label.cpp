/*
 * Lays out a text label, keeps the result, and draws only the lines in sight, with an optional
 * highlighted range. layout() is the gate: drawing, bounds and hit tests all start from it, and it
 * rebuilds the lines and drops the textures when the text or its measures change. Positions are
 * local, with y upward and lines going down from the block's top, until toWorld() applies the fit
 * and the object's transform. draw() then makes missing line textures through buildLine(), paints
 * the bands, and paints the text last. Textures are tinted as they are drawn, so a change of
 * colour alone needs no new ones.
 */
#include "Label.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace cz {

Label::~Label() { releaseTextures(); }

// Frees through the renderer that made the textures, so the owner is cleared only after the loop.
// With no owner nothing is freed and the caches are just emptied, which makes a second call
// harmless: onDestroy() and the destructor both end here. The drawn range returns to 0 because it
// indexes the cleared rows.
void Label::releaseTextures() const {
    if (texturesOwner_)
        for (auto& line : textures_)
            for (auto& s : line)
                if (s.texture.id) texturesOwner_->freeTexture(s.texture.id);
    textures_.clear();
    textureLit_.clear();
    texturesOwner_ = nullptr;
    drawnFirst_ = drawnLast_ = 0;
}

// The reference stays good until a later call finds a changed field and overwrites layout_.
// Alignment, anchor, fit and colours are left out of the key because they are applied after
// layout.
const TextLayoutResult& Label::layout() const {
    // Compared field by field: a story's text is not copied every frame to find it unchanged.
    const bool same = laidOut_ && key_.size == size && key_.wrapWidth == wrapWidth && key_.lineSpacing == lineSpacing &&
                      key_.bold == bold && key_.text == text;
    if (!same) {
        // The textures were cut from the old lines, and their rows are indexed by line number, so
        // they go before the layout is replaced.
        releaseTextures();
        key_ = Key{text, size, wrapWidth, lineSpacing, bold};
        laidOut_ = true;
        Engine* e = Engine::current();
        const size_t length = utf8Length(text);
        std::string shown;
        if (length > kMaxCharacters) {
            Log::info("Un texto de " + std::to_string(length) +
                      " caracteres es demasiado largo para una etiqueta: se muestran los " + std::to_string(kMaxCharacters) +
                      " primeros.");
            shown = utf8Prefix(text, kMaxCharacters);
        }
        // The cut comes before the markup is read, so tags count towards the limit. `text` itself
        // stays whole.
        const std::string& laid = length > kMaxCharacters ? shown : text;
        std::vector<TextRun> runs = usesMarkup() ? markupRuns(laid) : plainRuns(laid);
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
    // For a block 60 high the top is at 0, 30 or 60 for Top, Middle and Bottom.
    return anchor == Anchor::Top ? 0 : anchor == Anchor::Bottom ? l.height() : l.height() / 2;
}

Vec2 Label::lineOrigin(const TextLayoutResult& l, size_t i) const {
    return {alignedLeft(l.lines[i].width), blockTop(l) - l.lineHeight * float(i)};
}

// The widest line decides for the whole block, so every line shrinks alike: a width of 250 with
// fitWidth 200 gives 0.8.
float Label::fitScale(const TextLayoutResult& l) const { return fitWidth > 0 && l.width > fitWidth ? fitWidth / l.width : 1; }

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
    // The rectangle is given by its lower left corner, hence the height taken off the top.
    return {topLeft.x, topLeft.y - h, w, h};
}

namespace {
/// The part of the world the label can show: the view, cut by the clips of its ancestors.
Rect visibleArea(const GameObject* o) {
    Rect area{0, 0, kDesignWidth, kDesignHeight};
    // The walk starts at the parent: a clip on the label's own object does not count here.
    for (const GameObject* p = o->parent(); p; p = p->parent())
        for (auto& c : p->components())
            if (auto clip = c->clipRect()) area = area.intersect(*clip);
    return area;
}
}  // namespace

void Label::setText(const std::string& value) {
    // Compared before the assignment, so setting the same text again keeps the highlight.
    if (value != text) clearHighlight();
    text = value;
}

void Label::setHighlight(size_t begin, size_t end) {
    end = std::min(end, text.size());
    // An empty or reversed range becomes {0, 0}. On a text of 10 bytes, (12, 20) is first clamped
    // to (12, 10) and so highlights nothing.
    if (begin >= end) begin = end = 0;
    highlightBegin_ = begin;
    highlightEnd_ = end;
}

std::string Label::highlightedText() const {
    // Clamped again because `text` is a public field and can be shortened without setText().
    const size_t end = std::min(highlightEnd_, text.size());
    return highlightBegin_ < end ? text.substr(highlightBegin_, end - highlightBegin_) : "";
}

namespace {
float measured(Renderer* r, const std::string& s, float size, bool bold) {
    if (s.empty()) return 0;
    // Without a renderer the width is a guess per character: 4 characters at size 20 give 40, or
    // 44 in bold.
    return r ? r->measureText(s, {size, bold}).x : float(utf8Length(s)) * size * (bold ? 0.55f : 0.5f);
}
}  // namespace

float Label::xOf(const TextPiece& p, size_t offset) const {
    // The piece's two ends use the stored x and width; only an offset inside it needs measuring.
    if (offset <= p.begin) return p.x;
    if (offset >= p.begin + p.text.size()) return p.x + p.width;
    Engine* e = Engine::current();
    return p.x + measured(e ? e->renderer() : nullptr, p.text.substr(0, offset - p.begin), size, p.bold);
}

std::pair<size_t, size_t> Label::litPart(const TextLayoutResult& l, size_t i) const {
    const size_t begin = std::max(highlightBegin_, l.lines[i].begin()), end = std::min(highlightEnd_, l.lines[i].end());
    // Lines outside the highlight all give {0, 0}, so draw() sees no change on them while the
    // range moves elsewhere. Highlight [5, 20) on line [10, 30) gives {10, 20}.
    return begin < end ? std::pair{begin, end} : std::pair<size_t, size_t>{0, 0};
}

void Label::buildLine(Renderer& r, const TextLayoutResult& l, size_t i) const {
    const auto [litBegin, litEnd] = litPart(l, i);
    std::vector<Segment>& row = textures_[i];
    for (const TextPiece& p : l.lines[i].pieces) {
        const size_t end = p.begin + p.text.size();
        const bool lit = litBegin < litEnd;
        // Four cuts make up to three segments: before, lit and after. Piece [10, 20) with [13, 17)
        // lit is cut at 10, 13, 17, 20; with nothing lit the cuts are 10, 20, 20, 20 and only the
        // first segment remains. A highlight that ends before the piece clamps to 10, 10, 10, 20,
        // leaving only the last, unlit one.
        const size_t cuts[] = {p.begin, lit ? std::clamp(litBegin, p.begin, end) : end,
                               lit ? std::clamp(litEnd, p.begin, end) : end, end};
        for (int k = 0; k < 3; ++k) {
            const size_t a = cuts[k], b = cuts[k + 1];
            if (a >= b) continue;
            Segment s;
            s.texture = r.renderText(p.text.substr(a - p.begin, b - a), {size, p.bold});
            s.x = xOf(p, a);
            s.width = xOf(p, b) - s.x;
            s.lit = k == 1;
            s.underline = p.underline;
            row.push_back(s);
        }
    }
    // Remembered so that draw() can tell when the highlight has moved on this line.
    textureLit_[i] = {litBegin, litEnd};
}

std::optional<size_t> Label::offsetAt(Vec2 world) const {
    const TextLayoutResult& l = layout();
    if (text.empty() || l.lines.empty()) return std::nullopt;
    const Vec3 origin = gameObject()->worldPosition();
    const Vec3 scale = gameObject()->worldScale() * fitScale(l);
    // Guards the divisions below.
    if (scale.x == 0 || scale.y == 0 || l.lineHeight <= 0) return std::nullopt;
    const Vec2 local{(world.x - origin.x) / scale.x, (world.y - origin.y) / scale.y};
    const float row = (blockTop(l) - local.y) / l.lineHeight;
    if (row < 0 || row >= float(l.lines.size())) return std::nullopt;
    const size_t i = size_t(row);
    const TextLine& line = l.lines[i];
    if (line.pieces.empty()) return line.begin();
    const float x = local.x - lineOrigin(l, i).x;
    // The piece under x, then its character whose middle is nearest (characters are few a piece).
    const TextPiece* piece = &line.pieces.front();
    // Takes the last piece that starts at or before x; a point left of the line keeps the first
    // piece, so points beside a line still find a character.
    for (const TextPiece& p : line.pieces)
        if (x >= p.x) piece = &p;
    size_t best = piece->begin;
    float bestDistance = -1;
    for (size_t k = 0; k < piece->text.size();) {
        // Steps by whole UTF-8 characters, and by at least one byte so that the loop ends.
        const size_t n = std::max<size_t>(1, utf8Prefix(piece->text.substr(k), 1).size());
        const float middle = (xOf(*piece, piece->begin + k) + xOf(*piece, piece->begin + k + n)) / 2;
        const float distance = std::fabs(middle - x);
        // A negative distance means none measured yet; on a tie the earlier character stays.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = piece->begin + k;
        }
        k += n;
    }
    return best;
}

std::optional<Vec2> Label::pointOf(size_t offset) const {
    const TextLayoutResult& l = layout();
    if (offset >= text.size() || l.lines.empty()) return std::nullopt;
    const size_t i = l.lineOf(offset);
    for (const TextPiece& p : l.lines[i].pieces) {
        // A byte that no piece of its line holds falls through to none.
        if (offset < p.begin || offset >= p.begin + p.text.size()) continue;
        const size_t n = std::max<size_t>(1, utf8Prefix(p.text.substr(offset - p.begin), 1).size());
        const Vec2 origin = lineOrigin(l, i);
        const float x = (xOf(p, offset) + xOf(p, offset + n)) / 2;
        return toWorld(l, {origin.x + x, origin.y - l.lineHeight / 2});
    }
    return std::nullopt;
}

void Label::draw(Renderer& r) const {
    if (text.empty() || color.a <= 0) return;
    // Must come before the owner is set and the rows are sized, because a new layout releases the
    // textures and clears both.
    const TextLayoutResult& l = layout();
    if (texturesOwner_ && texturesOwner_ != &r) releaseTextures();
    texturesOwner_ = &r;
    textures_.resize(l.lines.size());
    textureLit_.resize(l.lines.size());
    const float fit = fitScale(l);
    const Vec3 scale = gameObject()->worldScale() * fit;
    const float rotation = gameObject()->worldRotation();
    const Rect area = visibleArea(gameObject());
    // The lines in sight, found from the first line's top (lines are evenly spaced): a long
    // text costs a frame no more than a short one, and only its lines in sight hold textures.
    size_t first = 0, last = l.lines.size();
    const float lineH = l.lineHeight * scale.y;
    // A rotated label, or one without a positive line height, skips this and keeps every line.
    if (rotation == 0 && lineH > 0 && !l.lines.empty()) {
        const float top = toWorld(l, {0, blockTop(l)}).y;
        const float above = (top - (area.y + area.h)) / lineH, below = (top - area.y) / lineH;
        const auto clampLine = [&](float v) { return size_t(std::clamp(v, 0.f, float(l.lines.size()))); };
        first = clampLine(std::floor(above));
        last = clampLine(std::ceil(below));
    }
    auto freeLine = [&](size_t i) {
        for (auto& s : textures_[i])
            if (s.texture.id) r.freeTexture(s.texture.id);
        textures_[i].clear();
    };
    // Lines drawn last time that have left the sight give their textures back.
    for (size_t i = drawnFirst_; i < std::min(drawnLast_, textures_.size()); ++i)
        if (i < first || i >= last) freeLine(i);
    drawnFirst_ = first;
    drawnLast_ = last;
    Color lit = highlightColor.a > 0 ? highlightColor : color;
    lit.a *= color.a;
    // The band fades with the label: an alpha of 0.4 on a label at 0.5 is drawn at 0.2.
    Color band = highlightBand;
    band.a *= color.a;
    for (size_t i = first; i < last; ++i) {
        const std::pair<size_t, size_t> litNow = litPart(l, i);
        // A line is cut where its highlight begins and ends: it is made again when those move.
        if (!textures_[i].empty() && textureLit_[i] != litNow) freeLine(i);
        if (textures_[i].empty()) buildLine(r, l, i);
        // Every band before any text: a line's band never covers the tails of the line above.
        if (band.a > 0 && rotation == 0 && litNow.first < litNow.second) drawBand(r, l, i, lineOrigin(l, i), scale, band);
    }
    for (size_t i = first; i < last; ++i) {
        const Vec2 origin = lineOrigin(l, i);
        for (const Segment& s : textures_[i]) {
            const TextTexture& t = s.texture;
            // drawTexture places by the centre, so half the texture's width is added and the text
            // sits on the line's middle.
            const Vec2 centre = toWorld(l, {origin.x + s.x + t.size.x / 2, origin.y - l.lineHeight / 2});
            const Color& c = s.lit ? lit : color;
            if (t.id)
                r.drawTexture(t.id, {0, 0, t.size.x, t.size.y}, centre, {t.size.x * scale.x, t.size.y * scale.y}, rotation, c);
            if (s.underline) {
                const Vec2 a = toWorld(l, {origin.x + s.x, origin.y - l.lineHeight * 0.86f});
                // The thickness follows the font size but not below 1.5 before scaling: size 28
                // gives 1.96, size 20 gives 1.5.
                r.fillRect({a.x, a.y, s.width * scale.x, std::max(1.5f, size * 0.07f) * scale.y}, c);
            }
        }
    }
}

// Reads the lit segments, so buildLine() must have run for this line.
void Label::drawBand(Renderer& r, const TextLayoutResult& l, size_t i, Vec2 origin, Vec3 scale, Color band) const {
    float left = 0, right = 0;
    bool any = false;
    for (const Segment& s : textures_[i]) {
        if (!s.lit) continue;
        left = any ? std::min(left, s.x) : s.x;
        right = any ? std::max(right, s.x + s.width) : s.x + s.width;
        any = true;
    }
    if (!any) return;
    // A little wider than the words, the corners of the highlight's first and last lines cut: a
    // soft ribbon under the lines, one piece over a sentence of several lines.
    const bool first = highlightBegin_ >= l.lines[i].begin(), last = highlightEnd_ <= l.lines[i].end();
    const float pad = size * 0.25f, corner = size * 0.2f;
    const Vec2 a = toWorld(l, {origin.x + left - pad, origin.y - l.lineHeight});
    const float w = (right - left + 2 * pad) * scale.x, h = l.lineHeight * scale.y, c = corner * scale.x;
    const float top = first ? c : 0, bottom = last ? c : 0, join = last ? 0 : 1;  // over the next line's band
    r.fillRect({a.x, a.y + bottom - join, w, h - top - bottom + join}, band);
    // The pieces overlap by a pixel: drawn on whole pixels, they would otherwise show a seam.
    if (top > 0) r.fillRect({a.x + c, a.y + h - top - 1, w - 2 * c, top + 1}, band);
    if (bottom > 0) r.fillRect({a.x + c, a.y, w - 2 * c, bottom + 1}, band);
}

}  // namespace cz
