#pragma once
// The engine's threading rule: the engine, its scene objects, components, sequences and tweens,
// and the devices it drives are used on the main thread only (the process's first thread).
// Other threads (an HTTP client's worker, the sound card's mixer, picture decoders) keep to
// their own data and hand results over through their device's locked state; they may write
// to the log (Log.h).
//
// Debug builds check it at the entry points (as Godot's ERR_MAIN_THREAD_GUARD does): a call
// from another thread is a programmer error, reported with the function's name, then aborted.
// Optimised builds check nothing.

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace cz {

/// The process's first thread: set while the program's statics are made, before main runs.
inline const std::thread::id kMainThreadId = std::this_thread::get_id();

inline bool onMainThread() { return std::this_thread::get_id() == kMainThreadId; }

[[noreturn]] inline void failOffMainThread(const char* function) {
    std::fprintf(stderr,
                 "cantaluz: %s was called off the main thread; the engine and its devices are used on "
                 "the main thread only (engine/MainThread.h)\n",
                 function);
    std::abort();
}

}  // namespace cz

#ifdef NDEBUG
#define CZ_MAIN_THREAD_GUARD() ((void)0)
#else
/// In debug builds, stops the program when the calling thread is not the main thread.
#define CZ_MAIN_THREAD_GUARD() (::cz::onMainThread() ? (void)0 : ::cz::failOffMainThread(__func__))
#endif
