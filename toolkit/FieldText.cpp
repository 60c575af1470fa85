/*
 * Turns a component's described field into the text that scripts compare. fieldText reads the
 * value through the field's getter and picks the formatting by its kind; numbers go through
 * numberText, while objects, component references and handlers become paths. A null reference
 * gives the word null.
 */
#include "FieldText.h"

#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

namespace cz {

namespace {

std::string pathOf(const GameObject* o) { return o ? o->path() : "null"; }

std::string handlerText(const Handler& h) {
    if (!h) return "null";
    const std::string type = h.target->typeInfo() ? h.target->typeInfo()->name : "?";
    return pathOf(h.target->gameObject()) + "/" + type + "." + h.info->name;
}

// An empty list gives an empty string; commas inside an item are not escaped.
std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
    return s;
}

// Halves round away from zero: 0.5 * 255 is 127.5 and gives 128. Values outside 0..1 are not
// clamped.
std::string channel(float v) { return std::to_string(std::lround(v * 255)); }

}  // namespace

std::string numberText(float value) {
    char buf[64];
    // A finite value gets three decimals, so the zeros stripped below are not those of the whole
    // part: 120 is printed as 120.000, cut to "120." and then to 120.
    std::snprintf(buf, sizeof buf, "%.3f", value);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // -0.0001 prints as -0.000 and is stripped to -0.
    return s == "-0" ? "0" : s;
}

std::string fieldText(const FieldInfo& field, const Component& component) {
    const FieldValue v = field.get(component);
    switch (field.kind) {
        case FieldKind::Bool: return std::get<bool>(v) ? "true" : "false";
        case FieldKind::Int: return std::to_string(std::get<int>(v));
        case FieldKind::Float: return numberText(std::get<float>(v));
        case FieldKind::String: return std::get<std::string>(v);
        case FieldKind::Color: {
            const Color& c = std::get<Color>(v);
            return channel(c.r) + "," + channel(c.g) + "," + channel(c.b) + "," + channel(c.a);
        }
        case FieldKind::Vec3: {
            const Vec3& p = std::get<Vec3>(v);
            return numberText(p.x) + "," + numberText(p.y) + "," + numberText(p.z);
        }
        case FieldKind::Object: return pathOf(std::get<GameObject*>(v));
        case FieldKind::ComponentRef: {
            const Component* c = std::get<Component*>(v);
            return pathOf(c ? c->gameObject() : nullptr);
        }
        case FieldKind::Handler: return handlerText(std::get<Handler>(v));
        case FieldKind::StringList: return joined(std::get<std::vector<std::string>>(v));
        case FieldKind::Choice: {
            const int i = std::get<int>(v);
            // A value outside the choices is written as its number.
            return i >= 0 && size_t(i) < field.choices.size() ? field.choices[size_t(i)] : std::to_string(i);
        }
    }
}

}  // namespace cz
