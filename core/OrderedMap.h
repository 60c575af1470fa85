#pragma once
// A map that enumerates in insertion order (catalogues pair the n-th key with the n-th title
// and lay lists out in that order). Lookups go through a key index.

#include <cassert>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cz {

template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    /// Adds an entry at the end; a key already present keeps its place and gets the new value.
    void insert(const K& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_[key] = entries_.size();
        entries_.emplace_back(key, std::move(value));
    }
    bool contains(const K& key) const { return index_.count(key) > 0; }
    /// The value of `key`, or null.
    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    /// The value of `key`; a missing key is a programming error (throws std::out_of_range).
    const V& at(const K& key) const {
        const V* v = find(key);
        if (!v) throw std::out_of_range("OrderedMap: missing key");
        return *v;
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const Entry& operator[](size_t i) const { return entries_[i]; }

private:
    std::vector<Entry> entries_;
    std::map<K, size_t> index_;
};

}  // namespace cz
