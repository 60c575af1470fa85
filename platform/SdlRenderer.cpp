#include "SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "PngFile.h"
#include "SdlCpuFeatures.h"
#include "engine/Assets.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cz {

namespace {

// Below this the view would be unreadable; a minimized window reports a zero size.
constexpr float kMinScale = 0.25f;
// A layer of fewer commands (the clear alone) saves nothing.
constexpr size_t kMinLayerCommands = 2;
// Seconds that drawing a change inside the layer may take before a part that keeps changing
// is left out of the layer (a quarter of a frame at 60 Hz).
constexpr double kLayerRegionBudget = 0.004;
// A command that changed this many frames ago no longer keeps the layer from growing over it.
constexpr int kQuietFramesToGrow = 30;
// Separate changed regions kept apart before they are drawn as one.
constexpr size_t kMaxRegions = 8;

/// Where the design view sits in the window, in window pixels.
struct Layout {
    int outputW = 0, outputH = 0;  // the window's drawable size
    int targetW = 1, targetH = 1;  // the target texture: the design view times the scale
    float scale = 1;               // target pixels per design pixel
    int offsetX = 0, offsetY = 0;  // top-left corner of the view in the window (letterbox bars)
    bool operator==(const Layout&) const = default;
};

Uint8 channel(float c) { return Uint8(std::lround(std::clamp(c, 0.f, 1.f) * 255)); }

/// One drawing call of a frame, kept so that an unchanged frame can be recognised and skipped.
struct Command {
    enum class Kind : uint8_t { Clear, Texture, Fill, Clip, NoClip };
    Kind kind = Kind::Clear;
    TextureId texture = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // texture pixels; also the clip rectangle
    float x = 0, y = 0, w = 0, h = 0;            // target pixels
    double angle = 0;                            // degrees clockwise on screen
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Command&) const = default;
};

/// What a picture holds, found once when it is decoded.
struct Look {
    bool opaque = false;  // no transparency: copied, not blended, when drawn plainly
    // One colour only (a white square stretched over the view to hide it, a panel's plain fill):
    // drawn opaque, a fill of that colour, which costs a fraction of a stretched copy.
    bool solid = false;
    Uint32 colour = 0;  // ARGB, when solid
};

struct Texture {
    SDL_Texture* texture = nullptr;
    // Texture pixels per unit of the callers' source rectangles: for pictures, those of the full
    // density (a half-density file, or one scaled down when loaded, has fewer); for text, the
    // scale it was rendered at (its callers only know its size in design pixels).
    float srcScale = 1;
    PictureReader read;  // a picture's file, read again to make it for another window scale
    Look look;
    // A picture is decoded when it is first drawn, not when it is loaded: what a screen hides
    // under its fade overlay in its first frame costs that frame nothing. Until then it holds
    // its file (and `srcScale` is already the one it will have).
    std::optional<PictureFile> pending;
};

/// A decoded picture (ARGB8888) and what it holds.
struct Decoded {
    SDL_Surface* surface = nullptr;
    float srcScale = 1;  // its pixels per pixel of the full density
    Look look;
};

/// What a decoded picture holds: no transparency at all, or one colour only.
Look examine(const SDL_Surface* s) {
    const auto* rows = static_cast<const Uint8*>(s->pixels);
    const Uint32 first = s->w > 0 && s->h > 0 ? *reinterpret_cast<const Uint32*>(rows) : 0;
    Uint32 alphas = 0xFF000000u;
    bool solid = true;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(rows + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x) {
            alphas &= row[x];
            solid = solid && row[x] == first;
        }
        if ((alphas & 0xFF000000u) != 0xFF000000u && !solid) break;  // neither: the answer is known
    }
    return {(alphas & 0xFF000000u) == 0xFF000000u, solid, first};
}

/// The size a picture of `w` x `h` pixels, from a file of `density` pixels per design pixel, is
/// kept at for a view drawn at `viewScale`: scaled down once to the size it is drawn at when the
/// view is smaller than the file (the software renderer then copies it 1:1, which is several
/// times cheaper than scaling it every frame, and looks the same). Returns its pixels per pixel
/// of the full density.
float keptSize(int& w, int& h, float density, float viewScale) {
    float srcScale = density / kPictureDensity;
    const float f = viewScale / density;
    const int kw = std::max(1, int(std::lround(w * f))), kh = std::max(1, int(std::lround(h * f)));
    if (f < 0.99f && (kw != w || kh != h)) {
        srcScale *= float(kw) / float(w);
        w = kw;
        h = kh;
    }
    return srcScale;
}

/// A picture decoded from a file of `density` pixels per design pixel, at its kept size (above).
/// Null surface: the file is no picture.
Decoded decodeForScale(const Bytes& encoded, float density, float viewScale) {
    Decoded d;
    d.srcScale = density / kPictureDensity;
    SDL_Surface* argb = decodePng(encoded);
    if (!argb) return d;
    d.surface = argb;
    int w = argb->w, h = argb->h;
    const float srcScale = keptSize(w, h, density, viewScale);
    if (w != argb->w || h != argb->h) {
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (small && SDL_SoftStretchLinear(argb, nullptr, small, nullptr) == 0) {
            d.srcScale = srcScale;
            d.surface = small;
            SDL_FreeSurface(argb);
        } else if (small) {
            SDL_FreeSurface(small);
        }
    }
    d.look = examine(d.surface);
    return d;
}

