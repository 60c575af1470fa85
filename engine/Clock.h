#pragma once
// Game time. The engine advances the clock once per frame by the frame time it is given: the
// measured time in a window, a fixed step under the script driver and in tests.

#include <array>
#include <cstdint>

namespace cz {

class Clock {
public:
    /// Starts a new frame that lasts `frameSeconds`.
    void advance(double frameSeconds);

    /// Seconds of game time since the clock started (the time of the current frame).
    double time() const { return time_; }
    /// Raw duration of the current frame, seconds.
    float frameTime() const { return frameTime_; }
    /// Mean duration of the recent frames, seconds (steadier than frameTime for animation).
    float smoothedFrameTime() const;
    /// Number of frames so far.
    uint64_t frameCount() const { return frames_; }

private:
    static constexpr int kSmoothingFrames = 10;
    double time_ = 0;
    float frameTime_ = 0;
    uint64_t frames_ = 0;
    std::array<float, kSmoothingFrames> recent_{};
};

}  // namespace cz
