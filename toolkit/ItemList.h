#pragma once
// Lists and grids of items made from a hidden item template: each item is a clone put under its
// container at its place, and pops in from scale 0. The places, the order and the pace belong
// to each screen; these are the steps they share.
//
//   float y = 0;
//   auto addEntry = [&](int i) {
//       GameObject* entry = cloneItem(*itemTemplate, *container, {0, y, 0});
//       fill(entry, i);
//       popIn(*entry);
//       y -= 42;
//   };
//   co_await everyStep(count, 0.05, addEntry);   // one entry every 0.05 s (0: one a frame)

#include <functional>

#include "engine/GameObject.h"
#include "engine/Sequence.h"

namespace cz {

/// A clone of the (hidden) item template, put last under `container` at `localPosition`. It stays
/// hidden until shown (popIn).
GameObject* cloneItem(const GameObject& itemTemplate, GameObject& container, Vec3 localPosition);

/// The entry effect: shows the item at scale 0 and grows it to full size in `seconds` with a
/// sine ease-out.
void popIn(GameObject& item, float seconds = 0.2f);

/// Runs step(0) .. step(count - 1), waiting `interval` seconds of frame time after each step, or
/// one frame when `interval` is 0. The first step runs at once.
Sequence everyStep(int count, double interval, std::function<void(int)> step);

}  // namespace cz
