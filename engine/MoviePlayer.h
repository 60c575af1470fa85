#pragma once
// The platform's full-screen movie player, and a recorder around it for headless runs and the
// script driver (it logs and records every address it is asked to play).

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
    /// Starts playing `url` (a "file://" address or an https stream) over the whole window.
    virtual void play(const std::string& url, const MovieOptions& options) = 0;
    /// True while a movie covers the app (the app pauses its sound and drawing meanwhile).
    virtual bool playing() const = 0;
    /// Ends the movie now (the close control, Escape, the Back key).
    virtual void stop() = 0;
};

class MovieRecorder : public MoviePlayer {
public:
    explicit MovieRecorder(MoviePlayer* real = nullptr) : real_(real) {}
    void play(const std::string& url, const MovieOptions& options) override {
        played.push_back(url);
        Log::info("Reproducir vídeo: " + url);
        if (real_) real_->play(url, options);
    }
    bool playing() const override { return real_ && real_->playing(); }
    void stop() override {
        if (real_) real_->stop();
    }
    std::vector<std::string> played;

private:
    MoviePlayer* real_;
};

}  // namespace cz
