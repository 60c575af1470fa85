#pragma once
// Screens from data. A screen file (assets/scenes/<Name>.json) lists the objects of a screen:
//
//   {"objects": [
//     {"name": "FadeScene", "position": [512, 384, 0], "scale": [1, 1, 1], "rotation": 0,
//      "tag": "", "active": true,
//      "components": [{"type": "TiledSprite", "spriteName": "blanco", "color": [0, 0, 0, 255]},
//                     {"type": "FadeScript"}],
//      "children": [ ... ]}]}
//
// Field values: numbers, booleans, strings, colours as [r, g, b, a] in 0..255 (or "#rrggbb"),
// vectors as [x, y, z], lists of strings. References name an object by its path from the screen
// root ("Panel/Close"); a component reference takes the component of the field's type on that
// object; a handler is "Path/ComponentType.method". Unknown types or fields, wrong value kinds
// and missing objects are errors that name the file and the place.

#include <memory>
#include <string>

namespace cz {

class GameObject;

struct SceneLoadResult {
    std::unique_ptr<GameObject> root;  // null on error
    std::string error;                 // "file: place: what is wrong (how to fix it)"
};

class SceneLoader {
public:
    /// Builds a screen from the text of a screen file. `fileName` is used in messages.
    static SceneLoadResult build(const std::string& text, const std::string& fileName);
};

}  // namespace cz
