#pragma once
// The devices the engine drives. The platform layer implements them on SDL2 (with a mixer of
// its own on libvorbisfile), libpng, SDL_ttf and the system browser; tests and headless runs use
// virtual ones.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Math.h"

namespace cz {

using Bytes = std::vector<uint8_t>;

// ---- Renderer ------------------------------------------------------------------------------------

using TextureId = int;  // 0: no texture

struct TextStyle {
    float size = 24;  // design pixels
    bool bold = false;
    bool operator==(const TextStyle&) const = default;
};

/// A texture made from a line of text: white glyphs on transparent, tinted when drawn.
struct TextTexture {
    TextureId id = 0;
    Vec2 size;  // design pixels
};

/// Packaged pictures hold this many pixels per design pixel.
inline constexpr float kPictureDensity = 2;

/// A picture file and the pixels per design pixel it holds.
struct PictureFile {
    Bytes bytes;
    float density = kPictureDensity;
    std::string path = {};  // the packaged file it was read from ("Sprites/x.png"), for messages
};
/// Reads a picture's file for a view drawn at `scale` target pixels per design pixel.
using PictureReader = std::function<std::optional<PictureFile>(float scale)>;

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Decodes an encoded picture (PNG) into a texture; 0 when it cannot. Writes its pixel size.
    virtual TextureId loadTexture(const Bytes& encoded, int& width, int& height) = 0;
    /// A packaged picture, read by `read` for the view's scale: the file that suits it (a
    /// package may hold a picture at a lower density beside the full one) and its density. A
    /// renderer may read it again when the window's scale changes, so it keeps no copy of the
    /// file. The size written is at the full density (kPictureDensity pixels per design pixel)
    /// whatever file was read, and so are the source rectangles drawn from it. This one reads
    /// the full-density file once.
    virtual TextureId loadPicture(const PictureReader& read, int& width, int& height) {
        std::optional<PictureFile> file = read(kPictureDensity);
        return file && file->density == kPictureDensity ? loadTexture(file->bytes, width, height) : 0;
    }
    /// The size of a line of text in design pixels.
    virtual Vec2 measureText(const std::string& utf8, const TextStyle& style) = 0;
    /// A texture with a line of text, 0 when it cannot be made.
    virtual TextTexture renderText(const std::string& utf8, const TextStyle& style) = 0;
    virtual void freeTexture(TextureId id) = 0;

    /// Starts a frame of the design view, cleared to `clear`.
    virtual void beginFrame(Color clear) = 0;
    /// Draws the part `src` (texture pixels) of a texture as a rectangle of `size` design pixels
    /// centred on `centre` (world), rotated by `rotation` degrees counter-clockwise, tinted.
    virtual void drawTexture(TextureId id, const Rect& src, Vec2 centre, Vec2 size, float rotation, Color tint) = 0;
    /// A filled rectangle (world), for underlines and flat fills.
    virtual void fillRect(const Rect& rect, Color color) = 0;
    /// Clips the following drawing to `rect` (world), until popClip.
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;
    /// Ends the frame and shows it.
    virtual void endFrame() = 0;
};

// ---- Audio ---------------------------------------------------------------------------------------

using ClipId = int;   // 0: no clip
using VoiceId = int;  // a player that plays one clip at a time

/// What a clip is, in the caller's word (raylib's Sound and Music, SDL_mixer's chunk and music).
enum class AudioKind {
    Sound,  // a click or a short effect: decoded whole when loaded; sounds overlap, kMaxSounds at most
    Music,  // a song or a narration: may be decoded while it plays; one music sounds at a time
};
/// Sounds that sound at once: playing one more while this many sound skips it.
inline constexpr int kMaxSounds = 16;

