#pragma once
// The SDL2 window and event loop: opens the window (or an offscreen one in headless mode),
// turns mouse and touch into the engine's single pointer in design coordinates, handles resizes,
// the app's background/foreground lifecycle and quitting.

#include <memory>
#include <string>
#include <vector>

#include "engine/Devices.h"
#include "engine/Log.h"
#include "platform/MpvMoviePlayer.h"

namespace cz {

class Engine;
class SdlRenderer;

struct WindowOptions {
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    bool headless = false;  // offscreen video driver, no window on screen
    std::string title = "Cantaluz";
    /// The first screen's pictures (Assets::pictureReader): decoded on other cores while SDL
    /// opens the window, for the window's scale, and taken by the renderer as they are loaded.
    std::vector<PictureReader> firstPictures;
};

class SdlPlatform : public MovieWindowHost {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Opens the window and its renderer; fonts are read from `assets` ("Fonts/Andika-Regular.ttf",
    /// "Fonts/Andika-Bold.ttf"). Returns an error message, or "".
    std::string open(const WindowOptions& options, AssetSource& assets);
    /// The renderer of the window (valid after open).
    Renderer* renderer();
    /// Handles pending SDL events, queuing pointer, key and wheel events on `engine`. False when
    /// the user quit (or requestQuit was called).
    [[nodiscard]] bool pollEvents(Engine& engine);
    /// Ends the app at the next pollEvents.
    void requestQuit();
    /// Full screen on the desktop, or back to the window it was (F11). Not for headless windows.
    void toggleFullscreen();
    bool fullscreen() const;
    /// True while the app is in the background (no drawing, no sound).
    bool suspended() const { return suspended_; }
    /// The time in seconds since the previous call (for a real-time frame loop), at most
    /// `atMost` (a longer stall is not played as one jump).
    double frameSeconds(double atMost = 0.1);
    /// Waits before the next frame of a real-time loop. While the picture changes or something
    /// is due at once (`secondsUntilDue` 0, Engine::secondsUntilDue), a short pause keeps the
    /// frame rate; otherwise it sleeps until the next input or window event, or until
    /// `secondsUntilDue` has passed (at most a second). Returns the longest frame time the next
    /// frame may count: the time it may have slept.
    double waitBeforeNextFrame(double secondsUntilDue);
    /// Writes what the window shows now to a PNG file. Returns an error message, or "".
    std::string screenshot(const std::string& path);
    /// The native window (an X11 window id) a movie player can draw into; 0 when there is none.
    long long nativeWindowId() const;
    /// A child window of the app's window over `area` of the view (X11 only), for the film;
    /// an X11 error no longer ends the app once it exists (it is logged).
    long long showMovieWindow(const Rect& area) override;
    void hideMovieWindow() override;
    /// Where audio should pause and resume with the app's lifecycle.
    void setAudio(AudioDevice* audio) { audio_ = audio; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool suspended_ = false;
    bool quitRequested_ = false;
    AudioDevice* audio_ = nullptr;
};

/// The per-user folder for data that survives a restart (SDL_GetPrefPath), created if needed.
std::string defaultDataFolder();

/// Sends engine log lines to SDL_Log (logcat on Android, stderr on desktops).
class SdlLogSink : public LogSink {
public:
    void write(LogLevel level, const std::string& message) override;
};

}  // namespace cz
