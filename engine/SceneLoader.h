#pragma once
// Screens from data. A screen file (assets/scenes/<Name>.json) lists the objects of a screen:
//
//   {"objects": [
//     {"name": "Panel", "position": [512, 384, 0], "scale": [1, 1, 1], "rotation": 0,
//      "tag": "", "active": true,
//      "components": [{"type": "SlicedSprite", "spriteName": "panel", "color": [0, 0, 0, 255]},
//                     {"type": "Button", "click": "Panel/Close/ButtonAtras.clickBtnAtras"}],
//      "children": [ ... ]},
//     {"widget": "TopBar", "position": [512, 718, 0],
//      "set": {"Back/ButtonAtras.sceneName": "Menu", "Title.active": false}}]}
//
// Field values: numbers, booleans, strings, colours as [r, g, b, a] in 0..255 (or "#rrggbb"),
// vectors as [x, y, z], lists of strings, and for a choice one of its names. References name an
// object by its path from the screen root ("Panel/Close"); a component reference takes the
// component of the field's type on that object; a handler is "Path/ComponentType.method".
//
// Widgets: a widget file (assets/widgets/<Name>.json) holds one object, written like an object of
// a screen, that several screens share. `{"widget": "Name", ...}` puts a copy of it in the tree;
// beside "widget" may stand the object keys name, tag, active, position, scale and rotation
// (they replace the widget's own), "components" and "children" (added to the widget's root), and
// "set": field overrides, each "Path/ComponentType.field" (or "ComponentType.field" for the
// widget's root) or "Path.key" for an object key of an inner object. Inside a widget file,
// references are paths from the widget's root ("." is the root itself); the values of "set",
// "components" and "children" are read in the including file, with its paths. Widgets may
// include widgets.
//
// Errors name the file and the place (and, inside a widget, the file and place that included
// it): unknown types or fields, wrong value kinds, numbers out of range, missing objects, a
// required reference left out, a screen name that does not exist, objects nested more than 64
// deep or more than 20,000 of them (widgets included), a widget that includes itself. A UTF-8
// byte order mark at the head of a file is skipped.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cz {

class GameObject;

struct SceneLoadResult {
    std::unique_ptr<GameObject> root;  // null on error
    std::string error;                 // "file: place: what is wrong (how to fix it)"
};

struct SceneLoadOptions {
    /// The text of the widget file of a name, or nothing when there is none.
    std::function<std::optional<std::string>(const std::string& name)> readWidget;
    /// The screens that exist: a field that names a screen must name one of them (empty: any).
    std::vector<std::string> sceneNames;
};

class SceneLoader {
public:
    /// Builds a screen from the text of a screen file. `fileName` is used in messages.
    [[nodiscard]] static SceneLoadResult build(const std::string& text, const std::string& fileName,
                                               const SceneLoadOptions& options = {});
};

}  // namespace cz
