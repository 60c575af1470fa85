#pragma once
// The images section's component types, registered for screen data (called once at start-up).

namespace cz {
void registerImagesTypes();
}
