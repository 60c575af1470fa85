#pragma once
// The levels a user can pick (1, 2 and 3) and how a level value reads the content: the level
// now selected, the level whose catalogue rows a value reads (any other value reads level 1),
// and the keeper of what a section reads once for each level.

#include <functional>
#include <optional>
#include <utility>

#include "core/GameState.h"

namespace cz {

inline constexpr int kLevelCount = 3;

/// True for the levels a user can pick: 1, 2 and 3.
constexpr bool isLevel(int level) { return level >= 1 && level <= kLevelCount; }

/// The level whose catalogue rows `level` reads: 1, 2 or 3 its own, any other value level 1.
constexpr int catalogueLevel(int level) { return isLevel(level) ? level : 1; }

/// The level now selected in GameState, as it is stored (it may be any value).
inline int currentLevel() { return GameState::Instance().CurrentLevelSelected(); }

/// What a section reads for each level, read when the level is first asked for (a class seldom
/// visits all three) and kept: `read(n)` runs once at most for each of 1, 2 and 3, and any other
/// value answers level 1's.
template <class T>
class PerLevel {
public:
    explicit PerLevel(std::function<T(int level)> read) : read_(std::move(read)) {}

    const T& operator()(int level) {
        const int n = catalogueLevel(level);
        std::optional<T>& kept = kept_[n - 1];
        if (!kept) kept = read_(n);
        return *kept;
    }

private:
    std::function<T(int)> read_;
    std::optional<T> kept_[kLevelCount];
};

}  // namespace cz
