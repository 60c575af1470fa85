/*
 * Runs coroutines in steps across frames. Starting a sequence registers a root and runs it up to
 * its first wait; the awaiters record on the coroutine's promise what it waits for, and the
 * scheduler's step resumes it once that holds. A root's top owns the whole chain of nested
 * sequences, while its leaf follows the innermost one, down when a child is awaited and back up
 * when it ends. The awaiters read the clock through current_, which is set only while a sequence
 * is being resumed.
 */
#include "Sequence.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>

#include "Clock.h"

namespace cz {

Scheduler* Scheduler::current_ = nullptr;

namespace {
// Waits end when their time is reached up to this margin, so that a wait of N fixed frames'
// worth of seconds ends after N frames despite rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Ends the program, so no exception leaves a sequence and resume() can restore its state without a
// guard.
void Sequence::promise_type::unhandled_exception() {
    std::fputs("cantaluz: a timed sequence threw an exception\n", stderr);
    std::terminate();
}

CoroutineTransfer Sequence::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // The child's frame dies when the parent's co_await expression ends, so leaf must leave it
        // before the parent goes on.
        if (p.root) p.root->leaf = p.continuation;
        return transferTo(p.continuation);
    }
    return transferToNone();
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

// A child learns its root only here, because its coroutine was created suspended before anyone
// awaited it. Its own waits need the root to move leaf.
CoroutineTransfer Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.handle_.promise();
    c.root = parent.promise().root;
    c.continuation = parent;
    if (c.root) c.root->leaf = child.handle_;
    return transferTo(child.handle_);
}

namespace {
Sequence::promise_type& parked(Sequence::Handle h, Sequence::WaitKind kind) {
    Sequence::promise_type& p = h.promise();
    p.wait = kind;
    if (p.root) p.root->leaf = h;
    Scheduler* s = Scheduler::current();
    // A sequence parked in frame 10 gets wakeFrame 11, so even wait(0) cannot go on in a later
    // step of frame 10.
    p.wakeFrame = s ? s->clock().frameCount() + 1 : 0;
    return p;
}
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    Sequence::promise_type& p = parked(h, Sequence::WaitKind::Time);
    Scheduler* s = Scheduler::current();
    p.wakeTime = (s ? s->clock().time() : 0) + seconds;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const noexcept { parked(h, Sequence::WaitKind::Frame); }

void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
    Sequence::promise_type& p = parked(h, Sequence::WaitKind::Until);
    p.predicate = std::move(predicate);
}

Scheduler::~Scheduler() {
    for (auto& r : roots_) r->top.destroy();
}

void Scheduler::start(Component* owner, Sequence sequence) {
    if (!sequence.valid()) return;
    auto root = std::make_unique<SequenceRoot>();
    root->top = sequence.release();
    root->leaf = root->top;
    root->owner = owner;
    root->top.promise().root = root.get();
    SequenceRoot& r = *root;
    // Listed before it runs, so that a stopAll from inside its first step finds it. The reference
    // stays good if the vector grows, since the root itself is on the heap.
    roots_.push_back(std::move(root));
    resume(r);
    reap();
}

void Scheduler::stopAll(const Component* owner) {
    for (auto& r : roots_)
        if (r->owner == owner) r->cancelled = true;
    reap();
}

bool Scheduler::ready(const Sequence::promise_type& p) const {
    if (clock_.frameCount() < p.wakeFrame) return false;
    switch (p.wait) {
        case Sequence::WaitKind::Time: return clock_.time() + kTimeEpsilon >= p.wakeTime;
        case Sequence::WaitKind::Frame: return true;
        case Sequence::WaitKind::Until: return p.predicate && p.predicate();
        case Sequence::WaitKind::None: return true;
    }
    return true;
}

void Scheduler::resume(SequenceRoot& root) {
    // Resumes nest when a sequence starts another, so the outer scheduler is put back for the
    // waits that follow.
    Scheduler* previous = current_;
    current_ = this;
    ++depth_;
    root.running = true;
    Sequence::Handle leaf = root.leaf;
    leaf.promise().wait = Sequence::WaitKind::None;
    leaf.promise().predicate = nullptr;
    leaf.resume();
    root.running = false;
    --depth_;
    current_ = previous;
}

void Scheduler::step() {
    // Sequences started during this step wait for the next frame's step.
    const size_t n = roots_.size();
    for (size_t i = 0; i < n && i < roots_.size(); ++i) {
        SequenceRoot& r = *roots_[i];
        if (r.cancelled || r.top.done()) continue;
        if (ready(r.leaf.promise())) resume(r);
    }
    reap();
}

void Scheduler::reap() {
    if (depth_ > 0) return;  // never destroy a frame while any sequence runs
    for (size_t i = 0; i < roots_.size();) {
        SequenceRoot& r = *roots_[i];
        if (!r.running && (r.cancelled || r.top.done())) {
            // The handle is copied because erase frees the root. Destroying top also destroys the
            // awaited children, which are held in their parents' frames; destructors that run
            // there may call the scheduler again and no longer find this root.
            Sequence::Handle h = r.top;
            roots_.erase(roots_.begin() + static_cast<long>(i));
            h.destroy();
        } else {
            ++i;
        }
    }
}

double Scheduler::secondsUntilDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (auto& r : roots_) {
        if (r->cancelled || r->top.done()) continue;
        const Sequence::promise_type& p = r->leaf.promise();
        if (p.wait != Sequence::WaitKind::Time) return 0;  // next frame, a condition, or not yet parked
        // The wait also needs the next frame to have begun, which any frame after now does.
        due = std::min(due, std::max(0.0, p.wakeTime - kTimeEpsilon - clock_.time()));
    }
    return due;
}

int Scheduler::count(const Component* owner) const {
    int n = 0;
    for (auto& r : roots_)
        if (!r->cancelled && !r->top.done() && (!owner || r->owner == owner)) ++n;
    return n;
}

}  // namespace cz