/// A letterbox bar's colours, one per target pixel along the view's edge, from `edge` (the
/// strip of `depth` pixels along that edge, ARGB): averaged in bands, softened along the edge so
/// a cloud or a button that touches it leaves no stripe, a little deeper than the view so the view
/// still reads as the page, and blended between the bands' centres, so the bar is a plain stretch
/// across its width (much cheaper than a filtered one).
void barColours(const std::vector<Uint32>& edge, int length, int depth, bool vertical, std::vector<Uint32>& line) {
    constexpr int kBands = 24;
    double avg[kBands][3];
    for (int b = 0; b < kBands; ++b) {
        const int from = b * length / kBands, to = std::max(from + 1, (b + 1) * length / kBands);
        Uint64 sum[3] = {0, 0, 0}, n = 0;
        for (int i = from; i < to && i < length; ++i)
            for (int k = 0; k < depth; ++k) {
                const Uint32 px = vertical ? edge[size_t(i) * depth + k] : edge[size_t(k) * length + i];
                sum[0] += (px >> 16) & 0xFF, sum[1] += (px >> 8) & 0xFF, sum[2] += px & 0xFF, ++n;
            }
        for (int c = 0; c < 3; ++c) avg[b][c] = double(sum[c]) / double(std::max<Uint64>(n, 1));
    }
    double soft[kBands][3];
    for (int b = 0; b < kBands; ++b) {
        const int before = std::max(0, b - 1), after = std::min(kBands - 1, b + 1);
        for (int c = 0; c < 3; ++c) soft[b][c] = (avg[before][c] + 2 * avg[b][c] + avg[after][c]) / 4 * 0.92;
    }
    line.resize(size_t(length));
    for (int i = 0; i < length; ++i) {
        const double at = std::clamp((i + 0.5) * kBands / length - 0.5, 0.0, double(kBands - 1));
        const int b = std::min(int(at), kBands - 2);
        const double t = at - b;
        auto tone = [&](int c) { return Uint32(std::lround(soft[b][c] * (1 - t) + soft[b + 1][c] * t)); };
        line[size_t(i)] = 0xFF000000u | tone(0) << 16 | tone(1) << 8 | tone(2);
    }
}

}  // namespace

class PicturesDecodedAhead {
public:
    struct Picture {
        std::shared_ptr<const PictureFile> file;  // shared with the thread that decodes it
        std::future<Decoded> decoded;
    };
    float scale = 1;
    std::vector<Picture> pictures;

    ~PicturesDecodedAhead() {
        for (Picture& p : pictures)
            if (p.decoded.valid()) SDL_FreeSurface(p.decoded.get().surface);
    }

    /// The picture decoded from exactly `file` for `viewScale` (waiting for it), or none.
    Decoded take(const PictureFile& file, float viewScale) {
        if (viewScale != scale) return {};
        for (Picture& p : pictures)
            if (p.decoded.valid() && p.file->density == file.density && p.file->bytes == file.bytes) return p.decoded.get();
        return {};
    }
    bool allTaken() const {
        return std::none_of(pictures.begin(), pictures.end(), [](const Picture& p) { return p.decoded.valid(); });
    }
};

float SdlRenderer::scaleFor(int outputW, int outputH) {
    return std::max(std::min(outputW / kDesignWidth, outputH / kDesignHeight), kMinScale);
}

std::shared_ptr<PicturesDecodedAhead> SdlRenderer::decodeAhead(std::vector<PictureFile> files, float scale) {
    auto ahead = std::make_shared<PicturesDecodedAhead>();
    ahead->scale = scale;
    readCpuFeaturesBeforeThreads();
    for (PictureFile& file : files) {
        auto shared = std::make_shared<const PictureFile>(std::move(file));
        auto decode = [shared, scale] { return decodeForScale(shared->bytes, shared->density, scale); };
        ahead->pictures.push_back({shared, std::async(std::launch::async, decode)});
    }
    return ahead;
}

struct SdlRenderer::Impl {
    SDL_Window* window;
    SDL_Renderer* renderer;
    Bytes regularFont, boldFont;
    std::map<std::pair<bool, int>, TTF_Font*> fonts;  // (bold, pixel size)

    std::unordered_map<TextureId, Texture> textures;
    TextureId nextTexture = 1;  // never reused: a frame is compared with the last by texture id

    Layout layout;
    // The view is drawn into `target`, a texture copied letterboxed into the window, except
    // where the software renderer's window is exactly the view's size: then the view is drawn in
    // the window itself (`direct`), whose picture SDL keeps from frame to frame: one copy of the
    // whole view less per frame, and its memory.
    SDL_Texture* target = nullptr;
    bool direct = false;
    bool software = false;  // SDL's software renderer
    bool hasView() const { return direct || target; }
    // The letterbox bars: the colours along each edge of the view, averaged in bands and
    // stretched smoothly across the bar, so the bars continue the screen instead of framing it
    // in black. Remade whenever the view's picture changes.
    SDL_Texture* bars[2] = {nullptr, nullptr};  // left and right, or top and bottom
    bool barsVertical = false;                  // the bars are beside the view
    std::vector<Uint32> edge;                   // the strip of the view a bar is made from
    std::vector<Uint32> line;                   // a bar's colours along the view's edge

