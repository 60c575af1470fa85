#pragma once
// The app core's component types, registered for screen data (called once at start-up).

namespace cz {
void registerCoreTypes();
}
