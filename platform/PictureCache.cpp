/*
 * Keeps pictures as SDL textures under ids, shrunk to the size the view shows them at. Adding a
 * picture reads just its PNG header, so its size is known at once while its bytes wait in
 * `pending`; the first `ready` call for the id decodes them, or takes a surface decoded ahead, and
 * uploads the texture. Decoding also examines the pixels, so that a draw can skip transparent
 * margins or become a plain fill. When the view's scale changes, `remake` puts the pictures back
 * to pending under the same ids.
 */
#include "PictureCache.h"

#include <algorithm>
#include <cmath>

#include "PngFile.h"
#include "engine/Log.h"

namespace cz {

// Trims empty rows from the top and bottom, then empty columns within the rows left. Needs 32-bit
// pixels with alpha in the top byte; a pixel counts as ink at any alpha but 0. A picture without
// ink gives an empty rectangle.
SDL_Rect inkedBounds(const SDL_Surface* s) {
    const auto* rows = static_cast<const Uint8*>(s->pixels);
    auto alpha = [&](int x, int y) {
        return reinterpret_cast<const Uint32*>(rows + size_t(y) * size_t(s->pitch))[x] & 0xFF000000u;
    };
    auto rowInked = [&](int y) {
        for (int x = 0; x < s->w; ++x)
            if (alpha(x, y)) return true;
        return false;
    };
    int top = 0, bottom = s->h;
    while (top < bottom && !rowInked(top)) ++top;
    if (top == bottom) return {0, 0, 0, 0};
    while (!rowInked(bottom - 1)) --bottom;
    // Row `top` is known to hold ink by now, so both column scans stop inside the picture and need
    // no bounds check.
    auto columnInked = [&](int x) {
        for (int y = top; y < bottom; ++y)
            if (alpha(x, y)) return true;
        return false;
    };
    int left = 0, right = s->w;
    while (!columnInked(left)) ++left;
    while (!columnInked(right - 1)) --right;
    return {left, top, right - left, bottom - top};
}

// `alphas` is the AND of the pixels, so its top byte stays FF only while each one seen is fully
// opaque. An empty picture returns early, before the middle pixel is read.
PictureLook examinePicture(const SDL_Surface* s) {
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
    PictureLook look{(alphas & 0xFF000000u) == 0xFF000000u, solid, first};
    if (s->w <= 0 || s->h <= 0) return look;
    look.inked = look.opaque ? SDL_Rect{0, 0, s->w, s->h} : inkedBounds(s);
    look.inkKnown = true;
    if (solid) {
        look.plain = {0, 0, s->w, s->h};
        look.plainColour = first;
        return look;
    }
    // Grown from the middle pixel one row or column at a time while the new one is all its colour.
    auto at = [&](int x, int y) { return reinterpret_cast<const Uint32*>(rows + size_t(y) * size_t(s->pitch))[x]; };
    const Uint32 c = at(s->w / 2, s->h / 2);
    int x0 = s->w / 2, y0 = s->h / 2, x1 = x0 + 1, y1 = y0 + 1;  // [x0, x1) x [y0, y1)
    auto column = [&](int x) {
        for (int y = y0; y < y1; ++y)
            if (at(x, y) != c) return false;
        return true;
    };
    auto row = [&](int y) {
        for (int x = x0; x < x1; ++x)
            if (at(x, y) != c) return false;
        return true;
    };
    // Greedy, so the result is a plain rectangle around the middle, not necessarily the largest
    // one. In a 5x5 picture with a one-pixel border, [2,3) grows to [1,4) both ways in the first
    // pass; the border stops the second, leaving {1, 1, 3, 3}.
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > 0 && column(x0 - 1)) --x0, grew = true;
        if (x1 < s->w && column(x1)) ++x1, grew = true;
        if (y0 > 0 && row(y0 - 1)) --y0, grew = true;
        if (y1 < s->h && row(y1)) ++y1, grew = true;
    }
    look.plain = {x0, y0, x1 - x0, y1 - y0};
    look.plainColour = c;
    return look;
}