    bool invalidated = true;
    bool presented = false;
    std::shared_ptr<PicturesDecodedAhead> decodedAhead;  // until the first screen took them, or rests
    std::vector<Command> commands, previous;
    std::vector<Rect> clips;  // world rectangles, each intersected with the one below

    // The still part of the view, drawn once: a texture like the target that holds the picture
    // of the first layerCommands.size() commands of a frame. A frame that begins with exactly
    // those commands starts from a copy of it and draws only the rest, so an animated frame
    // pays for what moves (and what is drawn above it). Commands equal only when they draw the
    // same pixels: texture ids are never reused, and pictures remade for another scale come
    // with a new target (and so a new layer).
    SDL_Texture* layer = nullptr;
    std::vector<Command> layerCommands;
    // The earliest command that changed lately, and the frames since it last did: the layer
    // does not grow over something that changes every few frames.
    size_t unstableFrom = 0;
    int quietFrames = 0;
    int changesInLayer = 0;         // changes inside the layer lately, each drawn into it
    double layerRegionSeconds = 0;  // how long the last one took to draw
    // The target shows the picture of `previous` (false once it was made again or lost): a
    // frame that differs from it only after the layer redraws only the region that changed.
    bool targetHolds = false;

    Impl(SDL_Window* w, SDL_Renderer* r, Bytes regular, Bytes bold)
        : window(w), renderer(r), regularFont(std::move(regular)), boldFont(std::move(bold)) {}

    Layout currentLayout() const {
        Layout l;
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
        const Layout l = currentLayout();
        const bool inWindow = software && l.targetW == l.outputW && l.targetH == l.outputH;
        if (hasView() && inWindow == direct && l.targetW == layout.targetW && l.targetH == layout.targetH) {
            if (!(l == layout)) invalidated = true;
            layout = l;
            return;
        }
        const bool rescaled = l.scale != layout.scale;
        layout = l;
        if (rescaled) remakePictures();
        dropLayer();
        targetHolds = false;
        if (target) SDL_DestroyTexture(target);
        target = nullptr;
        direct = inWindow;
        invalidated = true;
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

    /// Decodes a picture's file (read for the current scale); the full-density file when the
    /// other one cannot be decoded.
    Decoded decodePicture(const PictureReader& read, std::optional<PictureFile> file) {
        Decoded d = file && decodedAhead ? decodedAhead->take(*file, layout.scale) : Decoded{};
        if (!d.surface && file) d = decodeForScale(file->bytes, file->density, layout.scale);
        if (!d.surface && file && file->density != kPictureDensity) {
            file = read(kPictureDensity);
            if (file) d = decodeForScale(file->bytes, file->density, layout.scale);
        }
        return d;
    }

    /// Reads a picture's file for the current scale, to be decoded when it is drawn: its
    /// full-density file when the other one does not start like a picture. Writes its size at the
    /// full density and the pixels per full-density pixel it will be kept at; none: no picture.
    std::optional<PictureFile> readPicture(const PictureReader& read, int& width, int& height, float& srcScale) {
        std::optional<PictureFile> file = read(layout.scale);
        int w = 0, h = 0;
        if (file && !readPngSize(file->bytes, w, h) && file->density != kPictureDensity) file = read(kPictureDensity);
        if (!file || !readPngSize(file->bytes, w, h)) return std::nullopt;
        width = int(std::lround(w * kPictureDensity / file->density));
        height = int(std::lround(h * kPictureDensity / file->density));
        srcScale = keptSize(w, h, file->density, layout.scale);
        return file;
    }

    /// Decodes a picture that waits to be drawn; one that cannot be stays empty.
    void realize(Texture& t) {
        if (!t.pending) return;
        std::optional<PictureFile> file = std::move(t.pending);
        t.pending.reset();
        const std::string path = file ? file->path : "";
        const Decoded d = decodePicture(t.read, std::move(file));
        if (!d.surface) {
            if (path.empty()) Log::info("Una imagen no se puede descodificar (su archivo está dañado); se deja vacía.");
            else Log::info("La imagen " + path + " no se puede descodificar (su archivo está dañado); se deja vacía.");
            return;
        }
        t.texture = SDL_CreateTextureFromSurface(renderer, d.surface);
        SDL_FreeSurface(d.surface);
        if (!t.texture) return;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        t.srcScale = d.srcScale;
        t.look = d.look;
    }

    /// Makes every picture again for the current scale (the window was resized); ids stay. Each
    /// is decoded again when it is next drawn.
    void remakePictures() {
        for (auto& [id, t] : textures) {
            if (!t.read) continue;
            int w = 0, h = 0;
            float srcScale = 1;
            std::optional<PictureFile> file = readPicture(t.read, w, h, srcScale);
            if (!file) continue;
            if (t.texture) SDL_DestroyTexture(t.texture);
            t.texture = nullptr;
            t.pending = std::move(file);
            t.srcScale = srcScale;
            t.look = {};
        }
    }

    TextureId add(SDL_Texture* texture, float srcScale) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        const TextureId id = nextTexture++;
        textures[id] = {texture, srcScale, {}, {}, {}};
        return id;
    }

