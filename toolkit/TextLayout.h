#pragma once
// Lays out styled text into lines: runs of plain, bold or underlined text, broken at line feeds
// and, with a wrap width, between words; a word wider than the wrap width is broken between its
// characters. Each word is measured once, so the time grows with the length of the text, not
// with the square of a line's. Each piece knows where its text starts in the laid-out text, so a
// range of it (a highlighted sentence) can be found on the lines without laying them out again. Sizes come from the renderer's
// font measures, or from an estimate when there is no renderer (tests).

#include <string>
#include <vector>

#include "engine/Devices.h"

namespace cz {

struct TextRun {
    std::string text;
    bool bold = false;
    bool underline = false;
};

struct TextPiece {
    std::string text;
    bool bold = false;
    bool underline = false;
    float x = 0;      // from the line's left edge, design pixels
    float width = 0;
    size_t begin = 0;  // where `text` starts in the laid-out text (bytes; markup left out)
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    /// The bytes of the laid-out text the line shows, [begin, end).
    size_t begin() const { return pieces.empty() ? 0 : pieces.front().begin; }
    size_t end() const { return pieces.empty() ? 0 : pieces.back().begin + pieces.back().text.size(); }
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float width = 0;  // the widest line
    float height() const { return lineHeight * float(lines.size()); }
    /// The line that shows byte `offset` of the laid-out text (the last line for one past its
    /// end; lines are in text order, so this is a binary search).
    size_t lineOf(size_t offset) const;
};

/// Plain text as one run.
std::vector<TextRun> plainRuns(const std::string& text);
/// Text with <b>…</b> and <u>…</u> markup as runs; other text is kept as written.
std::vector<TextRun> markupRuns(const std::string& text);
/// Lays out `runs` at `size` design pixels; `wrapWidth` 0 breaks only at line feeds.
TextLayoutResult layoutText(const std::vector<TextRun>& runs, float size, float wrapWidth, float lineSpacing, Renderer* renderer);
/// Number of characters (code points) of UTF-8 text.
size_t utf8Length(const std::string& text);
/// The first `codePoints` characters of UTF-8 text (all of it when it is shorter).
std::string utf8Prefix(const std::string& text, size_t codePoints);

}  // namespace cz
