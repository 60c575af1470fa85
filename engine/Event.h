#pragma once
// Class-level events: a list of (subscriber, callback) pairs shared by every instance of a class.
// raise() calls the callbacks in subscription order. Subscribing or unsubscribing while a raise
// runs is safe: a pair removed during the raise is not called, a pair added is called from the
// next raise on.
//
// A component subscriber is watched: when it is destroyed, its pairs end with it, even if it never
// unsubscribed (a raise never calls into a freed component). Other subscribers are plain keys.

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Component.h"

namespace cz {

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a (subscriber, callback) pair; the subscriber identifies it for unsubscribe. The pair
    /// of a component subscriber ends when the component is destroyed.
    template <typename S>
    void subscribe(const S* subscriber, Callback callback) {
        Entry e{subscriber, std::move(callback), true, false, {}};
        if constexpr (std::is_base_of_v<Component, S>) {
            e.watched = true;
            e.life = static_cast<const Component*>(subscriber)->lifetime();
        }
        entries_.push_back(std::move(e));
    }

    /// Removes the first live pair of this subscriber.
    void unsubscribe(const void* subscriber) {
        for (auto& e : entries_) {
            if (live(e) && e.subscriber == subscriber) {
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
            if (!live(entries_[i])) continue;
            Callback callback = entries_[i].callback;  // the entry may move while it runs
            callback(args...);
        }
        if (--raising_ == 0) compact();
    }

    /// Number of live subscriptions.
    size_t size() const {
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return live(e); }));
    }

    /// Drops every subscription (used between tests).
    void clear() { entries_.clear(); }

private:
    struct Entry {
        const void* subscriber;
        Callback callback;
        bool live;
        bool watched;                // a component: `life` tells whether it still exists
        std::weak_ptr<const void> life;
    };
    static bool live(const Entry& e) { return e.live && (!e.watched || !e.life.expired()); }
    void compact() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !live(e); }), entries_.end());
    }

    std::vector<Entry> entries_;
    int raising_ = 0;
};

}  // namespace cz
