#pragma once
// The letterbox bars: where the window's aspect is not the view's, the bars beside (or above and
// below) the view continue the colours along its edges instead of framing it in black. Where a
// bar meets the view it is the line of the view's pixels along that edge, exactly, so the picture
// goes on with no seam; away from the view it softens into the edge's colours averaged in bands,
// so a cloud or a button that touches the edge does not run across the bar as a stripe. The
// lines are read again whenever a frame draws pixels along the edges.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "DrawList.h"

namespace cz {

/// A bar's picture, `columns` across and one row per pixel of `edge` (the view's pixels along
/// the edge, ARGB): the exact edge at the view's side (the last column when `viewAtEnd`),
/// softened away from it.
void barPicture(const std::vector<Uint32>& edge, int columns, bool viewAtEnd, std::vector<Uint32>& picture);

class LetterboxBars {
public:
    /// Columns of a bar's picture, stretched across the bar.
    static constexpr int kColumns = 48;
    /// The share of a bar, from the view out, over which the exact edge softens.
    static constexpr double kFadeShare = 0.5;
    ~LetterboxBars() { drop(); }
    /// Reads the view's two edges facing the bars from the render target in force (the view's
    /// picture, drawn) and makes the bars' pictures; none where the view fills the window.
    void sample(SDL_Renderer* renderer, const ViewLayout& layout);
    /// Whether a redrawn region of the view reaches the lines the bars are made from.
    static bool reachesEdges(const SDL_Rect& region, const ViewLayout& layout);
    /// Draws the bars into the window (the render target in force).
    void draw(SDL_Renderer* renderer, const ViewLayout& layout) const;
    void drop();

private:
    SDL_Texture* bars_[2] = {nullptr, nullptr};  // left and right, or top and bottom
    bool vertical_ = false;                      // the bars are beside the view
    std::vector<Uint32> line_, picture_, turned_;
};

}  // namespace cz
