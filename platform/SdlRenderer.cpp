#include "SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "ChangedRegions.h"
#include "DrawList.h"
#include "LetterboxBars.h"
#include "PictureCache.h"
#include "PngFile.h"
#include "SdlCpuFeatures.h"
#include "StillLayer.h"
#include "StretchedCopies.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace cz {

namespace {

// A minimized window reports a zero size: the view keeps a small picture meanwhile.
constexpr float kMinimizedScale = 0.25f;
// Any window shows the whole view, however small (the desktop's window has a minimum size,
// kMinWindowWidth x kMinWindowHeight; a browser's canvas may not).
constexpr float kMinScale = 1.f / 32;

/// CANTALUZ_SHOW_REDRAW=1: every redrawn region is outlined in the window.
bool showRedrawFromEnvironment() {
    const char* v = std::getenv("CANTALUZ_SHOW_REDRAW");
    return v && std::strcmp(v, "1") == 0;
}

}  // namespace

float SdlRenderer::scaleFor(int outputW, int outputH) {
    if (outputW <= 0 || outputH <= 0) return kMinimizedScale;
    return std::max(std::min(outputW / kDesignWidth, outputH / kDesignHeight), kMinScale);
}

std::shared_ptr<PicturesDecodedAhead> SdlRenderer::decodeAhead(std::vector<PictureFile> files, float scale) {
    auto ahead = std::make_shared<PicturesDecodedAhead>();
    ahead->scale = scale;
    readCpuFeaturesBeforeThreads();
    for (PictureFile& file : files) {
        auto shared = std::make_shared<const PictureFile>(std::move(file));
        auto decode = [shared, scale] { return decodePictureForScale(shared->bytes, shared->density, scale); };
        ahead->pictures.push_back({shared, std::async(std::launch::async, decode)});
    }
    return ahead;
}

struct SdlRenderer::Impl {
    SDL_Window* window;
    SDL_Renderer* renderer;
    Bytes regularFont, boldFont;
    std::map<std::pair<bool, int>, TTF_Font*> fonts;  // (bold, pixel size)
    PictureCache pictures;
    StretchedCopies stretched;
    // Tiles of one colour each (drawAsTiles): a few colours of 256 x 256 pixels.
    static constexpr int kTileSize = 256;
    static constexpr size_t kMaxTiles = 4;
    std::vector<std::pair<Uint32, SDL_Texture*>> tiles;

    ViewLayout layout;
    // The view is drawn into `target`, a texture copied letterboxed into the window, except
    // where the software renderer's window is exactly the view's size: then the view is drawn in
    // the window itself (`direct`), whose picture SDL keeps from frame to frame: one copy of the
    // whole view less per frame, and its memory.
    SDL_Texture* target = nullptr;
    bool direct = false;
    // SDL's software renderer: only there do the still layer and the changed regions pay (an
    // accelerated renderer draws a whole frame in less time than it takes to find what changed).
    bool software = false;
    bool wholeFrames = false;  // set by drawWholeFrames
    bool keepCopies = true;    // set by keepStretchedCopies
    SDL_Rect drawnClip = kNoClip;  // the own clip (in the frame) of the command being drawn
    bool showRedraw = showRedrawFromEnvironment();
    bool hasView() const { return direct || target; }
    LetterboxBars bars;

    DrawList frame;
    std::vector<DrawCommand> previous;  // the last frame's commands
    StillLayer layer;
    // The view shows the picture of `previous` (false once it was made again or lost): a frame
    // that differs from it only after the layer redraws only the region that changed.
    bool viewHolds = false;
    std::vector<SDL_Rect> redrawn;  // the regions of the view drawn in the last frame
    SDL_Texture* scratch = nullptr;  // where a region with scaled copies across its edges is drawn
    std::vector<size_t> touching;    // the commands a region's redraw draws

    bool invalidated = true;
    // The window shows the view as last composed, bars included (the software renderer keeps
    // its window's picture): the next frame copies only the regions it drew again. False when
    // the window may have lost it (exposed, resized) or the bars changed.
    bool windowHolds = false;
    bool presented = false;

    Impl(SDL_Window* w, SDL_Renderer* r, Bytes regular, Bytes bold)
        : window(w), renderer(r), regularFont(std::move(regular)), boldFont(std::move(bold)), pictures(r), stretched(r) {}