    // World (design pixels, y up) to target pixels (y down).
    float toTargetX(float x) const { return x * layout.targetW / kDesignWidth; }
    float toTargetY(float y) const { return (kDesignHeight - y) * layout.targetH / kDesignHeight; }

    void recordClip() {
        Command c;
        if (clips.empty()) {
            c.kind = Command::Kind::NoClip;
        } else {
            const Rect& r = clips.back();
            c.kind = Command::Kind::Clip;
            c.srcX = int(std::lround(toTargetX(r.x)));
            c.srcY = int(std::lround(toTargetY(r.y + r.h)));
            c.srcW = int(std::lround(toTargetX(r.x + r.w))) - c.srcX;
            c.srcH = int(std::lround(toTargetY(r.y))) - c.srcY;
        }
        commands.push_back(c);
    }

    bool clippedAway() const { return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0); }

    void dropLayer() {
        if (layer) SDL_DestroyTexture(layer);
        layer = nullptr;
        layerCommands.clear();
    }

    /// Follows which commands of the frames change lately; returns how many of this frame's
    /// commands equal the previous frame's.
    size_t trackChanges() {
        const size_t n = commands.size();
        size_t still = 0;
        while (still < n && still < previous.size() && commands[still] == previous[still]) ++still;
        if (still < n && still <= unstableFrom) {
            unstableFrom = still;
            quietFrames = 0;
        } else if (++quietFrames > kQuietFramesToGrow) {
            unstableFrom = still;
            quietFrames = 0;
            changesInLayer = 0;
        }
        return still;
    }

    /// Grows the layer over the commands that have stayed the same lately (not over one that
    /// changes every few frames, which would remake it each time). Only the added commands are
    /// drawn: the layer already holds the picture of the ones before.
    void growLayer(size_t still) {
        const size_t held = layerCommands.size();
        const size_t stable = std::min(still, unstableFrom);
        if (stable <= held || stable < kMinLayerCommands) return;
        if (held == 0) {
            makeLayer(stable);
            return;
        }
        replay(layer, held, stable);
        layerCommands.insert(layerCommands.end(), commands.begin() + long(held), commands.begin() + long(stable));
    }

    /// A frame equal to the previous one is not drawn; a layer may still grow, but none is made
    /// while the picture rests (a layer only speeds up frames that change).
    void keepView() {
        const size_t still = trackChanges();
        if (layer) growLayer(still);
    }

    /// Draws the frame's commands into the target. Where they differ from the previous frame's
    /// only in a small region (and not in their clips), only that region is drawn again, in the
    /// layer and in the target. Otherwise the frame starts from a copy of the layer where it
    /// begins with the layer's commands (the layer made again where it no longer does) and draws
    /// the rest.
    void drawView() {
        const size_t n = commands.size();
        const size_t still = trackChanges();
        size_t held = layerCommands.size();
        const bool sameShape = held > 0 && held <= n && targetHolds && n == previous.size() &&
                               std::equal(layerCommands.begin(), layerCommands.end(), previous.begin());
        if (sameShape) {
            // Commands in the layer are left alone unless the change reaches into it.
            auto regions = changedRegions(still, still >= held ? held : 0);
            // A change inside the layer is drawn twice (in the layer and in the target). Where
            // that part keeps changing and drawing it so takes long, the layer is made again up
            // to it, so that its next changes fall after the layer.
            const bool inLayer = regions && still < held;
            if (inLayer && changesInLayer > 0 && layerRegionSeconds > kLayerRegionBudget) regions.reset();
            if (regions) {
                const Uint64 start = SDL_GetPerformanceCounter();
                bool edges = false;
                for (const SDL_Rect& region : *regions) {
                    if (inLayer) redrawRegion(layer, region, 0, held);
                    redrawRegion(target, region, held, n);
                    edges = edges || reachesBarEdges(region);
                }
                if (inLayer) {
                    layerCommands.assign(commands.begin(), commands.begin() + long(held));
                    ++changesInLayer;
                    layerRegionSeconds = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
                }
                if (edges) updateBarsFromTarget();
                growLayer(still);
                return;
            }
        }
        const bool layerFits =
            held > 0 && held <= n && std::equal(layerCommands.begin(), layerCommands.end(), commands.begin());
        if (!layerFits) layerCommands.clear();
        growLayer(still);
        held = layerCommands.size();
        if (held > 0) {
            SDL_SetRenderTarget(renderer, target);
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderCopy(renderer, layer, nullptr, nullptr);
        }
        replay(target, held, n);
        targetHolds = true;
        updateBarsFromTarget();
    }

    /// The clip in force at each command (none: w < 0).
    std::vector<SDL_Rect> activeClips;
    void findActiveClips() {
        activeClips.assign(commands.size(), SDL_Rect{0, 0, -1, -1});
        SDL_Rect clip{0, 0, -1, -1};
        for (size_t i = 0; i < commands.size(); ++i) {
            const Command& c = commands[i];
            if (c.kind == Command::Kind::Clip) clip = {c.srcX, c.srcY, c.srcW, c.srcH};
            if (c.kind == Command::Kind::NoClip) clip = {0, 0, -1, -1};
            activeClips[i] = clip;
        }
    }

    double viewArea() const { return double(layout.targetW) * layout.targetH; }

    static SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
        if (a.w <= 0 || a.h <= 0) return b;
        if (b.w <= 0 || b.h <= 0) return a;
        SDL_Rect r;
        SDL_UnionRect(&a, &b, &r);
        return r;
    }
    static bool inside(const SDL_Rect& a, const SDL_Rect& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    }

    /// The target pixels a command may touch (a little wider, never narrower), within its clip.
    SDL_Rect touched(const Command& c, const SDL_Rect& clip) const {
        SDL_Rect r{0, 0, 0, 0};
        if (c.kind == Command::Kind::Texture || c.kind == Command::Kind::Fill) {
            float x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
            if (c.angle != 0) {  // turned about its centre: within the circle through its corners
                const float cx = c.x + c.w / 2, cy = c.y + c.h / 2, radius = std::hypot(c.w, c.h) / 2;
                x0 = cx - radius, x1 = cx + radius, y0 = cy - radius, y1 = cy + radius;
            }
            const int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
            r = {left, top, int(std::ceil(x1)) + 1 - left, int(std::ceil(y1)) + 1 - top};
        }
        const SDL_Rect view{0, 0, layout.targetW, layout.targetH};
        SDL_Rect within{0, 0, 0, 0};
        if (!SDL_IntersectRect(&r, clip.w >= 0 ? &clip : &view, &within)) return {0, 0, 0, 0};
        SDL_Rect inView{0, 0, 0, 0};
        return SDL_IntersectRect(&within, &view, &inView) ? inView : SDL_Rect{0, 0, 0, 0};
    }

    /// A plain copy of a picture at its own size, or a fill: drawn cut by a clip, it gives the
    /// same pixels as drawn whole. A scaled or turned copy cut by a clip may sample its picture
    /// a pixel off, so a region that cuts one grows to hold it whole.
    static bool cutsCleanly(const Command& c) {
        if (c.kind == Command::Kind::Fill) return true;
        return c.kind == Command::Kind::Texture && c.angle == 0 && c.flip == SDL_FLIP_NONE && float(c.srcW) == c.w &&
               float(c.srcH) == c.h;
    }

    /// Adds a rectangle to disjoint regions, merging it with those it meets.
    static void addRegion(std::vector<SDL_Rect>& regions, SDL_Rect r) {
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
        if (regions.size() > kMaxRegions) {  // many small changes: one rectangle round them all
            SDL_Rect all = regions.front();
            for (const SDL_Rect& other : regions) all = unite(all, other);
            regions.assign(1, all);
        }
    }

    /// The regions of the target where this frame's commands differ from the previous frame's
    /// (the same number of them, the first `first` equal), grown until no scaled or turned copy
    /// from `redrawnFrom` on crosses an edge; nothing when the frames differ in their clips, or
    /// when the regions are most of the view (then drawing everything after the layer costs
    /// about the same).
    std::optional<std::vector<SDL_Rect>> changedRegions(size_t first, size_t redrawnFrom) {
        findActiveClips();
        std::vector<SDL_Rect> regions;
        for (size_t i = first; i < commands.size(); ++i) {
            const Command& now = commands[i];
            const Command& before = previous[i];
            if (now == before) continue;
            if (now.kind != before.kind || now.kind == Command::Kind::Clip || now.kind == Command::Kind::NoClip ||
                now.kind == Command::Kind::Clear)
                return std::nullopt;
            addRegion(regions, touched(now, activeClips[i]));
            addRegion(regions, touched(before, activeClips[i]));
        }
        for (bool grew = !regions.empty(); grew;) {
            grew = false;
            for (size_t i = redrawnFrom; i < commands.size() && !grew; ++i) {
                const Command& c = commands[i];
                if (cutsCleanly(c)) continue;
                const SDL_Rect t = touched(c, activeClips[i]);
                if (t.w <= 0) continue;
                for (const SDL_Rect& r : regions)
                    if (SDL_HasIntersection(&t, &r) && !inside(t, r)) {
                        addRegion(regions, t);
                        grew = true;
                        break;
                    }
            }
        }
        double area = 0;
        for (const SDL_Rect& r : regions) area += double(r.w) * r.h;
        if (area > 0.5 * viewArea()) return std::nullopt;
        return regions;
    }

    /// Draws `region` of `into` again with the commands [from, to) that touch it, each cut to
    /// it (which, by changedRegions, changes no pixel they draw). From the first command: the
    /// clear colour first; for the target, from the layer's end: the layer's picture first.
    void redrawRegion(SDL_Texture* into, const SDL_Rect& region, size_t from, size_t to) {
        SDL_SetRenderTarget(renderer, into);
        SDL_RenderSetClipRect(renderer, nullptr);
        if (from == 0) {
            const Command& clear = commands.front();
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderFillRect(renderer, &region);
        } else {
            SDL_RenderCopy(renderer, layer, &region, &region);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (size_t i = from; i < to; ++i) {
            const Command& c = commands[i];
            if (c.kind != Command::Kind::Texture && c.kind != Command::Kind::Fill) continue;
            const SDL_Rect t = touched(c, activeClips[i]);
            if (t.w <= 0 || !SDL_HasIntersection(&t, &region)) continue;
            SDL_Rect clip = region;
            if (activeClips[i].w >= 0 && !SDL_IntersectRect(&activeClips[i], &region, &clip)) continue;
            SDL_RenderSetClipRect(renderer, &clip);
            draw(c);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
    }

    void makeLayer(size_t count) {
        layerCommands.clear();
        changesInLayer = 0;
        if (count == 0) return;
        if (!layer) {
            layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, layout.targetW,
                                      layout.targetH);
            if (!layer) return;
            SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);  // copied 1:1 under the rest
            SDL_SetTextureScaleMode(layer, SDL_ScaleModeNearest);
        }
        replay(layer, 0, count);
        layerCommands.assign(commands.begin(), commands.begin() + long(count));
    }

    /// Whether a command of this frame names a texture freed since it was drawn: the frame
    /// leaves it out, so it equals no earlier picture that showed it.
    bool namesFreedTexture() const {
        for (const Command& c : commands)
            if (c.kind == Command::Kind::Texture && !textures.count(c.texture)) return true;
        return false;
    }

    /// Draws a Texture or Fill command where the renderer draws now.
    void draw(const Command& c) {
        if (c.kind == Command::Kind::Fill) {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            const SDL_FRect rect{c.x, c.y, c.w, c.h};
            SDL_RenderFillRectF(renderer, &rect);
            return;
        }
        auto it = textures.find(c.texture);
        if (it == textures.end()) return;
        Texture& picture = it->second;
        realize(picture);
        if (!picture.texture) return;
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        // (Only opaque: the software renderer blends a fill more slowly than a picture.)
        const Look& look = picture.look;
        if (look.solid && look.opaque && c.angle == 0 && c.a == 255) {
            auto tinted = [&](int shift, Uint8 tint) { return Uint8(((look.colour >> shift) & 0xFF) * tint / 255); };
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, tinted(16, c.r), tinted(8, c.g), tinted(0, c.b), 255);
            SDL_RenderFillRectF(renderer, &dst);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            return;
        }
        SDL_Texture* t = picture.texture;
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        // An opaque picture drawn whole and unturned covers what is below: a copy, several
        // times cheaper than a blend in the software renderer, with the same pixels.
        SDL_SetTextureBlendMode(t, look.opaque && c.a == 255 && c.angle == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect src{c.srcX, c.srcY, c.srcW, c.srcH};
        // The plain copy is much cheaper in the software renderer.
        if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, t, &src, &dst);
        else
            SDL_RenderCopyExF(renderer, t, &src, &dst, c.angle, nullptr, c.flip);
    }

    /// Whether a command paints every pixel of the view opaquely, hiding all drawn before it.
    bool coversView(size_t index) {
        const Command& c = commands[index];
        if (c.kind != Command::Kind::Fill && c.kind != Command::Kind::Texture) return false;
        if (c.a != 255 || c.x > 0 || c.y > 0 || c.x + c.w < float(layout.targetW) || c.y + c.h < float(layout.targetH))
            return false;
        for (size_t i = index; i-- > 0;) {  // and no clip keeps it from the whole view
            if (commands[i].kind == Command::Kind::Clip) return false;
            if (commands[i].kind == Command::Kind::NoClip) break;
        }
        if (c.kind == Command::Kind::Fill) return true;
        auto it = textures.find(c.texture);
        if (it == textures.end() || c.angle != 0) return false;
        realize(it->second);  // it is drawn in any case
        return it->second.texture && it->second.look.opaque;
    }

    /// Plays commands [from, to) into `into`, with the clip that the commands before `from` left.
    void replay(SDL_Texture* into, size_t from, size_t to) {
        // What a later opaque cover of the whole view hides (a screen under its fade overlay, a
        // background under a full-screen one) is not drawn.
        for (size_t i = to; i-- > from;)
            if (coversView(i)) {
                from = i;
                break;
            }
        SDL_SetRenderTarget(renderer, into);
        SDL_RenderSetClipRect(renderer, nullptr);
        for (size_t i = from; i-- > 0;) {
            const Command& c = commands[i];
            if (c.kind == Command::Kind::Clip) {
                const SDL_Rect rect{c.srcX, c.srcY, c.srcW, c.srcH};
                SDL_RenderSetClipRect(renderer, &rect);
            }
            if (c.kind == Command::Kind::Clip || c.kind == Command::Kind::NoClip) break;
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (size_t i = from; i < to; ++i) {
            const Command& c = commands[i];
            switch (c.kind) {
                case Command::Kind::Clear:
                    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                    SDL_RenderClear(renderer);
                    break;
                case Command::Kind::Texture:
                case Command::Kind::Fill:
                    draw(c);
                    break;
                case Command::Kind::Clip: {
                    const SDL_Rect rect{c.srcX, c.srcY, c.srcW, c.srcH};
                    SDL_RenderSetClipRect(renderer, &rect);
                    break;
                }
                case Command::Kind::NoClip:
                    SDL_RenderSetClipRect(renderer, nullptr);
                    break;
            }
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
    }

    /// The bars follow the view's edges once the frame is drawn in the target.
    void updateBarsFromTarget() {
        SDL_SetRenderTarget(renderer, target);
        updateBars();
        SDL_SetRenderTarget(renderer, nullptr);
    }
    /// Whether a redrawn region reaches the strips along the edges that the bars are made from.
    bool reachesBarEdges(const SDL_Rect& r) const {
        if (layout.offsetX > 0) return r.x < kEdgeDepth || r.x + r.w > layout.targetW - kEdgeDepth;
        if (layout.offsetY > 0) return r.y < kEdgeDepth || r.y + r.h > layout.targetH - kEdgeDepth;
        return false;
    }

    static constexpr int kEdgeDepth = 6;  // target pixels read in from each edge

    void dropBars() {
        for (SDL_Texture*& t : bars)
            if (t) SDL_DestroyTexture(t), t = nullptr;
    }

    /// Reads the view's two edges facing the bars and makes their bar pictures (while the
    /// target is the render target, after the frame was drawn into it).
    void updateBars() {
        const bool vertical = layout.offsetX > 0, horizontal = layout.offsetY > 0;
        if (!vertical && !horizontal) {
            dropBars();
            return;
        }
        barsVertical = vertical;  // a bar texture of the other shape is remade below
        const int length = vertical ? layout.targetH : layout.targetW;
        const int depth = std::min(kEdgeDepth, vertical ? layout.targetW : layout.targetH);
        edge.resize(size_t(length) * depth);
        for (int side = 0; side < 2; ++side) {
            SDL_Rect strip = vertical ? SDL_Rect{side ? layout.targetW - depth : 0, 0, depth, length}
                                      : SDL_Rect{0, side ? layout.targetH - depth : 0, length, depth};
            const int pitch = (vertical ? depth : length) * 4;
            if (SDL_RenderReadPixels(renderer, &strip, SDL_PIXELFORMAT_ARGB8888, edge.data(), pitch) != 0) {
                dropBars();
                return;
            }
            barColours(edge, length, depth, vertical, line);
            SDL_Texture*& t = bars[side];
            int w = 0, h = 0;
            if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            if (t && (vertical ? h : w) != length) SDL_DestroyTexture(t), t = nullptr;
            if (!t) {
                t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      vertical ? 1 : length, vertical ? length : 1);
                if (!t) return;
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
            }
            SDL_UpdateTexture(t, nullptr, line.data(), vertical ? 4 : length * 4);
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
        if (bars[0] && bars[1]) {
            const SDL_Rect first = barsVertical ? SDL_Rect{0, dst.y, dst.x, dst.h} : SDL_Rect{dst.x, 0, dst.w, dst.y};
            const SDL_Rect second = barsVertical ? SDL_Rect{dst.x + dst.w, dst.y, layout.outputW - dst.x - dst.w, dst.h}
                                                 : SDL_Rect{dst.x, dst.y + dst.h, dst.w, layout.outputH - dst.y - dst.h};
            SDL_RenderCopy(renderer, bars[0], nullptr, &first);
            SDL_RenderCopy(renderer, bars[1], nullptr, &second);
        }
        SDL_RenderCopy(renderer, target, nullptr, &dst);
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
    for (auto& [key, font] : impl_->fonts)
        if (font) TTF_CloseFont(font);
    for (auto& [id, t] : impl_->textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    impl_->dropLayer();
    if (impl_->target) SDL_DestroyTexture(impl_->target);
    impl_->dropBars();
    TTF_Quit();
}

TextureId SdlRenderer::loadTexture(const Bytes& encoded, int& width, int& height) {
    if (encoded.empty()) {
        width = height = 0;
        return 0;
    }
    // Kept to be made again for another scale, like a packaged picture.
    auto kept = std::make_shared<const Bytes>(encoded);
    return loadPicture([kept](float) { return std::optional<PictureFile>(PictureFile{*kept, kPictureDensity}); }, width,
                       height);
}

TextureId SdlRenderer::loadPicture(const PictureReader& read, int& width, int& height) {
    width = height = 0;
    impl_->updateTarget();  // the scale the picture is made for
    int w = 0, h = 0;
    float srcScale = 1;
    std::optional<PictureFile> file = impl_->readPicture(read, w, h, srcScale);
    if (!file) return 0;
    const TextureId id = impl_->nextTexture++;
    Texture& t = impl_->textures[id];
    t.srcScale = srcScale;
    t.read = read;
    t.pending = std::move(file);
    width = w;
    height = h;
    return id;
}

void SdlRenderer::takePicturesDecodedAhead(std::shared_ptr<PicturesDecodedAhead> pictures) {
    impl_->decodedAhead = std::move(pictures);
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
    SDL_FreeSurface(surface);
    if (!texture) return {};
    return {impl_->add(texture, k), size};
}

void SdlRenderer::freeTexture(TextureId id) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return;
    // Commands of this frame that name it are skipped when the frame is drawn.
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    impl_->textures.erase(it);
}

void SdlRenderer::beginFrame(Color clear) {
    impl_->updateTarget();
    impl_->commands.clear();
    impl_->clips.clear();
    Command c;
    c.kind = Command::Kind::Clear;
    c.r = channel(clear.r), c.g = channel(clear.g), c.b = channel(clear.b), c.a = channel(clear.a);
    impl_->commands.push_back(c);
}

void SdlRenderer::drawTexture(TextureId id, const Rect& src, Vec2 centre, Vec2 size, float rotation, Color tint) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || size.x == 0 || size.y == 0 || tint.a <= 0 || impl_->clippedAway()) return;
    const float s = it->second.srcScale;
    Command c;
    c.kind = Command::Kind::Texture;
    c.texture = id;
    c.srcX = int(std::lround(src.x * s));
    c.srcY = int(std::lround(src.y * s));
    c.srcW = int(std::lround(src.w * s));
    c.srcH = int(std::lround(src.h * s));
    // A negative size is a mirrored object: SDL flips the picture inside the rectangle before
    // rotating it, as the object's own transform does.
    c.flip = SDL_RendererFlip((size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (size.y < 0 ? SDL_FLIP_VERTICAL : 0));
    c.w = impl_->toTargetX(std::fabs(size.x));
    c.h = std::fabs(size.y) * impl_->layout.targetH / kDesignHeight;
    c.x = impl_->toTargetX(centre.x) - c.w / 2;
    c.y = impl_->toTargetY(centre.y) - c.h / 2;
    // World rotation is counter-clockwise with y up; SDL turns clockwise with y down.
    c.angle = -double(rotation);
    if (c.angle == 0) {
        // Snap both edges to whole pixels: the pieces of a sliced sprite then meet exactly,
        // with no seam where two filtered edges overlap or leave a gap.
        const float x0 = std::round(c.x), y0 = std::round(c.y);
        c.w = std::round(c.x + c.w) - x0;
        c.h = std::round(c.y + c.h) - y0;
        c.x = x0;
        c.y = y0;
    }
    c.r = channel(tint.r), c.g = channel(tint.g), c.b = channel(tint.b), c.a = channel(tint.a);
    impl_->commands.push_back(c);
}

void SdlRenderer::fillRect(const Rect& rect, Color color) {
    if (rect.w == 0 || rect.h == 0 || color.a <= 0 || impl_->clippedAway()) return;
    const float x0 = std::min(rect.x, rect.x + rect.w), x1 = std::max(rect.x, rect.x + rect.w);
    const float y0 = std::min(rect.y, rect.y + rect.h), y1 = std::max(rect.y, rect.y + rect.h);
    Command c;
    c.kind = Command::Kind::Fill;
    c.x = impl_->toTargetX(x0);
    c.y = impl_->toTargetY(y1);
    c.w = impl_->toTargetX(x1) - c.x;
    c.h = impl_->toTargetY(y0) - c.y;
    c.r = channel(color.r), c.g = channel(color.g), c.b = channel(color.b), c.a = channel(color.a);
    impl_->commands.push_back(c);
}

void SdlRenderer::pushClip(const Rect& rect) {
    const Rect own{rect.x, rect.y, std::max(0.f, rect.w), std::max(0.f, rect.h)};
    impl_->clips.push_back(impl_->clips.empty() ? own : impl_->clips.back().intersect(own));
    impl_->recordClip();
}

void SdlRenderer::popClip() {
    if (impl_->clips.empty()) return;
    impl_->clips.pop_back();
    impl_->recordClip();
}

void SdlRenderer::endFrame() {
    Impl& d = *impl_;
    if (d.namesFreedTexture()) {  // everything is drawn again, without it
        d.invalidated = true;
        d.targetHolds = false;
        d.layerCommands.clear();
    }
    d.presented = d.invalidated || d.commands != d.previous;
    if (d.decodedAhead && d.decodedAhead->allTaken()) d.decodedAhead.reset();
    if (d.presented && d.hasView()) {
        d.drawView();
        d.composeWindow();
        SDL_RenderPresent(d.renderer);
        d.invalidated = false;
    } else if (d.hasView()) {
        d.keepView();
    }
    // SDL keeps showing the last presented picture, and the target keeps it for screenshots.
    std::swap(d.commands, d.previous);
}

bool SdlRenderer::lastFramePresented() const { return impl_->presented; }

void SdlRenderer::invalidate() { impl_->invalidated = true; }

void SdlRenderer::rest() {
    impl_->decodedAhead.reset();  // what the first screen did not draw by now is decoded when it is
    impl_->dropLayer();
    // The lists of a long screen (a story's pages) keep their room on a short one.
    impl_->commands.shrink_to_fit();
    impl_->previous.shrink_to_fit();
    impl_->layerCommands.shrink_to_fit();
    for (auto& [key, font] : impl_->fonts)
        if (font) TTF_CloseFont(font);
    impl_->fonts.clear();
}

void SdlRenderer::targetsLost() {
    impl_->invalidated = true;
    impl_->layerCommands.clear();
    impl_->targetHolds = false;
}

bool SdlRenderer::windowToDesign(float windowX, float windowY, Vec2& design) const {
    const Layout l = impl_->currentLayout();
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
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) return std::string("No se pudo crear la imagen de la captura: ") + SDL_GetError();
    std::string error;
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) != 0)
        error = std::string("No se pudo leer la pantalla para la captura: ") + SDL_GetError();
    else
        error = writePng(surface, path);
    SDL_FreeSurface(surface);
    SDL_RenderPresent(d.renderer);
    return error;
}

}  // namespace cz