/// Every device follows the same policy: starting a music stops the music of any other voice
/// (which keeps its position), and a sound started while kMaxSounds sounds play is skipped. A
/// voice keeps its clip and its position (seconds) itself: where it plays, or where a pause, a
/// seek, a stop (0) or the clip's end left it; the next play of that clip can start there.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Decodes an encoded clip (OGG, WAV) of the kind given; 0 when it cannot.
    virtual ClipId loadClip(const Bytes& encoded, AudioKind kind) = 0;
    /// Clip length in seconds (0 for no clip).
    virtual double clipLength(ClipId clip) = 0;
    /// Frees a clip; the voices that played it fall silent and keep no clip.
    virtual void freeClip(ClipId clip) = 0;
    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    /// Gives `voice` the clip (0: none), stopped at 0 s; a seek before the first play is kept.
    virtual void setClip(VoiceId voice, ClipId clip) = 0;
    /// Plays `clip` on `voice` from `fromSeconds`.
    virtual void play(VoiceId voice, ClipId clip, double fromSeconds) = 0;
    /// Pauses the voice at its position.
    virtual void pause(VoiceId voice) = 0;
    /// Stops the voice; its position goes back to 0.
    virtual void stop(VoiceId voice) = 0;
    /// Playback position in seconds.
    virtual double position(VoiceId voice) = 0;
    /// Moves the position (within the clip): a voice that plays goes on from there, a paused or
    /// stopped one starts there when played from its position.
    virtual void setPosition(VoiceId voice, double seconds) = 0;
    virtual bool isPlaying(VoiceId voice) = 0;
    /// Called once per frame with the frame time (virtual devices advance with it).
    virtual void advance(double /*frameSeconds*/) {}
    /// Pauses or resumes all sound while the app is in the background.
    virtual void setSuspended(bool /*suspended*/) {}
    /// The app rests (its picture has not changed for a while; called again while it goes on
    /// resting): while nothing sounds, the device may stop mixing silence, and after a longer
    /// silence give the sound card back. The next play wakes it.
    virtual void rest() {}
};

// ---- Browser, files, assets ----------------------------------------------------------------------

class Browser {
public:
    virtual ~Browser() = default;
    /// Opens `url` in the system's web browser.
    virtual void openUrl(const std::string& url) = 0;
};

/// Reads packaged assets ("Folder/name.ext", relative to the assets folder).
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual std::optional<Bytes> read(const std::string& relativePath) = 0;
};

/// A file being written piece by piece (a download arriving). Used by one thread at a time.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    /// Appends bytes; false when they could not be written (disk full, read-only folder).
    virtual bool write(const uint8_t* data, size_t size) = 0;
    /// Flushes the file to disk and closes it; false when that failed. Nothing is written after.
    virtual bool finish() = 0;
    /// The last write or finish failed because the disk (or the user's quota) is full.
    virtual bool outOfSpace() const { return false; }
};

/// A plain file name: not empty, not "." or "..", and no '/', '\\' or NUL in it. The data
/// folder joins nothing else, so no name from a catalogue leads out of it.
inline bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

/// The app's persistent data folder.
class FileStore {
public:
    virtual ~FileStore() = default;
    /// The folder's path (ends without a separator).
    virtual std::string folder() const = 0;
    /// `folder()` joined with a plain file name (isPlainFileName); "" for any other name, which
    /// no operation below accepts.
    virtual std::string join(const std::string& fileName) const = 0;
    virtual bool exists(const std::string& path) const = 0;
    /// Deletes a file; false when it could not.
    virtual bool remove(const std::string& path) = 0;
    /// Writes a whole buffer to a file, replacing it only once the buffer is safely stored.
    virtual bool writeAll(const std::string& path, const Bytes& data) = 0;

    // ---- Streaming writes (downloads) ----
    /// Creates or truncates a file for writing piece by piece; null when it cannot.
    virtual std::unique_ptr<FileWriter> openForWriting(const std::string& /*path*/) { return nullptr; }
    /// Renames a file over another (replacing it); false when it could not.
    virtual bool rename(const std::string& /*from*/, const std::string& /*to*/) { return false; }
    /// Opens a file to append to (creating it when missing); null when it cannot.
    virtual std::unique_ptr<FileWriter> openForAppending(const std::string& /*path*/) { return nullptr; }
    /// Size of a file in bytes; nothing when there is no such file.
    virtual std::optional<uint64_t> fileSize(const std::string& /*path*/) const { return std::nullopt; }
    /// Reads a file piece by piece (never all of it at once); false when it could not be read.
    virtual bool readEach(const std::string& /*path*/, const std::function<void(const uint8_t*, size_t)>& /*piece*/) const {
        return false;
    }
    /// Bytes free for the app in folder(); nothing when unknown.
    virtual std::optional<uint64_t> freeSpace() const { return std::nullopt; }
    /// The names of the files in folder().
    virtual std::vector<std::string> list() const { return {}; }
};

}  // namespace cz
