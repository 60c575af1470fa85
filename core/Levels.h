#pragma once
// The levels a user can pick (1, 2 and 3) and how a level value reads the content: the level
// now selected, and the level whose catalogue rows a value reads (any other value reads level 1).

#include "core/GameState.h"

namespace cz {

inline constexpr int kLevelCount = 3;

/// True for the levels a user can pick: 1, 2 and 3.
constexpr bool isLevel(int level) { return level >= 1 && level <= kLevelCount; }

/// The level whose catalogue rows `level` reads: 1, 2 or 3 its own, any other value level 1.
constexpr int catalogueLevel(int level) { return isLevel(level) ? level : 1; }

/// The level now selected in GameState, as it is stored (it may be any value).
inline int currentLevel() { return GameState::Instance().CurrentLevelSelected(); }

}  // namespace cz
