#include "SceneLoader.h"

#include <nlohmann/json.hpp>

#include "GameObject.h"
#include "TypeRegistry.h"

namespace cz {

using Json = nlohmann::ordered_json;

namespace {

struct LoadError {
    std::string message;
};

struct PendingRef {
    Component* component;
    const FieldInfo* field;
    std::string value;
    std::string place;
};

std::string lineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

class Builder {
public:
    explicit Builder(std::string file) : file_(std::move(file)) {}

    std::unique_ptr<GameObject> screen(const Json& doc) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            fail("top level", "expected an object with an \"objects\" array");
        auto root = std::make_unique<GameObject>("");
        const Json& list = doc["objects"];
        for (size_t i = 0; i < list.size(); ++i)
            root->addChild(object(list[i], "objects[" + std::to_string(i) + "]"));
        for (const PendingRef& ref : refs_) resolve(*root, ref);
        return root;
    }

private:
    [[noreturn]] void fail(const std::string& place, const std::string& what) const {
        throw LoadError{file_ + ": " + place + ": " + what};
    }

    std::unique_ptr<GameObject> object(const Json& j, const std::string& where) {
        if (!j.is_object()) fail(where, "an object must be a JSON object");
        std::string name = j.value("name", std::string());
        const std::string place = where + " \"" + name + "\"";
        for (auto& [key, value] : j.items()) {
            static const char* known[] = {"name", "tag", "active", "position", "scale", "rotation", "components", "children"};
            if (std::find(std::begin(known), std::end(known), key) == std::end(known))
                fail(place, "unknown key \"" + key + "\"");
        }
        auto o = std::make_unique<GameObject>(name);
        if (j.contains("tag")) o->tag = text(j["tag"], place + ".tag");
        if (j.contains("active")) o->setActive(boolean(j["active"], place + ".active"));
        if (j.contains("position")) o->localPosition = vec3(j["position"], place + ".position", 0);
        if (j.contains("scale")) {
            const Json& s = j["scale"];
            o->localScale = s.is_number() ? Vec3{s.get<float>(), s.get<float>(), 1} : vec3(s, place + ".scale", 1);
        }
        if (j.contains("rotation")) o->rotation = number(j["rotation"], place + ".rotation");
        if (j.contains("components")) {
            const Json& list = j["components"];
            if (!list.is_array()) fail(place + ".components", "expected an array");
            for (size_t i = 0; i < list.size(); ++i)
                component(*o, list[i], place + ".components[" + std::to_string(i) + "]");
        }
        if (j.contains("children")) {
            const Json& list = j["children"];
            if (!list.is_array()) fail(place + ".children", "expected an array");
            for (size_t i = 0; i < list.size(); ++i)
                o->addChild(object(list[i], place + ".children[" + std::to_string(i) + "]"));
        }
        return o;
    }

    void component(GameObject& o, const Json& j, const std::string& where) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            fail(where, "a component needs a \"type\" string");
        const std::string type = j["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::find(type);
        if (!info) fail(where, "unknown component type \"" + type + "\"");
        Component* c = o.addComponent(info->make());
        const std::string place = where + " (" + type + ")";
        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            const FieldInfo* f = info->field(key);
            if (!f) fail(place, "unknown field \"" + key + "\" of " + type);
            const std::string fieldPlace = place + "." + key;
            switch (f->kind) {
                case FieldKind::Bool: f->set(*c, boolean(value, fieldPlace)); break;
                case FieldKind::Int: f->set(*c, static_cast<int>(integer(value, fieldPlace))); break;
                case FieldKind::Float: f->set(*c, number(value, fieldPlace)); break;
                case FieldKind::String: f->set(*c, text(value, fieldPlace)); break;
                case FieldKind::Color: f->set(*c, color(value, fieldPlace)); break;
                case FieldKind::Vec3: f->set(*c, vec3(value, fieldPlace, 0)); break;
                case FieldKind::StringList: f->set(*c, strings(value, fieldPlace)); break;
                case FieldKind::Object:
                case FieldKind::ComponentRef:
                case FieldKind::Handler:
                    if (!value.is_null()) refs_.push_back({c, f, text(value, fieldPlace), fieldPlace});
                    break;
            }
        }
    }

