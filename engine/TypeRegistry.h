#pragma once
// Registered component types. Each component type declares its name, its fields and its
// handlers once, in a static `describe`:
//
//   static void describe(Describer<MainController>& d) {
//       d.field("lblBooks", &MainController::lblBooks);         // a Label* reference
//       d.handler("clickLevelItem", &MainController::clickLevelItem);
//   }
//
// Screen loading, cloning and the script driver all work from this one description.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "Component.h"
#include "Math.h"
#include "Sequence.h"

namespace cz {

struct HandlerInfo;

/// A bound handler: a method of a component, called with the object that raised the event.
struct Handler {
    Component* target = nullptr;
    const HandlerInfo* info = nullptr;
    explicit operator bool() const { return target && info; }
    void operator()(GameObject* item) const;
};

enum class FieldKind { Bool, Int, Float, String, Color, Vec3, Object, ComponentRef, Handler, StringList };

using FieldValue = std::variant<bool, int, float, std::string, Color, Vec3, GameObject*, Component*, Handler,
                                std::vector<std::string>>;

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::function<Component*(GameObject&)> findOn;      // for ComponentRef: that type on an object
    std::function<FieldValue(const Component&)> get;
    std::function<void(Component&, const FieldValue&)> set;
};

struct HandlerInfo {
    std::string name;
    std::function<void(Component&, GameObject*)> call;  // a sequence handler starts on the target
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    const FieldInfo* field(const std::string& fieldName) const;
    const HandlerInfo* handler(const std::string& handlerName) const;
};

template <typename T>
class Describer {
public:
    explicit Describer(TypeInfo& info) : info_(info) {}

    /// A field: bool, int, float, string, Color, Vec3, GameObject*, a component pointer,
    /// Handler or a list of strings.
    template <typename C, typename M>
    void field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        using Plain = std::remove_cv_t<M>;
        if constexpr (std::is_pointer_v<Plain> && std::is_base_of_v<Component, std::remove_pointer_t<Plain>>) {
            using R = std::remove_pointer_t<Plain>;
            f.kind = FieldKind::ComponentRef;
            f.findOn = [](GameObject& o) -> Component* { return o.getComponent<R>(); };
            f.get = [member](const Component& c) -> FieldValue {
                return static_cast<Component*>(static_cast<const T&>(c).*member);
            };
            f.set = [member](Component& c, const FieldValue& v) {
                static_cast<T&>(c).*member = dynamic_cast<R*>(std::get<Component*>(v));
            };
        } else {
            f.kind = kindOf<Plain>();
            f.get = [member](const Component& c) -> FieldValue { return static_cast<const T&>(c).*member; };
            f.set = [member](Component& c, const FieldValue& v) { static_cast<T&>(c).*member = std::get<Plain>(v); };
        }
        info_.fields.push_back(std::move(f));
    }

    /// A handler bound by name in screen data: `Sequence m(GameObject*)` or `void m(GameObject*)`.
    template <typename C, typename R>
    void handler(const std::string& name, R (C::*method)(GameObject*)) {
        static_assert(std::is_base_of_v<C, T>);
        HandlerInfo h;
        h.name = name;
        h.call = [method](Component& c, GameObject* item) {
            T& self = static_cast<T&>(c);
            if constexpr (std::is_same_v<R, Sequence>) {
                Sequence s = (self.*method)(item);
                c.startSequence(std::move(s));
            } else {
                (self.*method)(item);
            }
        };
        info_.handlers.push_back(std::move(h));
    }

private:
    template <typename M>
    static constexpr FieldKind kindOf() {
        if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
        else if constexpr (std::is_same_v<M, int>) return FieldKind::Int;
        else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
        else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
        else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
        else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
        else if constexpr (std::is_same_v<M, GameObject*>) return FieldKind::Object;
        else if constexpr (std::is_same_v<M, Handler>) return FieldKind::Handler;
        else if constexpr (std::is_same_v<M, std::vector<std::string>>) return FieldKind::StringList;
        else static_assert(sizeof(M) == 0, "unsupported field type");
    }
    TypeInfo& info_;
};

class TypeRegistry {
public:
    /// Registers T under `name`, taking its description from T::describe.
    template <typename T>
    static void add(const std::string& name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        const TypeInfo* raw = info.get();
        info->make = [raw]() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            c->type_ = raw;
            return c;
        };
        Describer<T> d(*info);
        T::describe(d);
        byType()[std::type_index(typeid(T))] = raw;
        byName()[name] = std::move(info);
    }
    /// The type registered under `name`, or null.
    static const TypeInfo* find(const std::string& name);
    /// The registered type of a C++ component type, or null.
    template <typename T>
    static const TypeInfo* of() {
        auto it = byType().find(std::type_index(typeid(T)));
        return it == byType().end() ? nullptr : it->second;
    }
    /// The registered type of a live component (by its dynamic type), or null.
    static const TypeInfo* ofComponent(const Component& c);
    /// Sets the type of a component created in code (so it can be cloned and inspected).
    static void adopt(Component& c);

private:
    static std::map<std::string, std::unique_ptr<TypeInfo>>& byName();
    static std::map<std::type_index, const TypeInfo*>& byType();
};

}  // namespace cz
