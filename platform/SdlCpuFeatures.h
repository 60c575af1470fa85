#pragma once
// SDL finds out what the processor can do (SSE2, NEON...) the first time it is asked, without a
// lock. Two threads that ask first at once can leave it sure, for the rest of the run, that the
// processor has none of those features; on x86-64 its audio conversions then have no converter
// at all ("No conversion from source format to float available") and every clip fails to load.
// The picture threads of the first screen ask first (through their surfaces) while the mixer's
// stream may be opening. Each place that starts a thread that calls SDL calls this first, on
// the thread that starts it, so the answer is known before any other thread asks.

#include <SDL.h>

namespace cz {

inline void readCpuFeaturesBeforeThreads() { (void)SDL_HasSSE2(); }

}  // namespace cz
