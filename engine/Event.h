#pragma once
// Class-level events: a list of (subscriber, callback) pairs shared by every instance of a class.
// raise() calls the callbacks in subscription order. Subscribing or unsubscribing while a raise
// runs is safe: a pair removed during the raise is not called, a pair added is called from the
// next raise on.

#include <algorithm>
#include <functional>
#include <vector>

namespace cz {

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a (subscriber, callback) pair; the subscriber identifies it for unsubscribe.
    void subscribe(const void* subscriber, Callback callback) {
        entries_.push_back({subscriber, std::move(callback), true});
    }

    /// Removes the first pair of this subscriber.
    void unsubscribe(const void* subscriber) {
        for (auto& e : entries_) {
            if (e.live && e.subscriber == subscriber) {
                e.live = false;
                break;
            }
        }
        if (raising_ == 0) compact();
    }

    /// Calls every live callback in subscription order.
    void raise(Args... args) {
        ++raising_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!entries_[i].live) continue;
            Callback callback = entries_[i].callback;  // the entry may move while it runs
            callback(args...);
        }
        if (--raising_ == 0) compact();
    }

    /// Number of live subscriptions.
    size_t size() const {
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; }));
    }

    /// Drops every subscription (used between tests).
    void clear() { entries_.clear(); }

private:
    struct Entry {
        const void* subscriber;
        Callback callback;
        bool live;
    };
    void compact() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; }), entries_.end());
    }

    std::vector<Entry> entries_;
    int raising_ = 0;
};

}  // namespace cz
