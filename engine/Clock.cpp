/*
 * Adds frame durations into game time and averages the latest ones from a ring buffer.
 */
#include "Clock.h"

#include <algorithm>

namespace cz {

void Clock::advance(double frameSeconds) {
    frameTime_ = static_cast<float>(frameSeconds);
    time_ += frameSeconds;
    recent_[frames_ % kSmoothingFrames] = frameTime_;
    ++frames_;
}

float Clock::smoothedFrameTime() const {
    // After 3 frames only 3 slots are filled, so the sum is divided by 3.
    const uint64_t n = std::min<uint64_t>(frames_, kSmoothingFrames);
    if (n == 0) return 0;
    float sum = 0;
    for (uint64_t i = 0; i < n; ++i) sum += recent_[i];
    return sum / static_cast<float>(n);
}

}  // namespace cz
