#pragma once
// Timed sequences: C++20 coroutines that run in steps across frames.
//
//   Sequence MyComponent::blink() {
//       sprite->setAlpha(0);
//       co_await wait(0.5);          // seconds of frame time
//       sprite->setAlpha(1);
//       co_await nextFrame();
//       co_await until([&] { return done; });
//       co_await otherSequence();    // runs it to its end first
//   }
//   startSequence(blink());          // on a component, which owns it
//
// A started sequence runs its first step at once, inside startSequence. Its later steps run in
// the frame's sequence phase, after every update. A sequence dies with its owner: when the owner's
// object is deactivated or destroyed, the sequence is ended at its current wait (a sequence that
// ends its own owner goes on to its next wait, then ends).
// Write `bool ok = co_await x;` and then test `ok`; name a lambda before awaiting with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "engine/Coroutine.h"

namespace cz {

class Component;
class Scheduler;
struct SequenceRoot;

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Time, Frame, Until };

    struct promise_type {
        SequenceRoot* root = nullptr;
        Handle continuation;  // the sequence that awaits this one
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;
        uint64_t wakeFrame = 0;
        std::function<bool()> predicate;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            CoroutineTransfer await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool valid() const { return bool(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    /// Awaiting a sequence runs it inside the awaiting one, to its end.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

struct Sequence::ChildAwaiter {
    Sequence child;
    bool await_ready() const noexcept { return !child.handle_; }
    CoroutineTransfer await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};
inline Sequence::ChildAwaiter Sequence::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

/// Awaitables of a sequence.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of frame time (at least until the next frame).
inline WaitSeconds wait(double seconds) { return {seconds}; }
/// Waits one frame.
inline WaitNextFrame nextFrame() { return {}; }
/// Waits until `predicate` holds, checked once per frame (not at all if it holds already).
inline WaitUntil until(std::function<bool()> predicate) { return {std::move(predicate)}; }

/// One started sequence and its owner; the scheduler keeps these in start order.
struct SequenceRoot {
    Sequence::Handle top;
    Sequence::Handle leaf;  // the innermost running part: the one whose wait is checked
    Component* owner = nullptr;
    bool cancelled = false;
    bool running = false;
};

/// Runs the started sequences. The engine owns one and steps it once per frame.
class Scheduler {
public:
    explicit Scheduler(class Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `sequence` for `owner`, running its first step now.
    void start(Component* owner, Sequence sequence);
    /// Ends every sequence of `owner` (at its current wait, if one is running now).
    void stopAll(const Component* owner);
    /// Resumes the sequences whose wait is over.
    void step();
    /// Number of live sequences of `owner` (all owners when null).
    int count(const Component* owner = nullptr) const;
    /// Seconds of game time until a live sequence may go on: 0 when one waits for the next frame
    /// or a condition, the earliest end of a timed wait, or infinity when none waits.
    double secondsUntilDue() const;

    const Clock& clock() const { return clock_; }
    /// The scheduler of the sequence now running (for the awaitables).
    static Scheduler* current() { return current_; }

private:
    bool ready(const Sequence::promise_type& p) const;
    void resume(SequenceRoot& root);
    void reap();

    Clock& clock_;
    std::vector<std::unique_ptr<SequenceRoot>> roots_;
    int depth_ = 0;
    static Scheduler* current_;
};

}  // namespace cz
