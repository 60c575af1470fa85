#pragma once
// The letterbox bars: where the window's aspect is not the view's, the bars beside (or above and
// below) the view continue the colours along its edges instead of framing it in black. Each bar
// is a one-pixel line of colours stretched across its width.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "DrawList.h"

namespace cz {

/// A bar's colours, one per target pixel along the view's edge (ARGB), from `edge`: the strip of
/// `depth` pixels along that edge (ARGB, `length` pixels long; across the strip's rows when
/// `vertical`).
void barColours(const std::vector<Uint32>& edge, int length, int depth, bool vertical, std::vector<Uint32>& line);

class LetterboxBars {
public:
    /// Target pixels read in from each edge.
    static constexpr int kEdgeDepth = 6;

    ~LetterboxBars() { drop(); }
    /// Reads the view's two edges facing the bars from the render target in force (the view's
    /// picture, drawn) and makes the bars' pictures; none where the view fills the window.
    void sample(SDL_Renderer* renderer, const ViewLayout& layout);
    /// Whether a redrawn region of the view reaches the strips the bars are made from.
    static bool reachesEdges(const SDL_Rect& region, const ViewLayout& layout);
    /// Draws the bars into the window (the render target in force).
    void draw(SDL_Renderer* renderer, const ViewLayout& layout) const;
    void drop();

private:
    SDL_Texture* bars_[2] = {nullptr, nullptr};  // left and right, or top and bottom
    bool vertical_ = false;                      // the bars are beside the view
    std::vector<Uint32> edge_, line_;
};

}  // namespace cz
