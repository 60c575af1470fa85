/*
 * Fills the struct by position, so arguments and fields must keep the same order.
 */
#include "ColorScheme.h"

namespace cz {

ColorScheme ColorScheme::initWithColors(Color topBar, Color bottomBar, Color font) { return {topBar, bottomBar, font}; }

}  // namespace cz
