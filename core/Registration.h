#pragma once

#include <string>
#include <vector>

namespace cz {
/// Registers every component type of the app (and the toolkit's) for screen data.
void registerAppTypes();
/// The names of every screen of the app, the first one first.
const std::vector<std::string>& appSceneNames();
}
