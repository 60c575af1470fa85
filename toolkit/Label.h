#pragma once
// Text labels: a string drawn in the app's font at a size, colour and alignment, wrapped to a
// width if one is set. RichLabel also renders <b>bold</b> and <u>underlined</u> markup. Only the
// lines in sight (inside the view and the clips of the label's ancestors) are drawn and hold
// textures, so a long text (a story, the credits) costs a frame what its visible lines cost.
//
// A range of the text can be drawn highlighted (read-along: the words sung so far, the sentence
// being read): in `highlightColor` and on a band of `highlightBand` behind it (either left out
// when its alpha is 0). Moving the range redraws only the lines it leaves or reaches.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "toolkit/TextLayout.h"

namespace cz {

/// Where a line sits against the object's position, left to right.
enum class Align { Left, Center, Right };
/// Which part of the text block sits on the object's position, top to bottom.
enum class Anchor { Top, Middle, Bottom };

class Label : public Component {
public:
    Label() = default;
    ~Label() override;

    std::string text;
    float size = 28;            // font size, design pixels
    bool bold = false;
    Color color{0.2f, 0.2f, 0.25f, 1};
    Align alignment = Align::Center;
    Anchor anchor = Anchor::Middle;
    float wrapWidth = 0;        // design pixels; 0: one line per line feed
    float lineSpacing = 1.15f;  // times the font's line height
    float fitWidth = 0;         // design pixels; text wider than this is drawn smaller to fit (0: never)
    Color highlightColor{0, 0, 0, 0};  // the highlighted part's text colour (alpha 0: `color`)
    Color highlightBand{0, 0, 0, 0};   // a band behind the highlighted part (alpha 0: none)

    /// A label lays out at most this many characters of its text (the rest is left out, logged).
    static constexpr size_t kMaxCharacters = 100000;

    /// A new text drops the highlight.
    void setText(const std::string& value);
    const std::string& getText() const { return text; }
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    /// The rectangle the text covers, in world coordinates (estimated from the font's measures).
    Rect estimatedBounds() const;

    // ---- Highlight (byte offsets into `text`; a rich label's count its text without markup) --
    /// Draws bytes [begin, end) highlighted (clamped to the text; begin >= end: nothing).
    void setHighlight(size_t begin, size_t end);
    void clearHighlight() { setHighlight(0, 0); }
    /// The part of the text drawn highlighted now ("" for none).
    std::string highlightedText() const;
    size_t highlightBegin() const { return highlightBegin_; }
    size_t highlightEnd() const { return highlightEnd_; }
    /// The byte of the text under a world point (on the nearest line, the nearest character), or
    /// none when the label shows no text or the point is off its lines.
    std::optional<size_t> offsetAt(Vec2 world) const;
    /// The centre of the character at byte `offset`, world coordinates (none past the text).
    std::optional<Vec2> pointOf(size_t offset) const;

    void draw(Renderer& r) const override;
    void onDestroy() override { releaseTextures(); }

    template <typename T>
    static void describeBase(Describer<T>& d) {
        d.property("text", &Label::getText, &Label::setText);
        d.field("size", &Label::size).positive();
        d.field("bold", &Label::bold);
        d.field("color", &Label::color);
        d.choice("alignment", &Label::alignment, {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
        d.choice("anchor", &Label::anchor, {{"top", Anchor::Top}, {"middle", Anchor::Middle}, {"bottom", Anchor::Bottom}});
        d.field("wrapWidth", &Label::wrapWidth);
        d.field("lineSpacing", &Label::lineSpacing);
        d.field("fitWidth", &Label::fitWidth);
        d.field("highlightColor", &Label::highlightColor);
        d.field("highlightBand", &Label::highlightBand);
    }
    static void describe(Describer<Label>& d) { describeBase(d); }

protected:
    virtual bool usesMarkup() const { return false; }

private:
    struct Key {
        std::string text;
        float size, wrapWidth, lineSpacing;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    const TextLayoutResult& layout() const;
    /// Left edge of a line (or block) of `width`, relative to the object, by the alignment.
    float alignedLeft(float width) const;
    /// Top edge of the text block, relative to the object, by the anchor.
    float blockTop(const TextLayoutResult& l) const;
    /// The factor that makes the text fit `fitWidth` (1 when it fits or there is none).
    float fitScale(const TextLayoutResult& l) const;
    /// A point of the laid-out text (local, before fitting) in world coordinates.
    Vec2 toWorld(const TextLayoutResult& l, Vec2 local) const;
    /// Top-left corner of line `i` in local coordinates.
    Vec2 lineOrigin(const TextLayoutResult& l, size_t i) const;
    void releaseTextures() const;
    /// The highlighted bytes of line `i` ({0, 0} for none).
    std::pair<size_t, size_t> litPart(const TextLayoutResult& l, size_t i) const;
    /// A line's textures: its pieces, each cut where the highlight begins and ends.
    void buildLine(Renderer& r, const TextLayoutResult& l, size_t i) const;
    void drawBand(Renderer& r, const TextLayoutResult& l, size_t i, Vec2 origin, Vec3 scale, Color band) const;
    /// x of byte `offset` of piece `p`, from the line's left edge (local units).
    float xOf(const TextPiece& p, size_t offset) const;

    struct Segment {
        TextTexture texture;
        float x = 0, width = 0;  // local units from the line's left edge
        bool lit = false, underline = false;
    };
    size_t highlightBegin_ = 0, highlightEnd_ = 0;

    mutable Key key_{};
    mutable bool laidOut_ = false;
    mutable TextLayoutResult layout_;
    mutable std::vector<std::vector<Segment>> textures_;  // per line; only the lines in sight
    mutable std::vector<std::pair<size_t, size_t>> textureLit_;  // per line, the lit part its textures show
    mutable size_t drawnFirst_ = 0, drawnLast_ = 0;           // the lines that hold textures
    mutable Renderer* texturesOwner_ = nullptr;
};

class RichLabel : public Label {
public:
    static void describe(Describer<RichLabel>& d) { describeBase(d); }

protected:
    bool usesMarkup() const override { return true; }
};

}  // namespace cz
