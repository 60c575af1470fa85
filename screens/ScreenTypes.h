#pragma once
// The navigation screens' component types, registered for screen data (called once at start-up).

namespace cz {
void registerScreenTypes();
}
