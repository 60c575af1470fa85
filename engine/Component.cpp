/*
 * Ties a component to the current engine, whose scheduler holds its sequences; without an engine
 * these calls do nothing.
 */
#include "Component.h"

#include "Engine.h"

namespace cz {

Component::~Component() {
    // Expires lifetime() first, before the engine drops its pointers to this component.
    life_.reset();
    if (Engine* e = Engine::current()) e->forget(this);
}

void Component::startSequence(Sequence sequence) {
    Engine* e = Engine::current();
    if (!e || !sequence.valid()) return;
    e->scheduler().start(this, std::move(sequence));
}

void Component::stopSequences() {
    if (Engine* e = Engine::current()) e->scheduler().stopAll(this);
}

int Component::sequenceCount() const {
    Engine* e = Engine::current();
    return e ? e->scheduler().count(this) : 0;
}

}  // namespace cz
