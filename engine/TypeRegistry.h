#pragma once
// Registered component types. Each component type declares its name, its fields and its
// handlers once, in a static `describe`:
//
//   static void describe(Describer<MainController>& d) {
//       d.field("lblBooks", &MainController::lblBooks).required();   // a Label* reference
//       d.field("fadeTime", &FadeScript::fadeTime).positive();        // seconds, more than 0
//       d.field("sceneName", &ButtonAtras::sceneName).screen();       // names an existing screen
//       d.choice("alignment", &Label::alignment, {{"left", Align::Left}, {"center", Align::Center}});
//       d.property("value", &ScrollBar::value, &ScrollBar::setValue); // read and set through methods
//       d.handler("clickLevelItem", &MainController::clickLevelItem);
//   }
//
// Screen loading, cloning and the script driver all work from this one description. A screen
// file that breaks a rule of it (a required reference left out, a choice that is not one of the
// names, a size of 0) does not load.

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

enum class FieldKind { Bool, Int, Float, String, Color, Vec3, Object, ComponentRef, Handler, StringList, Choice };

using FieldValue =
    std::variant<bool, int, float, std::string, Color, Vec3, GameObject*, Component*, Handler, std::vector<std::string>>;

/// One described field. A Choice is held in the FieldValue as the index of its name.
struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::function<Component*(GameObject&)> findOn;      // for ComponentRef: that type on an object
    std::function<FieldValue(const Component&)> get;
    std::function<void(Component&, const FieldValue&)> set;
    std::vector<std::string> choices;  // for Choice: the names, in the order of their values
    bool required = false;             // a reference that the screen data must set
    bool positive = false;             // a number that must be more than 0
    bool screenName = false;           // a string that names an existing screen
};

/// Options of the field just described (returned by Describer::field and friends).
class FieldOptions {
public:
    FieldOptions(std::vector<FieldInfo>& fields, size_t index) : fields_(fields), index_(index) {}
    /// The screen data must set this reference; loading fails without it.
    FieldOptions& required() { return mark(&FieldInfo::required); }
    /// The number must be more than 0 (a size, a time).
    FieldOptions& positive() { return mark(&FieldInfo::positive); }
    /// The string names a screen, which must exist.
    FieldOptions& screen() { return mark(&FieldInfo::screenName); }

private:
    FieldOptions& mark(bool FieldInfo::*flag) {
        fields_[index_].*flag = true;
        return *this;
    }
    std::vector<FieldInfo>& fields_;
    size_t index_;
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
    FieldOptions field(const std::string& name, M C::*member) {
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
        return add(std::move(f));
    }

    /// A field read through `getter` and set through `setter` (which keeps the component's state
    /// in step, such as a scroll bar's thumb).
    template <typename C, typename V, typename S>
    FieldOptions property(const std::string& name, V (C::*getter)() const, void (C::*setter)(S)) {
        static_assert(std::is_base_of_v<C, T>);
        using Plain = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = name;
        f.kind = kindOf<Plain>();
        f.get = [getter](const Component& c) -> FieldValue { return (static_cast<const T&>(c).*getter)(); };
        f.set = [setter](Component& c, const FieldValue& v) { (static_cast<T&>(c).*setter)(std::get<Plain>(v)); };
        return add(std::move(f));
    }

    /// An enumerated field, written in screen data as one of the names.
    template <typename C, typename E>
    FieldOptions choice(const std::string& name, E C::*member, std::initializer_list<std::pair<const char*, E>> names) {
        static_assert(std::is_base_of_v<C, T> && std::is_enum_v<E>);
        FieldInfo f;
        f.name = name;
        f.kind = FieldKind::Choice;
        std::vector<E> values;
        for (auto& [text, value] : names) {
            f.choices.push_back(text);
            values.push_back(value);
        }
        f.get = [member, values](const Component& c) -> FieldValue {
            const E v = static_cast<const T&>(c).*member;
            for (size_t i = 0; i < values.size(); ++i)
                if (values[i] == v) return static_cast<int>(i);
            return 0;
        };
        f.set = [member, values](Component& c, const FieldValue& v) {
            const int i = std::get<int>(v);
            if (i >= 0 && size_t(i) < values.size()) static_cast<T&>(c).*member = values[size_t(i)];
        };
        return add(std::move(f));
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
    FieldOptions add(FieldInfo f) {
        info_.fields.push_back(std::move(f));
        return FieldOptions(info_.fields, info_.fields.size() - 1);
    }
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
