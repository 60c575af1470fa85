#pragma once
// The stories and prayers section's component types, registered for screen data (called once at start-up).

namespace cz {
void registerStoriesTypes();
}
