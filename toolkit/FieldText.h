#pragma once
// Described fields as text, the way the script driver writes and compares them:
//
//   Bool        true / false
//   Int, Float  12, -3, 0.5 (floats with up to 3 decimals, trailing zeros dropped)
//   String      as it is
//   Color       R,G,B,A in 0..255 (255,128,0,255)
//   Vec3        X,Y,Z (1.5,-2,0)
//   Object, ComponentRef  the referred object's path (Box/Caption), or null
//   Handler     Path/Type.method (Ctl/MainController.clickBack), or null
//   StringList  the items joined by commas (uno,dos)

#include <string>

namespace cz {

class Component;
struct FieldInfo;

/// The value of `field` on `component`, as text.
std::string fieldText(const FieldInfo& field, const Component& component);
/// A number with up to 3 decimals and no trailing zeros ("0.5", "12", never "-0").
std::string numberText(float value);

}  // namespace cz
