#pragma once
// The three colours of a level: the strong colour of bars, the light colour of backgrounds and
// the font colour (equal to the strong colour in every scheme). A value: copied on assignment.

#include "engine/Math.h"

namespace cz {

struct ColorScheme {
    Color colorTopBar;
    Color colorBottomBar;
    Color colorFont;

    /// A scheme of three colours, in field order.
    static ColorScheme initWithColors(Color topBar, Color bottomBar, Color font);
    bool operator==(const ColorScheme&) const = default;
};

}  // namespace cz
