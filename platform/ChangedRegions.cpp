#include "ChangedRegions.h"

namespace cz {

namespace {

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

bool inside(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

}  // namespace

void addChangedRegion(std::vector<SDL_Rect>& regions, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (size_t i = 0; i < regions.size();) {
        if (SDL_HasIntersection(&regions[i], &r)) {
            r = unite(regions[i], r);
            regions.erase(regions.begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    regions.push_back(r);
    if (regions.size() > kMaxChangedRegions) {
        SDL_Rect all = regions.front();
        for (const SDL_Rect& other : regions) all = unite(all, other);
        regions.assign(1, all);
    }
}

std::optional<std::vector<SDL_Rect>> changedRegions(const std::vector<DrawCommand>& now, const std::vector<SDL_Rect>& clips,
                                                    const std::vector<DrawCommand>& before, size_t first,
                                                    size_t redrawnFrom, int viewW, int viewH,
                                                    const std::function<bool(const DrawCommand&)>& cutsCleanly) {
    if (now.size() != before.size() || clips.size() != now.size()) return std::nullopt;
    // A clip that changed changes what the commands under it show: where each of them draws in
    // this frame, and where it drew in the last.
    std::vector<SDL_Rect> regions;
    SDL_Rect beforeClip = kNoClip;
    for (size_t i = 0; i < now.size(); ++i) {
        const DrawCommand& a = now[i];
        const DrawCommand& b = before[i];
        if (b.kind == DrawCommand::Kind::Clip) beforeClip = {b.srcX, b.srcY, b.srcW, b.srcH};
        if (b.kind == DrawCommand::Kind::NoClip) beforeClip = kNoClip;
        if (i < first) continue;
        if (a.kind != b.kind || (a.kind == DrawCommand::Kind::Clear && !(a == b))) return std::nullopt;
        if (!a.draws()) continue;
        const SDL_Rect& clip = clips[i];
        const bool sameClip = clip.x == beforeClip.x && clip.y == beforeClip.y && clip.w == beforeClip.w &&
                              clip.h == beforeClip.h;
        if (a == b && sameClip) continue;
        addChangedRegion(regions, DrawList::touched(a, clip, viewW, viewH));
        addChangedRegion(regions, DrawList::touched(b, beforeClip, viewW, viewH));
    }
    // A scaled or turned copy cut by a region's edge may sample its picture a pixel off: the
    // region grows to hold it whole.
    for (bool grew = !regions.empty(); grew;) {
        grew = false;
        for (size_t i = redrawnFrom; i < now.size() && !grew; ++i) {
            const DrawCommand& c = now[i];
            if (cutsCleanly ? cutsCleanly(c) : c.cutsCleanly()) continue;
            const SDL_Rect t = DrawList::touched(c, clips[i], viewW, viewH);
            if (t.w <= 0) continue;
            for (const SDL_Rect& r : regions)
                if (SDL_HasIntersection(&t, &r) && !inside(t, r)) {
                    addChangedRegion(regions, t);
                    grew = true;
                    break;
                }
        }
    }
    double area = 0;
    for (const SDL_Rect& r : regions) area += double(r.w) * r.h;
    if (area > 0.5 * double(viewW) * viewH) return std::nullopt;
    return regions;
}

}  // namespace cz
