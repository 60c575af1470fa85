#pragma once

namespace cz {
/// Registers the toolkit's component types for screen data.
void registerToolkitTypes();
}// namespace cz