    void resolve(GameObject& root, const PendingRef& ref) const {
        if (ref.field->kind == FieldKind::Handler) {
            const auto dot = ref.value.rfind('.');
            const auto slash = ref.value.rfind('/');
            if (dot == std::string::npos || slash == std::string::npos || slash > dot)
                fail(ref.place, "a handler is written \"Path/ComponentType.method\", not \"" + ref.value + "\"");
            const std::string path = ref.value.substr(0, slash);
            const std::string type = ref.value.substr(slash + 1, dot - slash - 1);
            const std::string method = ref.value.substr(dot + 1);
            GameObject* target = root.find(path);
            if (!target) fail(ref.place, "no object \"" + path + "\" in the screen");
            for (auto& comp : target->components()) {
                const TypeInfo* t = comp->typeInfo();
                if (!t || t->name != type) continue;
                const HandlerInfo* h = t->handler(method);
                if (!h) fail(ref.place, type + " has no handler \"" + method + "\"");
                ref.field->set(*ref.component, Handler{comp.get(), h});
                return;
            }
            fail(ref.place, "object \"" + path + "\" has no " + type + " component");
        }
        GameObject* target = root.find(ref.value);
        if (!target) fail(ref.place, "no object \"" + ref.value + "\" in the screen");
        if (ref.field->kind == FieldKind::Object) {
            ref.field->set(*ref.component, target);
            return;
        }
        Component* c = ref.field->findOn(*target);
        if (!c) fail(ref.place, "object \"" + ref.value + "\" has no component of the kind this field needs");
        ref.field->set(*ref.component, c);
    }

    float number(const Json& v, const std::string& place) const {
        if (!v.is_number()) fail(place, "expected a number");
        return v.get<float>();
    }
    long long integer(const Json& v, const std::string& place) const {
        if (!v.is_number_integer()) fail(place, "expected a whole number");
        return v.get<long long>();
    }
    bool boolean(const Json& v, const std::string& place) const {
        if (!v.is_boolean()) fail(place, "expected true or false");
        return v.get<bool>();
    }
    std::string text(const Json& v, const std::string& place) const {
        if (!v.is_string()) fail(place, "expected a string");
        return v.get<std::string>();
    }
    std::vector<std::string> strings(const Json& v, const std::string& place) const {
        if (!v.is_array()) fail(place, "expected a list of strings");
        std::vector<std::string> out;
        for (auto& s : v) out.push_back(text(s, place));
        return out;
    }
    Vec3 vec3(const Json& v, const std::string& place, float defaultZ) const {
        if (!v.is_array() || v.size() < 2 || v.size() > 3) fail(place, "expected [x, y] or [x, y, z]");
        return {number(v[0], place), number(v[1], place), v.size() == 3 ? number(v[2], place) : defaultZ};
    }
    Color color(const Json& v, const std::string& place) const {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if (s.size() != 7 || s[0] != '#') fail(place, "expected \"#rrggbb\" or [r, g, b, a]");
            try {
                const unsigned long n = std::stoul(s.substr(1), nullptr, 16);
                return Color::rgb255(static_cast<int>((n >> 16) & 255), static_cast<int>((n >> 8) & 255), static_cast<int>(n & 255));
            } catch (const std::exception&) {
                fail(place, "expected \"#rrggbb\" with hexadecimal digits");
            }
        }
        if (!v.is_array() || v.size() < 3 || v.size() > 4) fail(place, "expected [r, g, b] or [r, g, b, a] in 0..255");
        const float a = v.size() == 4 ? number(v[3], place) : 255;
        return {number(v[0], place) / 255, number(v[1], place) / 255, number(v[2], place) / 255, a / 255};
    }

    std::string file_;
    std::vector<PendingRef> refs_;
};

}  // namespace

SceneLoadResult SceneLoader::build(const std::string& text, const std::string& fileName) {
    SceneLoadResult result;
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        const auto colon = what.rfind(": ");
        result.error = fileName + ": " + lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) +
                       ": not valid JSON (" + (colon == std::string::npos ? what : what.substr(colon + 2)) + ")";
        return result;
    }
    try {
        result.root = Builder(fileName).screen(doc);
    } catch (const LoadError& e) {
        result.error = e.message;
    }
    return result;
}

}  // namespace cz
