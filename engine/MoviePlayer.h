#pragma once
// The platform's movie player, and a recorder around it for headless runs and the script
// driver (it logs and records every address it is asked to play, and plays a virtual movie
// that lasts until it is stopped or finished by hand).
//
// A movie is shown inside a part of the view (setArea), so that the app's own controls stay
// visible around it; the player draws no controls, titles or menus of its own and takes no keys.

#include <string>
#include <vector>

#include "Log.h"
#include "Math.h"

namespace cz {

enum class MovieControls { Full, Minimal, Hidden };
enum class MovieScaling { AspectFit, AspectFill, Fill };

struct MovieOptions {
    Color background{0, 0, 0, 1};
    MovieControls controls = MovieControls::Full;
    MovieScaling scaling = MovieScaling::AspectFit;
};

class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;

    // ---- Playing -------------------------------------------------------------------------------
    /// Starts playing `url` (a "file://" address or an https stream) inside the area.
    virtual void play(const std::string& url, const MovieOptions& options) = 0;
    /// True from play until the movie ends, fails or is stopped.
    virtual bool playing() const = 0;
    /// Ends the movie now (the close control, Escape, the Back key, leaving the screen).
    virtual void stop() = 0;
    /// Pauses (true) or goes on (false); the pause stays until the next play.
    virtual void setPaused(bool paused) = 0;
    /// Goes back to the movie's start.
    virtual void restart() = 0;
    /// Shows or hides the movie's captions (its subtitle track); also for the movies after it.
    virtual void setCaptions(bool shown) = 0;
    /// The part of the view (world rectangle, design pixels) the movie is shown in, letterboxed
    /// in the background colour.
    virtual void setArea(const Rect& area) = 0;
    /// True once after a movie could not be played (unreadable, refused or broken stream).
    virtual bool takeFailure() = 0;
};

class MovieRecorder : public MoviePlayer {
public:
    explicit MovieRecorder(MoviePlayer* real = nullptr) : real_(real) {}
    void play(const std::string& url, const MovieOptions& options) override {
        played.push_back(url);
        Log::info("Reproducir vídeo: " + url);
        virtualPlaying_ = true;
        paused = false;
        if (real_) real_->play(url, options);
    }
    bool playing() const override { return real_ ? real_->playing() : virtualPlaying_; }
    void stop() override {
        virtualPlaying_ = false;
        if (real_) real_->stop();
    }
    void setPaused(bool value) override {
        paused = value;
        if (real_) real_->setPaused(value);
    }
    void restart() override {
        ++restarts;
        if (real_) real_->restart();
    }
    void setCaptions(bool shown) override {
        captions = shown;
        if (real_) real_->setCaptions(shown);
    }
    void setArea(const Rect& value) override {
        area = value;
        if (real_) real_->setArea(value);
    }
    bool takeFailure() override {
        bool failed = failNext_;
        failNext_ = false;
        return real_ ? real_->takeFailure() || failed : failed;
    }

    /// The virtual movie reaches its end.
    void finish() { virtualPlaying_ = false; }
    /// The virtual movie fails now, as a refused stream would.
    void fail() {
        virtualPlaying_ = false;
        failNext_ = true;
    }

    std::vector<std::string> played;
    bool paused = false;
    bool captions = false;
    int restarts = 0;
    Rect area{};

private:
    MoviePlayer* real_;
    bool virtualPlaying_ = false;
    bool failNext_ = false;
};

}  // namespace cz
