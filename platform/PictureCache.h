#pragma once
// The picture cache: the renderer's textures by id. A picture is kept at the size it is drawn
// at for the view's scale, decoded when it is first drawn (what a screen hides under its fade
// overlay in its first frame costs that frame nothing), and made again from its file when the
// window's scale changes. Ids are never reused: a frame is compared with the last by texture id.

#include <SDL.h>

#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Devices.h"

namespace cz {

/// What a picture holds, found once when it is decoded.
struct PictureLook {
    bool opaque = false;  // no transparency: copied, not blended, when drawn plainly
    // One colour only (a white square stretched over the view to hide it, a panel's plain fill):
    // drawn opaque, a fill of that colour, which costs a fraction of a stretched copy.
    bool solid = false;
    Uint32 colour = 0;  // ARGB, when solid
    // The largest rectangle of one colour round the picture's middle (in its pixels; empty when
    // there is none), and that colour (ARGB): a sliced sprite stretches that part of a panel over
    // most of its area, and a part of the picture inside it is drawn as a fill of that colour.
    SDL_Rect plain{0, 0, 0, 0};
    Uint32 plainColour = 0;
    // The smallest rectangle (in its pixels) outside which the picture is fully transparent; a
    // blended 1:1 copy changes no pixel outside it (a line of text's room above and below its
    // letters), so only that part is copied. Unknown (all of it) when `inkKnown` is false.
    SDL_Rect inked{0, 0, 0, 0};
    bool inkKnown = false;
    /// Whether the part `src` of the picture (in its pixels) is one colour, and which.
    bool solidWithin(const SDL_Rect& src, Uint32& argb) const;
};

/// A decoded picture (ARGB8888) and what it holds.
struct DecodedPicture {
    SDL_Surface* surface = nullptr;
    float srcScale = 1;  // its pixels per pixel of the full density
    PictureLook look;
};

/// A fill's colour and alpha.
struct PlainFill {
    Uint8 r = 0, g = 0, b = 0, a = 0;
};

/// The fill that draws the part `src` of a picture of that look, tinted (r, g, b) at alpha `a`,
/// with the same pixels as SDL's software copy, stretched or not: the part is one colour, and
/// the blitter that copies a tinted or translucent picture blends with the fill's own
/// arithmetic. None when the part is not one colour, or is translucent and copied untinted
/// (SDL then blends with an approximation of its own). Alpha 0: the copy leaves every pixel.
std::optional<PlainFill> plainFill(const PictureLook& look, const SDL_Rect& src, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

/// The smallest rectangle of `s` (ARGB8888) outside which every pixel is fully transparent
/// (empty: all of it is).
SDL_Rect inkedBounds(const SDL_Surface* s);

/// What a decoded picture holds: no transparency at all, or one colour only, its plain middle and
/// where it is not transparent.
PictureLook examinePicture(const SDL_Surface* s);

/// The size a picture of `w` x `h` pixels, from a file of `density` pixels per design pixel, is
/// kept at for a view drawn at `viewScale`: scaled down once to the size it is drawn at when the
/// view is smaller than the file (the software renderer then copies it 1:1, which is several
/// times cheaper than scaling it every frame, and looks the same). Returns its pixels per pixel
/// of the full density.
float keptPictureSize(int& w, int& h, float density, float viewScale);

/// A picture decoded from a file of `density` pixels per design pixel, at its kept size (above).
/// Null surface: the file is no picture.
DecodedPicture decodePictureForScale(const Bytes& encoded, float density, float viewScale);

/// Pictures decoded ahead on other threads (SdlRenderer::decodeAhead).
class PicturesDecodedAhead {
public:
    struct Picture {
        std::shared_ptr<const PictureFile> file;  // shared with the thread that decodes it
        std::future<DecodedPicture> decoded;
    };
    float scale = 1;
    std::vector<Picture> pictures;

    ~PicturesDecodedAhead();
    /// The picture decoded from exactly `file` for `viewScale` (waiting for it), or none.
    DecodedPicture take(const PictureFile& file, float viewScale);
    bool allTaken() const;
};

/// A texture of the cache.
struct CachedTexture {
    SDL_Texture* texture = nullptr;
    // Texture pixels per unit of the callers' source rectangles: for pictures, those of the full
    // density (a half-density file, or one scaled down when loaded, has fewer); for text, the
    // scale it was rendered at (its callers only know its size in design pixels).
    float srcScale = 1;
    PictureReader read;  // a picture's file, read again to make it for another window scale
    PictureLook look;
    // Until it is first drawn, a picture holds its file (and `srcScale` is already the one it
    // will have).
    std::optional<PictureFile> pending;
};

class PictureCache {
public:
    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// A picture read for a view at `scale`, decoded when first drawn; 0 when it is no picture.
    /// Writes its size at the full density.
    TextureId addPicture(const PictureReader& read, float scale, int& width, int& height);
    /// A texture made elsewhere (text), whose source rectangles count `srcScale` pixels a unit.
    TextureId addTexture(SDL_Texture* texture, float srcScale, const SDL_Rect& inked);
    void free(TextureId id);
    bool has(TextureId id) const { return textures_.count(id) != 0; }
    /// The texture, decoded now if it waited to be drawn; null when there is none or it is empty.
    CachedTexture* ready(TextureId id, float scale);
    /// The texture as it is now, decoded or not (null: no such texture).
    const CachedTexture* known(TextureId id) const {
        auto it = textures_.find(id);
        return it == textures_.end() || !it->second.texture ? nullptr : &it->second;
    }
    /// The pixels per source unit of a texture (0: no such texture).
    float srcScale(TextureId id) const;
    /// Makes every picture again for a view at `scale` (the window was resized); ids stay. Each
    /// is decoded again when it is next drawn.
    void remake(float scale);
    void takeDecodedAhead(std::shared_ptr<PicturesDecodedAhead> pictures) { decodedAhead_ = std::move(pictures); }
    /// Frees the pictures decoded ahead that no frame took (or, with `onlyWhenAllTaken`, them
    /// all once each was taken).
    void forgetDecodedAhead(bool onlyWhenAllTaken);

private:
    std::optional<PictureFile> readPicture(const PictureReader& read, float scale, int& width, int& height,
                                           float& srcScale) const;
    DecodedPicture decode(const PictureReader& read, std::optional<PictureFile> file, float scale);

    SDL_Renderer* renderer_;
    std::unordered_map<TextureId, CachedTexture> textures_;
    TextureId next_ = 1;
    std::shared_ptr<PicturesDecodedAhead> decodedAhead_;  // until the first screen took them, or rests
};

}  // namespace cz
