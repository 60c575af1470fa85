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
                                                    const std::vector<DrawCommand>& before, size_t first, size_t redrawnFrom,
                                                    int viewW, int viewH,
                                                    const std::function<bool(const DrawCommand&)>& cutsCleanly) {
    if (clips.size() != now.size()) return std::nullopt;
    // The frames as a common beginning, a common end, and between them what `now` has instead of
    // what `before` had (a line of text scrolled in or out): all of that middle is drawn again.
    const size_t n = now.size(), m = before.size();
    first = std::min({first, n, m});
    while (first < n && first < m && now[first] == before[first]) ++first;  // (under the same clips: the same commands set them)
    size_t last = 0;  // the commands both end with
    while (last < n - first && last < m - first && now[n - 1 - last] == before[m - 1 - last]) ++last;
    // A clip that changed changes what the commands under it show: where each of them draws in
    // this frame, and where it drew in the last.
    std::vector<SDL_Rect> regions;
    SDL_Rect beforeClip = kNoClip;
    std::vector<SDL_Rect> beforeClips(m, kNoClip);
    for (size_t j = 0; j < m; ++j) {
        const DrawCommand& b = before[j];
        if (b.kind == DrawCommand::Kind::Clip) beforeClip = {b.srcX, b.srcY, b.srcW, b.srcH};
        if (b.kind == DrawCommand::Kind::NoClip) beforeClip = kNoClip;
        beforeClips[j] = beforeClip;
    }
    auto sameClip = [](const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    if (n != m || first < n) {
        // The clear is the first command of every frame: a frame with another one, or none, is drawn whole.
        if (n == 0 || m == 0 || now[0].kind != DrawCommand::Kind::Clear || !(now[0] == before[0])) return std::nullopt;
    }
    for (size_t i = first; i < n; ++i) {
        const DrawCommand& a = now[i];
        const bool inEnd = i >= n - last;
        const size_t j = inEnd ? i - n + m : i;  // its counterpart in `before`
        const bool paired = inEnd || (n == m);
        if (paired && a.kind != before[j].kind) return std::nullopt;
        if (!a.draws()) continue;
        if (paired && a == before[j] && sameClip(clips[i], beforeClips[j])) continue;
        addChangedRegion(regions, DrawList::touched(a, clips[i], viewW, viewH));
        if (paired) addChangedRegion(regions, DrawList::touched(before[j], beforeClips[j], viewW, viewH));
    }
    if (n != m)  // what `before` drew in its middle is gone
        for (size_t j = first; j < m - last; ++j)
            if (before[j].draws()) addChangedRegion(regions, DrawList::touched(before[j], beforeClips[j], viewW, viewH));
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
