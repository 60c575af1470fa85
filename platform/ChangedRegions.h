#pragma once
// The changed regions: where a frame's picture differs from the previous frame's, found by
// comparing their draw lists, so that only those rectangles are drawn again.

#include <SDL.h>

#include <functional>
#include <optional>
#include <vector>

#include "DrawList.h"

namespace cz {

/// Separate changed regions kept apart before they are drawn as one.
inline constexpr size_t kMaxChangedRegions = 8;

/// Adds a rectangle to disjoint regions, merging it with those it meets; past
/// kMaxChangedRegions, one rectangle round them all.
void addChangedRegion(std::vector<SDL_Rect>& regions, SDL_Rect r);

/// The regions of a `viewW` x `viewH` view where the frame `now` (with its clips `clips`, as
/// DrawList::activeClips) differs from `before` (the first `first` commands equal), where they
/// draw or drew under clips that changed included, grown until no scaled or turned copy from
/// `redrawnFrom` on crosses an edge of one. Frames of different lengths are compared as a common
/// beginning and end round a middle that differs (a line of text scrolled in or out), all drawn
/// again. None when the frames differ in their clear or in the kinds of commands they pair, or
/// when the regions cover most of the view (then drawing it all costs about the same).
/// `cutsCleanly` says whether a command drawn cut by a clip gives the same pixels as drawn whole
/// (DrawCommand::cutsCleanly, or more where the renderer knows its pictures).
std::optional<std::vector<SDL_Rect>> changedRegions(const std::vector<DrawCommand>& now, const std::vector<SDL_Rect>& clips,
                                                    const std::vector<DrawCommand>& before, size_t first, size_t redrawnFrom,
                                                    int viewW, int viewH,
                                                    const std::function<bool(const DrawCommand&)>& cutsCleanly = nullptr);

}  // namespace cz
