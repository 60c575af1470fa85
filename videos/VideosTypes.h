#pragma once
// The videos section's component types, registered for screen data (called once at start-up).

namespace cz {
void registerVideosTypes();
}
