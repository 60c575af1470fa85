/*
 * Loads pictures and sound clips by packaged path on first request and remembers the result,
 * failures included, so repeated requests come from the cache. sprite and clip check the name
 * before they read anything. releaseUnused drops loaded entries that are no longer held, and a
 * later request loads them again. The renderer and the audio device may be null; lookups then give
 * null or 0.
 */
#include "Assets.h"

#include "Log.h"

namespace cz {

bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes such as 0xC3 would be negative and fall below 0x20;
        // the cast keeps accented names valid.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

namespace {

/// "Folder/name" with every part a plain name.
bool isPlainPath(const std::string& path) {
    // "Audios/pop" checks "Audios" in the loop, then "pop" after it. An empty part, as in "a//b"
    // or after a trailing slash, is refused by isPlainName.
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        if (!isPlainName(path.substr(start, slash - start))) return false;
    return isPlainName(path.substr(start));
}

}  // namespace

Assets::Assets(AssetSource& source, Renderer* renderer, AudioDevice* audio)
    : source_(source), renderer_(renderer), audio_(audio) {}

Assets::~Assets() {
    if (!renderer_) return;
    for (auto& [name, frame] : sprites_)
        if (frame && frame->texture) renderer_->freeTexture(frame->texture);
}

std::optional<Bytes> Assets::read(const std::string& path, std::initializer_list<const char*> extensions) {
    for (const char* ext : extensions) {
        if (auto bytes = source_.read(path + ext)) return bytes;
    }
    return std::nullopt;
}

PictureReader Assets::pictureReader(AssetSource& source, const std::string& path) {
    // The reader holds a pointer to the source and its own copy of the path, so the source must
    // outlive it.
    return [source = &source, path](float scale) -> std::optional<PictureFile> {
        if (scale <= 1)
            if (auto half = source->read(path + "@1x.png")) return PictureFile{std::move(*half), 1, path + "@1x.png"};
        if (auto full = source->read(path + ".png")) return PictureFile{std::move(*full), kPictureDensity, path + ".png"};
        return std::nullopt;
    };
}

const SpriteFrame* Assets::sprite(const std::string& name, const std::string& collection) {
    if (name.empty()) return nullptr;
    const std::string path = collection + "/" + name;
    auto it = sprites_.find(path);
    // An empty entry marks an earlier failure and gives null with no new read or log. The pointer
    // leads into the map's node, so it holds until releaseUnused erases that entry.
    if (it != sprites_.end()) return it->second ? &*it->second : nullptr;

    std::optional<SpriteFrame> frame;
    SpriteFrame f;
    if (!isPlainName(name) || !isPlainPath(collection)) {
        Log::info("La imagen \"" + name + "\" de " + collection +
                  " no tiene un nombre simple (sin carpetas ni punto al principio); se deja vacía.");
        sprites_.emplace(path, std::nullopt);
        return nullptr;
    }
    if (renderer_) {
        const PictureReader reader = pictureReader(source_, path);
        f.texture = renderer_->loadPicture(reader, f.pixelWidth, f.pixelHeight);
    }
    if (f.texture) {
        f.size = {f.pixelWidth / kSpriteDensity, f.pixelHeight / kSpriteDensity};
        frame = f;
    } else if (!source_.read(path + ".png")) {
        // The read in the condition above only tells a missing file from one that gave no texture;
        // either way an empty entry is stored.
        Log::info("Falta la imagen \"" + name + "\" (" + path + ".png); se deja vacía.");
    } else if (renderer_) {
        Log::info("La imagen \"" + name + "\" no se puede leer (" + path + ".png); se deja vacía.");
    }
    auto [pos, inserted] = sprites_.emplace(path, frame);
    return pos->second ? &*pos->second : nullptr;
}

void Assets::releaseUnused(const AssetsInUse& inUse) {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // Empty entries stay, so a missing picture is not looked up again. erase returns the next
        // iterator, which keeps the walk valid.
        if (it->second && !inUse.sprites.count(it->first)) {
            if (renderer_ && it->second->texture) renderer_->freeTexture(it->second->texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (it->second && !inUse.clips.count(it->second)) {
            if (audio_) audio_->freeClip(it->second);
            it = clips_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t Assets::loadedCount() const {
    size_t n = 0;
    for (auto& [name, frame] : sprites_) n += frame ? 1 : 0;
    for (auto& [path, id] : clips_) n += id ? 1 : 0;
    return n;
}

ClipId Assets::clip(const std::string& path, AudioKind kind) {
    auto it = clips_.find(path);
    // Entries are keyed by path alone, so `kind` has no effect while one exists.
    if (it != clips_.end()) return it->second;
    ClipId id = 0;
    if (!isPlainPath(path)) {
        Log::info("El sonido \"" + path +
                  "\" no tiene un nombre simple (sin carpetas ni punto al principio); se deja sin sonido.");
    } else if (audio_) {
        // The first extension found wins: an unreadable .ogg is not followed by a try at .wav.
        if (auto bytes = read(path, {".ogg", ".wav"})) {
            id = audio_->loadClip(*bytes, kind);
            if (!id) Log::info("El sonido \"" + path + "\" no se puede leer (" + path + ".ogg o .wav); se deja sin sonido.");
        } else {
            Log::info("Falta el sonido \"" + path + "\" (" + path + ".ogg o .wav); se deja sin sonido.");
        }
    }
    clips_[path] = id;
    return id;
}

std::string Assets::clipPath(ClipId clip) const {
    // Failed clips are stored with id 0, so without this test 0 would match one of their paths.
    if (!clip) return "";
    for (const auto& [path, id] : clips_)
        if (id == clip) return path;
    return "";
}

}  // namespace cz
