#pragma once
// The engine's renderer on SDL2's 2D renderer. The design view (1024 x 768, y up) is drawn into
// a target texture of the design size times the window's scale, then copied letterboxed into the
// window, so any window size or aspect shows the whole view, sharp. Text comes from SDL_ttf with
// the app's font (regular and the real bold file). A frame whose drawing commands equal the
// previous frame's is not drawn again. With SDL's software renderer, the commands a frame shares
// with the previous ones from its beginning (the still background, tiles and frames) are kept
// drawn in a layer that the next frames start from, and a frame that changed in a few places is
// drawn again only there; an accelerated renderer draws every changed frame whole.
//
// Its pieces: the frame's draw list (DrawList.h), the picture cache (PictureCache.h), the still
// layer (StillLayer.h), the changed regions (ChangedRegions.h), the stretched copies
// (StretchedCopies.h) and the letterbox bars (LetterboxBars.h). CANTALUZ_SHOW_REDRAW=1 outlines every region drawn again in the
// window.
//
// Source rectangles are in texture pixels, except for text textures, whose callers only know
// their size in design pixels (TextTexture::size): theirs are in those design pixels.

#include <memory>
#include <string>
#include <vector>

#include "engine/Devices.h"

struct SDL_Renderer;
struct SDL_Window;

namespace cz {

/// Pictures decoded ahead on other threads, made by SdlRenderer::decodeAhead.
class PicturesDecodedAhead;

class SdlRenderer : public Renderer {
public:
    /// Starts decoding `files` for a view to be drawn at `scale`, each on a thread of its own,
    /// before there is a window: the first screen's pictures, decoded while SDL opens the window.
    /// A renderer given them (takePicturesDecodedAhead) uses each one whose file and scale match
    /// what loadPicture reads, instead of decoding it again; the others are freed after its
    /// first frame.
    static std::shared_ptr<PicturesDecodedAhead> decodeAhead(std::vector<PictureFile> files, float scale);
    /// The smallest window (in window points) that the desktop lets a person make: the whole view
    /// shows, at about a third of its size.
    static constexpr int kMinWindowWidth = 320, kMinWindowHeight = 240;
    /// The scale (target pixels per design pixel) the view is drawn at in a drawable of this size:
    /// the whole view always fits.
    static float scaleFor(int outputW, int outputH);
    void takePicturesDecodedAhead(std::shared_ptr<PicturesDecodedAhead> pictures);

    /// `regularFont` and `boldFont` are the bytes of TTF files (kept alive by the renderer).
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, Bytes regularFont, Bytes boldFont);
    ~SdlRenderer() override;

    TextureId loadTexture(const Bytes& encoded, int& width, int& height) override;
    TextureId loadPicture(const PictureReader& read, int& width, int& height) override;
    Vec2 measureText(const std::string& utf8, const TextStyle& style) override;
    TextTexture renderText(const std::string& utf8, const TextStyle& style) override;
    void freeTexture(TextureId id) override;
    void beginFrame(Color clear) override;
    void drawTexture(TextureId id, const Rect& src, Vec2 centre, Vec2 size, float rotation, Color tint) override;
    void fillRect(const Rect& rect, Color color) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    void endFrame() override;

    /// The picture has been still for a while: frees what only makes changing frames cheaper
    /// (the layer of the still part, the fonts and their glyphs), which come back when needed.
    void rest();
    /// The window changed size or was exposed: the next frame is drawn even if unchanged.
    void invalidate();
    /// The target textures lost their pictures (Direct3D, Android): the next frame is drawn
    /// whole, the still part of the view included.
    void targetsLost();
    /// Draws every changed frame whole, as an accelerated renderer does (no still layer, no
    /// changed regions), or again as the software renderer does: for comparing the two, and for
    /// timing a screen as it opens.
    void drawWholeFrames(bool whole);
    /// Keeps the stretched copies of pictures drawn at another size (on by default with the
    /// software renderer; StretchedCopies.h), draws a translucent part of one colour as tiles of
    /// it and copies only the inked part of a blended picture: off, every copy is made as it is
    /// asked for, for comparing the two.
    void keepStretchedCopies(bool keep);
    /// False when the last frame equalled the one before and was not drawn (a real-time loop
    /// may then wait for the next display refresh instead of spinning).
    bool lastFramePresented() const;
    /// Window point (mouse event coordinates) -> design-view point (world coordinates, y up),
    /// clamped to the view; false when the point lies outside it (in the letterbox bars).
    bool windowToDesign(float windowX, float windowY, Vec2& design) const;
    /// Writes the window's current picture to a PNG file. Returns an error message, or "".
    std::string screenshot(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cz