    std::vector<DrawCommand>& commands() { return frame.commands(); }
    bool caching() const { return software && !wholeFrames; }

    ViewLayout currentLayout() const {
        ViewLayout l;
        SDL_GetRendererOutputSize(renderer, &l.outputW, &l.outputH);
        l.scale = SdlRenderer::scaleFor(l.outputW, l.outputH);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
            l.scale = std::max(kMinScale, std::min({l.scale, info.max_texture_width / kDesignWidth,
                                                    info.max_texture_height / kDesignHeight}));
        l.targetW = std::max(1, int(std::lround(kDesignWidth * l.scale)));
        l.targetH = std::max(1, int(std::lround(kDesignHeight * l.scale)));
        l.offsetX = (l.outputW - l.targetW) / 2;
        l.offsetY = (l.outputH - l.targetH) / 2;
        return l;
    }

    void updateTarget() {
        const ViewLayout l = currentLayout();
        const bool inWindow = software && l.targetW == l.outputW && l.targetH == l.outputH;
        if (hasView() && inWindow == direct && l.targetW == layout.targetW && l.targetH == layout.targetH) {
            if (!(l == layout)) invalidated = true, windowHolds = false;
            layout = l;
            return;
        }
        const bool rescaled = l.scale != layout.scale;
        layout = l;
        if (rescaled) pictures.remake(layout.scale), stretched.clear();
        // The stretched copies of three views: a background, a panel's middle and a photo, at most.
        stretched.setBudget(3 * int64_t(l.targetW) * l.targetH);
        layer.drop();
        viewHolds = false;
        if (target) SDL_DestroyTexture(target);
        target = nullptr;
        direct = inWindow;
        invalidated = true;
        windowHolds = false;
        if (direct) return;
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, l.targetW, l.targetH);
        if (target) {
            // Copied 1:1 into the window, opaque.
            SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
            SDL_SetRenderTarget(renderer, target);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderTarget(renderer, nullptr);
        }
    }

    TTF_Font* font(bool bold, int pixelSize) {
        pixelSize = std::max(1, pixelSize);
        auto [it, added] = fonts.try_emplace({bold, pixelSize}, nullptr);
        if (added) {
            const Bytes& bytes = bold && !boldFont.empty() ? boldFont : regularFont;
            if (SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size())))
                it->second = TTF_OpenFontRW(rw, 1, pixelSize);
            // Light hinting leaves advances unrounded, so text measured at the design size and
            // rendered at the window's size has the same width (full hinting drifts by 5%).
            if (it->second) TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
        }
        return it->second;
    }

    void closeFonts() {
        for (auto& [key, font] : fonts)
            if (font) TTF_CloseFont(font);
        fonts.clear();
    }

    /// Grows the layer over the commands that have stayed the same lately. Only the added
    /// commands are drawn: the layer already holds the picture of the ones before.
    void growLayer(size_t still) {
        const size_t to = layer.growTo(still);
        if (to == 0) return;
        if (layer.held() == 0) {
            SDL_Texture* t = layer.start(renderer, layout.targetW, layout.targetH);
            if (!t) return;
            replay(t, 0, to);
        } else {
            layer.keepCopyBeforeGrowing(renderer);
            replay(layer.texture(), layer.held(), to);
        }
        layer.hold(commands(), to);
    }

    /// A frame equal to the previous one is not drawn; a layer may still grow, but none is made
    /// while the picture rests (a layer only speeds up frames that change).
    void keepView() {
        if (!caching()) return;
        const size_t still = layer.track(commands(), previous);
        if (layer.texture()) growLayer(still);
    }

    /// The view's picture: the target, or the window when the view is drawn in it.
    SDL_Texture* view() const { return direct ? nullptr : target; }

    /// Draws the frame's commands into the view. Where they differ from the previous frame's
    /// only in small regions, only those are drawn again, in the layer (where they reach into
    /// it) and in the view. Otherwise the frame starts from a copy of the layer where it
    /// begins with the layer's commands (the layer made again where it no longer does) and draws
    /// the rest.
    void drawView() {
        const size_t n = commands().size();
        redrawn.clear();
        if (!caching()) {
            replay(view(), 0, n);
            viewHolds = true;
            redrawn.push_back({0, 0, layout.targetW, layout.targetH});
            sampleBars();
            return;
        }
        const size_t still = layer.track(commands(), previous);
        size_t held = layer.held();
        if (viewHolds && (held == 0 || layer.begins(previous))) {
            // Commands in the layer are left alone unless the change reaches into it.
            auto regions = changedRegions(commands(), frame.activeClips(), previous, still, still >= held ? held : 0,
                                          layout.targetW, layout.targetH,
                                          // (a scaled copy across a region's edge is drawn whole
                                          // in the scratch picture; a turned one grows it)
                                          [](const DrawCommand& c) { return c.angle == 0; });
            // A change inside the layer is drawn twice (in the layer and in the view). Where that
            // part keeps changing, the layer is made again up to it, so that its next changes
            // fall after the layer.
            const bool inLayer = regions && still < held;
            if (inLayer && layer.keepsChangingInside()) regions.reset();
            if (regions) {
                bool edges = false;
                for (const SDL_Rect& region : *regions) {
                    if (inLayer) redrawRegion(layer.texture(), region, 0, held);
                    redrawRegion(view(), region, held, n);
                    edges = edges || LetterboxBars::reachesEdges(region, layout);
                }
                if (inLayer) layer.changedInside(commands(), still);
                redrawn = *regions;
                if (edges) sampleBars();
                growLayer(still);
                return;
            }
        }
        if (!layer.begins(commands()) && !layer.goBack(renderer, commands())) layer.forget();
        growLayer(still);
        held = layer.held();
        if (held > 0) {
            SDL_SetRenderTarget(renderer, view());
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderCopy(renderer, layer.texture(), nullptr, nullptr);
        }
        replay(view(), held, n);
        viewHolds = true;
        redrawn.push_back({0, 0, layout.targetW, layout.targetH});
        sampleBars();
    }

    /// Draws `region` of `into` again with the commands [from, to) that touch it: from the first
    /// command, the clear colour first; for the view, from the layer's end, the layer's picture
    /// first. A command that cuts cleanly is drawn cut to the region. Where one that does not (a
    /// scaled copy, which cut by a clip may sample its picture a pixel off) crosses the region's
    /// edge, the region is drawn in a scratch picture as large as the view, that command whole,
    /// and the region alone is copied back: its pixels are those of the frame drawn whole.
    void redrawRegion(SDL_Texture* into, const SDL_Rect& region, size_t from, size_t to) {
        const std::vector<DrawCommand>& list = commands();
        const std::vector<SDL_Rect>& clips = frame.activeClips();
        bool crossed = false;
        touching.clear();
        for (size_t i = from; i < to; ++i) {
            const DrawCommand& c = list[i];
            if (!c.draws()) continue;
            const SDL_Rect t = DrawList::touched(c, clips[i], layout.targetW, layout.targetH);
            if (t.w <= 0 || !SDL_HasIntersection(&t, &region)) continue;
            touching.push_back(i);
            SDL_Rect both{0, 0, 0, 0};
            crossed = crossed || (!cutsCleanly(c) && !cutsCleanlyAsKeptCopy(c, clips[i]) &&
                                  !(SDL_IntersectRect(&t, &region, &both) && SDL_RectEquals(&both, &t)));
        }
        // (Drawn at the same place: a turned copy moved by whole pixels may land a pixel apart.)
        const bool scratched = crossed && useScratch(layout.targetW, layout.targetH);
        SDL_SetRenderTarget(renderer, scratched ? scratch : into);
        SDL_RenderSetClipRect(renderer, nullptr);
        if (from == 0) {
            const DrawCommand& clear = list.front();
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderFillRect(renderer, &region);
        } else {
            SDL_RenderCopy(renderer, layer.texture(), &region, &region);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (size_t i : touching) {
            const DrawCommand& c = list[i];
            SDL_Rect clip = region;
            if (scratched && !cutsCleanly(c) && !cutsCleanlyAsKeptCopy(c, clips[i])) {
                if (clips[i].w >= 0) clip = clips[i];
                else clip = {0, 0, layout.targetW, layout.targetH};
            } else if (clips[i].w >= 0 && !SDL_IntersectRect(&clips[i], &region, &clip)) {
                continue;
            }
            SDL_RenderSetClipRect(renderer, &clip);
            drawnClip = clips[i];
            draw(c);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        if (scratched) {
            SDL_SetRenderTarget(renderer, into);
            SDL_RenderCopy(renderer, scratch, &region, &region);
        }
        SDL_SetRenderTarget(renderer, nullptr);
    }

    /// The scratch picture, at least `w` x `h`; false when it cannot be made (the region is then
    /// drawn in place, where a scaled copy cut by its edge may be a pixel off).
    bool useScratch(int w, int h) {
        int sw = 0, sh = 0;
        if (scratch) SDL_QueryTexture(scratch, nullptr, nullptr, &sw, &sh);
        if (scratch && sw >= w && sh >= h) return true;
        if (scratch) SDL_DestroyTexture(scratch);
        scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(w, sw),
                                    std::max(h, sh));
        if (scratch) SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_NONE);
        return scratch != nullptr;
    }
    void dropScratch() {
        if (scratch) SDL_DestroyTexture(scratch);
        scratch = nullptr;
    }

    /// Whether a command drawn cut by a clip gives the same pixels as drawn whole: a plain copy
    /// or a fill, and a picture of one colour however it is stretched (any pixel it samples is
    /// that colour).
    bool cutsCleanly(const DrawCommand& c) {
        if (c.cutsCleanly()) return true;
        if (c.kind != DrawCommand::Kind::Texture || c.angle != 0) return false;
        const CachedTexture* t = pictures.known(c.texture);
        Uint32 argb = 0;
        return t && t->look.solidWithin({c.srcX, c.srcY, c.srcW, c.srcH}, argb);
    }

    /// Whether a command of this frame names a texture freed since it was drawn: the frame
    /// leaves it out, so it equals no earlier picture that showed it.
    bool namesFreedTexture() {
        for (const DrawCommand& c : commands())
            if (c.kind == DrawCommand::Kind::Texture && !pictures.has(c.texture)) return true;
        return false;
    }

    /// Draws an unturned copy of a part of a picture that is one colour (a plain picture, the
    /// middle of a panel) as a fill of that colour, which costs a fraction of a stretched or
    /// blended copy, with the same pixels (plainFill).
    bool drawAsFill(const DrawCommand& c, const PictureLook& look, const SDL_Rect& src) {
        if (c.angle != 0) return false;
        const std::optional<PlainFill> fill = plainFill(look, src, c.r, c.g, c.b, c.a);
        if (!fill) return false;
        // (The same pixels are the software renderer's arithmetic: an accelerated one fills only
        // a plain opaque picture drawn opaque, as it always did.)
        if (!software && !(look.solid && look.opaque && c.a == 255)) return false;
        // A copy under a pixel wide draws nothing (a fill would draw one), nor one of alpha 0.
        if (c.w < 1 || c.h < 1 || fill->a == 0) return true;
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        SDL_SetRenderDrawBlendMode(renderer, fill->a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, fill->r, fill->g, fill->b, fill->a);
        SDL_RenderFillRectF(renderer, &dst);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return true;
    }

    /// Whether a kept stretched copy may stand for this command (an unturned, unflipped
    /// stretched copy of `texture`'s part `src`, drawn under its own clip `own`) with the same
    /// pixels: SDL's copy stretches the whole part first, unless the command's own clip cuts it
    /// inside the view (it then stretches only what shows, a pixel apart). A clip of a region
    /// drawn again may cut the kept copy: a 1:1 copy cuts cleanly.
    bool mayUseStretchedCopy(const DrawCommand& c, const SDL_Rect& src, const SDL_Rect& own) const {
        if (!software || !keepCopies || c.kind != DrawCommand::Kind::Texture || c.angle != 0 || c.flip != SDL_FLIP_NONE)
            return false;
        const SDL_Rect dst{int(c.x), int(c.y), int(c.w), int(c.h)};
        if (dst.w == src.w && dst.h == src.h) return false;
        const bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= layout.targetW && dst.y + dst.h <= layout.targetH;
        SDL_Rect shown{0, 0, 0, 0};
        return !inside || own.w < 0 || (SDL_IntersectRect(&own, &dst, &shown) && SDL_RectEquals(&shown, &dst));
    }

    /// The kept stretched copy for the command being drawn (under its own clip `drawnClip`), or null.
    SDL_Texture* stretchedCopy(const DrawCommand& c, SDL_Texture* texture, const SDL_Rect& src) {
        if (!mayUseStretchedCopy(c, src, drawnClip)) return nullptr;
        return stretched.get(c.texture, texture, src, int(c.w), int(c.h));
    }

    /// Whether the command, under its own clip `own`, is drawn by a stretched copy already kept,
    /// which cuts cleanly.
    bool cutsCleanlyAsKeptCopy(const DrawCommand& c, const SDL_Rect& own) const {
        const SDL_Rect src{c.srcX, c.srcY, c.srcW, c.srcH};
        return mayUseStretchedCopy(c, src, own) && stretched.holds(c.texture, src, int(c.w), int(c.h));
    }

    /// Draws a stretched copy of a translucent part of one colour, untinted (which no fill draws
    /// with the same pixels), as 1:1 copies of a tile of that colour side by side: SDL blends
    /// every pixel of such a copy alone, and the stretched part is that colour throughout, cut
    /// by a clip or not. A tile costs no more than its colour's pixels, where a kept stretched
    /// copy of a panel's shadow takes a whole view's.
    bool drawAsTiles(const DrawCommand& c, const PictureLook& look, const SDL_Rect& src) {
        Uint32 argb = 0;
        if (!software || !keepCopies || c.angle != 0 || !look.solidWithin(src, argb)) return false;
        const SDL_Rect dst{int(c.x), int(c.y), int(c.w), int(c.h)};
        if (dst.w == src.w && dst.h == src.h) return false;
        SDL_Texture* tile = solidTile(argb);
        if (!tile) return false;
        SDL_SetTextureBlendMode(tile, SDL_BLENDMODE_BLEND);
        for (int y = 0; y < dst.h; y += kTileSize)
            for (int x = 0; x < dst.w; x += kTileSize) {
                const SDL_Rect part{0, 0, std::min(kTileSize, dst.w - x), std::min(kTileSize, dst.h - y)};
                const SDL_Rect at{dst.x + x, dst.y + y, part.w, part.h};
                SDL_RenderCopy(renderer, tile, &part, &at);
            }
        return true;
    }

    /// A tile of one colour (ARGB), made once for each colour drawn so.
    SDL_Texture* solidTile(Uint32 argb) {
        for (const auto& [colour, tile] : tiles)
            if (colour == argb) return tile;
        if (tiles.size() >= kMaxTiles) dropTiles();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTileSize, kTileSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        SDL_FillRect(s, nullptr, argb);
        SDL_Texture* tile = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        if (tile) tiles.emplace_back(argb, tile);
        return tile;
    }
    void dropTiles() {
        for (const auto& [colour, tile] : tiles) SDL_DestroyTexture(tile);
        tiles.clear();
    }

    /// Draws a blended, unturned, unflipped 1:1 copy as the copy of the picture's inked part
    /// alone: a blend leaves every pixel where the picture is fully transparent as it was. False
    /// where it is not such a copy (or the picture's ink is unknown): copied whole.
    bool copyInkedPart(const DrawCommand& c, const CachedTexture& picture, const SDL_Rect& src) {
        const PictureLook& look = picture.look;
        if (!software || !keepCopies || !look.inkKnown || int(c.w) != src.w || int(c.h) != src.h) return false;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(picture.texture, &blend);
        if (blend != SDL_BLENDMODE_BLEND) return false;
        // (A part reaching past the picture's edge is cut to it by SDL, and then stretched.)
        int w = 0, h = 0;
        SDL_QueryTexture(picture.texture, nullptr, nullptr, &w, &h);
        if (src.x < 0 || src.y < 0 || src.x + src.w > w || src.y + src.h > h) return false;
        SDL_Rect part{0, 0, 0, 0};
        if (!SDL_IntersectRect(&src, &look.inked, &part)) return true;  // nothing of it shows
        const SDL_FRect dst{c.x + float(part.x - src.x), c.y + float(part.y - src.y), float(part.w), float(part.h)};
        SDL_RenderCopyF(renderer, picture.texture, &part, &dst);
        return true;
    }

    /// Draws a Texture or Fill command where the renderer draws now.
    void draw(const DrawCommand& c) {
        if (c.kind == DrawCommand::Kind::Fill) {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            const SDL_FRect rect{c.x, c.y, c.w, c.h};
            SDL_RenderFillRectF(renderer, &rect);
            return;
        }
        CachedTexture* picture = pictures.ready(c.texture, layout.scale);
        if (!picture) return;
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        const SDL_Rect src{c.srcX, c.srcY, c.srcW, c.srcH};
        if (drawAsFill(c, picture->look, src) || drawAsTiles(c, picture->look, src)) return;
        const PictureLook& look = picture->look;
        SDL_Texture* t = picture->texture;
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        // An opaque picture drawn whole and unturned covers what is below: a copy, several
        // times cheaper than a blend in the software renderer, with the same pixels.
        SDL_SetTextureBlendMode(t, look.opaque && c.a == 255 && c.angle == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The plain copy is much cheaper in the software renderer.
        if (c.angle == 0 && c.flip == SDL_FLIP_NONE) {
            if (copyInkedPart(c, *picture, src)) return;
            if (SDL_Texture* kept = stretchedCopy(c, t, src)) {
                SDL_SetTextureColorMod(kept, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(kept, c.a);
                SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(t, &blend);
                SDL_SetTextureBlendMode(kept, blend);
                SDL_RenderCopyF(renderer, kept, nullptr, &dst);
                return;
            }
            SDL_RenderCopyF(renderer, t, &src, &dst);
        } else SDL_RenderCopyExF(renderer, t, &src, &dst, c.angle, nullptr, c.flip);
    }

    /// Whether a command paints every pixel of the view opaquely, hiding all drawn before it.
    bool coversView(size_t index) {
        const DrawCommand& c = commands()[index];
        if (!c.draws()) return false;
        if (c.a != 255 || c.x > 0 || c.y > 0 || c.x + c.w < float(layout.targetW) || c.y + c.h < float(layout.targetH))
            return false;
        if (frame.clipBefore(index).w >= 0) return false;  // a clip keeps it from the whole view
        if (c.kind == DrawCommand::Kind::Fill) return true;
        if (c.angle != 0) return false;
        CachedTexture* t = pictures.ready(c.texture, layout.scale);  // it is drawn in any case
        return t && t->look.opaque;
    }

    /// Plays commands [from, to) into `into`, with the clip that the commands before `from` left.
    void replay(SDL_Texture* into, size_t from, size_t to) {
        const std::vector<DrawCommand>& list = commands();
        // What a later opaque cover of the whole view hides (a screen under its fade overlay, a
        // background under a full-screen one) is not drawn.
        for (size_t i = to; i-- > from;)
            if (coversView(i)) {
                from = i;
                break;
            }
        SDL_SetRenderTarget(renderer, into);
        const SDL_Rect clip = frame.clipBefore(from);
        SDL_RenderSetClipRect(renderer, clip.w >= 0 ? &clip : nullptr);
        drawnClip = clip;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (size_t i = from; i < to; ++i) {
            const DrawCommand& c = list[i];
            switch (c.kind) {
                case DrawCommand::Kind::Clear:
                    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                    SDL_RenderClear(renderer);
                    break;
                case DrawCommand::Kind::Texture:
                case DrawCommand::Kind::Fill: draw(c); break;
                case DrawCommand::Kind::Clip: {
                    const SDL_Rect rect{c.srcX, c.srcY, c.srcW, c.srcH};
                    SDL_RenderSetClipRect(renderer, &rect);
                    drawnClip = rect;
                    break;
                }
                case DrawCommand::Kind::NoClip:
                    SDL_RenderSetClipRect(renderer, nullptr);
                    drawnClip = kNoClip;
                    break;
            }
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
    }

    /// The bars follow the view's edges once the frame is drawn in the view.
    void sampleBars() {
        if (direct) {  // the view fills the window
            bars.drop();
            return;
        }
        SDL_SetRenderTarget(renderer, target);
        bars.sample(renderer, layout);
        windowHolds = false;  // the bars are drawn again
        SDL_SetRenderTarget(renderer, nullptr);
    }

    /// Copies into the window what the last frame drew again in the view; the whole view where
    /// the window may not hold the rest.
    void composeChanges() {
        if (!caching() || !windowHolds || direct || !target) {
            composeWindow();
            windowHolds = caching();
            return;
        }
        SDL_SetRenderTarget(renderer, nullptr);
        for (const SDL_Rect& r : redrawn) {
            const SDL_Rect dst{r.x + layout.offsetX, r.y + layout.offsetY, r.w, r.h};
            SDL_RenderCopy(renderer, target, &r, &dst);
        }
    }

    /// Draws the target texture letterboxed into the window (not yet presented).
    void composeWindow() {
        SDL_SetRenderTarget(renderer, nullptr);
        if (direct) return;  // drawn in the window already
        const SDL_Rect dst{layout.offsetX, layout.offsetY, layout.targetW, layout.targetH};
        // Black shows only where neither the view nor its bars reach.
        const bool viewFills = target && dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= layout.outputW &&
                               dst.y + dst.h >= layout.outputH;
        if (!viewFills) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        if (!target) return;
        bars.draw(renderer, layout);
        SDL_RenderCopy(renderer, target, nullptr, &dst);
    }

    /// Outlines the regions drawn in the last frame (CANTALUZ_SHOW_REDRAW=1), in a colour of
    /// their own each frame so that successive redraws can be told apart.
    void outlineRedrawn() {
        static Uint32 seed = 1;
        seed = seed * 1103515245u + 12345u;
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Uint8(seed >> 24), Uint8(seed >> 16), Uint8(seed >> 8), 255);
        for (SDL_Rect r : redrawn) {
            r.x += layout.offsetX;
            r.y += layout.offsetY;
            SDL_RenderDrawRect(renderer, &r);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
};

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, Bytes regularFont, Bytes boldFont)
    : impl_(std::make_unique<Impl>(window, renderer, std::move(regularFont), std::move(boldFont))) {
    TTF_Init();  // counted: balanced by TTF_Quit in the destructor
    SDL_RendererInfo info;
    impl_->software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    impl_->updateTarget();
}

SdlRenderer::~SdlRenderer() {
    impl_->closeFonts();
    if (impl_->target) SDL_DestroyTexture(impl_->target);
    impl_->dropScratch();
    impl_->stretched.clear();
    impl_->dropTiles();
    impl_.reset();  // the pictures, the layer and the bars
    TTF_Quit();
}

TextureId SdlRenderer::loadTexture(const Bytes& encoded, int& width, int& height) {
    if (encoded.empty()) {
        width = height = 0;
        return 0;
    }
    // Kept to be made again for another scale, like a packaged picture.
    auto kept = std::make_shared<const Bytes>(encoded);
    return loadPicture([kept](float) { return std::optional<PictureFile>(PictureFile{*kept, kPictureDensity}); }, width, height);
}

TextureId SdlRenderer::loadPicture(const PictureReader& read, int& width, int& height) {
    impl_->updateTarget();  // the scale the picture is made for
    return impl_->pictures.addPicture(read, impl_->layout.scale, width, height);
}

void SdlRenderer::takePicturesDecodedAhead(std::shared_ptr<PicturesDecodedAhead> pictures) {
    impl_->pictures.takeDecodedAhead(std::move(pictures));
}

Vec2 SdlRenderer::measureText(const std::string& utf8, const TextStyle& style) {
    // Measured at the design size whatever the window's scale, so that layout (and so every
    // line break) is the same in every window.
    TTF_Font* font = impl_->font(style.bold, int(std::lround(style.size)));
    if (!font) return {0, style.size};
    int w = 0, h = TTF_FontHeight(font);
    if (!utf8.empty()) TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
    return {float(w), float(h)};
}

TextTexture SdlRenderer::renderText(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return {0, {0, measureText(utf8, style).y}};
    // Rendered at the window's pixel size, so text stays sharp when the view is scaled up.
    const float k = impl_->layout.scale;
    TTF_Font* font = impl_->font(style.bold, int(std::lround(style.size * k)));
    if (!font) return {};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return {};
    SDL_Texture* texture = SDL_CreateTextureFromSurface(impl_->renderer, surface);
    const Vec2 size{surface->w / k, surface->h / k};
    const SDL_Rect inked = inkedBounds(surface);
    SDL_FreeSurface(surface);
    if (!texture) return {};
    return {impl_->pictures.addTexture(texture, k, inked), size};
}

void SdlRenderer::freeTexture(TextureId id) {
    // Commands of this frame that name it are skipped when the frame is drawn.
    impl_->pictures.free(id);
    impl_->stretched.forget(id);
}

void SdlRenderer::beginFrame(Color clear) {
    impl_->updateTarget();
    impl_->frame.begin(impl_->layout, clear);
}

void SdlRenderer::drawTexture(TextureId id, const Rect& src, Vec2 centre, Vec2 size, float rotation, Color tint) {
    const float s = impl_->pictures.srcScale(id);
    if (s > 0) impl_->frame.addTexture(id, s, src, centre, size, rotation, tint);
}

void SdlRenderer::fillRect(const Rect& rect, Color color) { impl_->frame.addFill(rect, color); }

void SdlRenderer::pushClip(const Rect& rect) { impl_->frame.pushClip(rect); }

void SdlRenderer::popClip() { impl_->frame.popClip(); }

void SdlRenderer::endFrame() {
    Impl& d = *impl_;
    if (d.namesFreedTexture()) {  // everything is drawn again, without it
        d.invalidated = true;
        d.viewHolds = false;
        d.layer.forget();
    }
    d.presented = d.invalidated || d.commands() != d.previous;
    d.pictures.forgetDecodedAhead(true);
    if (d.presented && d.hasView()) {
        d.drawView();
        d.composeChanges();
        if (d.showRedraw) d.outlineRedrawn();
        SDL_RenderPresent(d.renderer);
        d.invalidated = false;
    } else if (d.hasView()) {
        d.keepView();
    }
    // SDL keeps showing the last presented picture, and the target keeps it for screenshots.
    std::swap(d.commands(), d.previous);
    d.stretched.endFrame();
}

void SdlRenderer::drawWholeFrames(bool whole) {
    if (whole == impl_->wholeFrames) return;
    impl_->wholeFrames = whole;
    impl_->layer.drop();
    impl_->invalidated = true;
}

void SdlRenderer::keepStretchedCopies(bool keep) {
    impl_->keepCopies = keep;
    if (!keep) impl_->stretched.clear();
}

bool SdlRenderer::lastFramePresented() const { return impl_->presented; }

void SdlRenderer::invalidate() {
    impl_->invalidated = true;
    impl_->windowHolds = false;
}

void SdlRenderer::rest() {
    impl_->pictures.forgetDecodedAhead(false);  // what the first screen did not draw by now is decoded when it is
    impl_->layer.drop();
    impl_->dropScratch();
    impl_->stretched.clear();
    impl_->dropTiles();
    // The lists of a long screen (a story's pages) keep their room on a short one.
    impl_->frame.shrink();
    impl_->previous.shrink_to_fit();
    impl_->layer.shrink();
    impl_->closeFonts();
}

void SdlRenderer::targetsLost() {
    impl_->windowHolds = false;
    impl_->invalidated = true;
    impl_->layer.forget();
    impl_->viewHolds = false;
    impl_->stretched.clear();
}

bool SdlRenderer::windowToDesign(float windowX, float windowY, Vec2& design) const {
    const ViewLayout l = impl_->currentLayout();
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(impl_->window, &pointsW, &pointsH);
    // Mouse events come in window points; on high-density screens a point is several pixels.
    const float px = pointsW > 0 ? windowX * l.outputW / pointsW : windowX;
    const float py = pointsH > 0 ? windowY * l.outputH / pointsH : windowY;
    const float x = (px - l.offsetX) * kDesignWidth / l.targetW;
    const float y = kDesignHeight - (py - l.offsetY) * kDesignHeight / l.targetH;
    design = {std::clamp(x, 0.f, kDesignWidth), std::clamp(y, 0.f, kDesignHeight)};
    return x >= 0 && x <= kDesignWidth && y >= 0 && y <= kDesignHeight;
}

std::string SdlRenderer::screenshot(const std::string& path) {
    Impl& d = *impl_;
    // Composed again rather than read from the last presented buffer, whose content after a
    // present is undefined on GPU renderers.
    d.composeWindow();
    if (d.showRedraw) d.outlineRedrawn();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) return std::string("No se pudo crear la imagen de la captura: ") + SDL_GetError();
    std::string error;
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) != 0)
        error = std::string("No se pudo leer la pantalla para la captura: ") + SDL_GetError();
    else error = writePng(surface, path);
    SDL_FreeSurface(surface);
    SDL_RenderPresent(d.renderer);
    return error;
}

}  // namespace cz
