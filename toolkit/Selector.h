#pragma once
// Selectors: how a script names an object of the loaded screen (the script driver's SEL).
//
//   Box/Caption               a path from the screen root; else the first object whose path ends so
//   tag:Level2                the first object with that tag
//   text:"NIVEL 2"            the first active label showing that text (the quotes may hold / and #)
//   @MainController.lblBooks  the object that field of the first such component refers to
//   @ButtonAtras              the object carrying the first such component
//   click:clickBack           the first active object whose button's click is bound to that handler
//   SEL#N                     the N-th child of what SEL found, counting from 0 (#N may repeat)
//   SEL/SEL                   the second selector applied inside what the first one found, that
//                             object included; a plain path after the / is a path below it
//
// Every form may start a segment after a /, and so may #N alone (Panel/#2 is Panel#2). Searches
// go in tree order, a parent before its children.

#include <functional>
#include <string_view>

namespace cz {

class GameObject;

/// The object `selector` names in the screen whose root is `sceneRoot`, or null.
GameObject* selectObject(GameObject* sceneRoot, std::string_view selector);
/// The first object of the subtree at `root` (itself included) that `match` accepts, or null.
GameObject* firstInTree(GameObject* root, const std::function<bool(GameObject*)>& match);

}  // namespace cz
