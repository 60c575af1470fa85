/*
 * Supplies the steps for filling a list from a template: cloneItem adds a copy, popIn shows it
 * growing, and everyStep paces the calls as a coroutine.
 */
#include "ItemList.h"

#include "engine/Engine.h"

namespace cz {

GameObject* cloneItem(const GameObject& itemTemplate, GameObject& container, Vec3 localPosition) {
    GameObject* item = container.addChild(itemTemplate.clone());
    item->localPosition = localPosition;
    return item;
}

void popIn(GameObject& item, float seconds) {
    // Zero scale comes before activation, so the item does not appear at full size first.
    item.localScale = {0, 0, 0};
    item.setActive(true);
    Engine::current()->tweens().scaleTo(&item, {1, 1, 1}, seconds, Ease::SineOut);
}

// step is taken by value so that the coroutine keeps its own copy across the waits.
Sequence everyStep(int count, double interval, std::function<void(int)> step) {
    for (int i = 0; i < count; ++i) {
        step(i);
        if (interval > 0) co_await wait(interval);
        else co_await nextFrame();
    }
}

}  // namespace cz