// `argb` is written only when the answer is true. A solid picture answers for whatever `src` is
// asked; otherwise `src` must be non-empty and lie wholly inside the plain rectangle.
bool PictureLook::solidWithin(const SDL_Rect& src, Uint32& argb) const {
    if (solid) {
        argb = colour;
        return true;
    }
    if (plain.w <= 0 || src.w <= 0 || src.h <= 0 || src.x < plain.x || src.y < plain.y || src.x + src.w > plain.x + plain.w ||
        src.y + src.h > plain.y + plain.h)
        return false;
    argb = plainColour;
    return true;
}

// Takes the file's size in `w` and `h` and leaves the size to keep, never larger. A picture 200
// wide at density 2 with a view scale of 1 has f = 0.5: it is kept 100 wide and the returned scale
// halves. Shrinks of one per cent or less are not worth a resample, and no side falls below 1
// pixel.
float keptPictureSize(int& w, int& h, float density, float viewScale) {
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

// The caller owns the returned surface, which is null when decoding fails. If the shrink fails,
// the full-size surface is kept with its own `srcScale`, so the two still agree.
DecodedPicture decodePictureForScale(const Bytes& encoded, float density, float viewScale) {
    DecodedPicture d;
    d.srcScale = density / kPictureDensity;
    SDL_Surface* argb = decodePng(encoded);
    if (!argb) return d;
    d.surface = argb;
    int w = argb->w, h = argb->h;
    const float srcScale = keptPictureSize(w, h, density, viewScale);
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
    // Examined after the shrink, because the look's rectangles are in the pixels of the kept
    // surface.
    d.look = examinePicture(d.surface);
    return d;
}

// Each channel is multiplied by its tint: 128 under a tint of 128 gives 128 * 128 / 255 = 64. An
// untinted colour that is partly transparent gives no fill, so the caller has to draw the picture
// itself.
std::optional<PlainFill> plainFill(const PictureLook& look, const SDL_Rect& src, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    Uint32 argb = 0;
    if (!look.solidWithin(src, argb)) return std::nullopt;
    auto channel = [&](int shift, Uint8 tint) { return Uint8(((argb >> shift) & 0xFF) * tint / 255); };
    const PlainFill fill{channel(16, r), channel(8, g), channel(0, b), channel(24, a)};
    const bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
    if (fill.a != 255 && fill.a != 0 && !tinted) return std::nullopt;
    return fill;
}

PicturesDecodedAhead::~PicturesDecodedAhead() {
    // A future still valid here was never taken, so its surface has no other owner; get() waits
    // for a decode still running.
    for (Picture& p : pictures)
        if (p.decoded.valid()) SDL_FreeSurface(p.decoded.get().surface);
}

// Matches by content, not path, and only for the exact scale decoded for. get() leaves the future
// invalid, so each surface is handed out once and then belongs to the caller. An empty result
// means nothing matched or that decode failed.
DecodedPicture PicturesDecodedAhead::take(const PictureFile& file, float viewScale) {
    if (viewScale != scale) return {};
    for (Picture& p : pictures)
        if (p.decoded.valid() && p.file->density == file.density && p.file->bytes == file.bytes) return p.decoded.get();
    return {};
}

bool PicturesDecodedAhead::allTaken() const {
    return std::none_of(pictures.begin(), pictures.end(), [](const Picture& p) { return p.decoded.valid(); });
}

PictureCache::~PictureCache() {
    for (auto& [id, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

std::optional<PictureFile> PictureCache::readPicture(const PictureReader& read, float scale, int& width, int& height,
                                                     float& srcScale) const {
    // The full-density file when the other one does not start like a picture.
    std::optional<PictureFile> file = read(scale);
    int w = 0, h = 0;
    if (file && !readPngSize(file->bytes, w, h) && file->density != kPictureDensity) file = read(kPictureDensity);
    if (!file || !readPngSize(file->bytes, w, h)) return std::nullopt;
    // The size reported is at full density, whichever file was read: 50 pixels at half that
    // density count as 100. It is worked out before `keptPictureSize` overwrites `w` and `h`.
    width = int(std::lround(w * kPictureDensity / file->density));
    height = int(std::lround(h * kPictureDensity / file->density));
    srcScale = keptPictureSize(w, h, file->density, scale);
    return file;
}

// Tries the surface decoded ahead, then the file itself, then the full-density file, stopping at
// the first that yields a surface.
DecodedPicture PictureCache::decode(const PictureReader& read, std::optional<PictureFile> file, float scale) {
    // The full-density file when the other one cannot be decoded.
    DecodedPicture d = file && decodedAhead_ ? decodedAhead_->take(*file, scale) : DecodedPicture{};
    if (!d.surface && file) d = decodePictureForScale(file->bytes, file->density, scale);
    if (!d.surface && file && file->density != kPictureDensity) {
        file = read(kPictureDensity);
        if (file) d = decodePictureForScale(file->bytes, file->density, scale);
    }
    return d;
}

// Returns 0, with a size of 0 x 0, when no readable header is found. The reader is stored too,
// because `remake` has to read the file again.
TextureId PictureCache::addPicture(const PictureReader& read, float scale, int& width, int& height) {
    width = height = 0;
    int w = 0, h = 0;
    float srcScale = 1;
    std::optional<PictureFile> file = readPicture(read, scale, w, h, srcScale);
    if (!file) return 0;
    const TextureId id = next_++;
    CachedTexture& t = textures_[id];
    t.srcScale = srcScale;
    t.read = read;
    t.pending = std::move(file);
    width = w;
    height = h;
    return id;
}

// The cache owns the texture from here on. The entry has no reader, so `remake` leaves it as it
// is.
TextureId PictureCache::addTexture(SDL_Texture* texture, float srcScale, const SDL_Rect& inked) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const TextureId id = next_++;
    PictureLook look;
    look.inked = inked;
    look.inkKnown = true;
    textures_[id] = {texture, srcScale, {}, look, {}};
    return id;
}

void PictureCache::free(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

float PictureCache::srcScale(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? 0 : it->second.srcScale;
}

// Null for an unknown id or a picture that has no texture. The pointer is into the cache's own
// entry, so it must not be used after `free`.
CachedTexture* PictureCache::ready(TextureId id, float scale) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return nullptr;
    CachedTexture& t = it->second;
    if (t.pending) {
        std::optional<PictureFile> file = std::move(t.pending);
        // A moved-from optional still holds a value; without the reset the next call would decode
        // an emptied file. It also means a damaged picture is tried and logged once, not at each
        // draw.
        t.pending.reset();
        const std::string path = file ? file->path : "";
        const DecodedPicture d = decode(t.read, std::move(file), scale);
        if (!d.surface) {
            if (path.empty()) Log::info("Una imagen no se puede descodificar (su archivo está dañado); se deja vacía.");
            else Log::info("La imagen " + path + " no se puede descodificar (su archivo está dañado); se deja vacía.");
        } else {
            t.texture = SDL_CreateTextureFromSurface(renderer_, d.surface);
            SDL_FreeSurface(d.surface);
            if (t.texture) {
                SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
                // Replaces the estimate made from the header: the shrink may have failed, or the
                // full-density file may have stood in.
                t.srcScale = d.srcScale;
                t.look = d.look;
            }
        }
    }
    return t.texture ? &t : nullptr;
}

void PictureCache::remake(float scale) {
    for (auto& [id, t] : textures_) {
        if (!t.read) continue;
        int w = 0, h = 0;
        float srcScale = 1;
        std::optional<PictureFile> file = readPicture(t.read, scale, w, h, srcScale);
        // The new file is read before the old texture is destroyed, so a picture that cannot be
        // read again keeps the one it has.
        if (!file) continue;
        if (t.texture) SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
        t.pending = std::move(file);
        t.srcScale = srcScale;
        t.look = {};
    }
}

// Dropping the set frees the surfaces nobody took, waiting for decodes still running; with
// `onlyWhenAllTaken` it stays until none are left.
void PictureCache::forgetDecodedAhead(bool onlyWhenAllTaken) {
    if (decodedAhead_ && (!onlyWhenAllTaken || decodedAhead_->allTaken())) decodedAhead_.reset();
}

}  // namespace cz
