#pragma once
// Packaged assets: sprites of the sprite collection by name, audio clips and screen files by
// packaged path ("Folder/name"). Everything is loaded on first use and kept while a screen holds
// it: after each screen change the engine frees what the new screen does not hold. A missing or
// broken asset gives no picture or no clip, never a failure.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "Devices.h"

namespace cz {

/// Whether `name` can be joined to a folder and stay in it: 1 to 100 bytes, no / \\ or :, no
/// control character, and no dot at its head (neither "." nor ".." nor a hidden file).
bool isPlainName(const std::string& name);

/// A picture of the sprite collection.
struct SpriteFrame {
    TextureId texture = 0;
    int pixelWidth = 0, pixelHeight = 0;
    Vec2 size;  // design pixels
};

/// What the components of a screen hold (Component::collectAssets).
struct AssetsInUse {
    std::set<std::string> sprites;  // "collection/name"
    std::set<ClipId> clips;
};

class Assets {
public:
    Assets(AssetSource& source, Renderer* renderer, AudioDevice* audio);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    /// Sprite pictures are drawn at this many pixels per design pixel.
    static constexpr float kSpriteDensity = kPictureDensity;

    /// The sprite named `name` of a sprite collection: the packaged folder `collection`
    /// ("Sprites/<name>.png" by default), or null (logged once per name). Where the view is drawn
    /// at one pixel per design pixel or less, the package's half-density file ("<name>@1x.png",
    /// when there is one) is read instead: a quarter of the pixels to decode, the same picture.
    const SpriteFrame* sprite(const std::string& name, const std::string& collection = kSprites);
    static inline const std::string kSprites = "Sprites";
    /// How a packaged picture ("Folder/name") is read for a view drawn at a given scale: the
    /// half-density file at one target pixel per design pixel or less, when there is one.
    static PictureReader pictureReader(AssetSource& source, const std::string& path);
    /// The audio clip at a packaged path such as "Audios/pop" (.ogg, then .wav), or 0 (a missing
    /// or broken one, or a path whose parts are not plain names, is logged once); loaded as the
    /// kind of its first request (a click is a sound, a song music).
    ClipId clip(const std::string& path, AudioKind kind = AudioKind::Sound);
    /// Frees the pictures and clips that are not in use (a missing asset stays known as missing,
    /// so it is logged once).
    void releaseUnused(const AssetsInUse& inUse);
    /// Number of pictures and clips loaded now.
    size_t loadedCount() const;
    /// The packaged path a clip was loaded from, or "".
    std::string clipPath(ClipId clip) const;
    /// The raw bytes of a packaged path with one of the given extensions.
    std::optional<Bytes> read(const std::string& path, std::initializer_list<const char*> extensions);

private:
    AssetSource& source_;
    Renderer* renderer_;
    AudioDevice* audio_;
    std::map<std::string, std::optional<SpriteFrame>> sprites_;
    std::map<std::string, ClipId> clips_;
};

}  // namespace cz
