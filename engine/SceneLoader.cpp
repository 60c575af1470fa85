/*
 * Turns the JSON text of a screen into a tree of objects with their components, or into one error
 * message that names the place at fault. The text is parsed first, then a Builder walks it
 * recursively, reading widget files where they are included and setting plain fields at once.
 * References to objects, components and handlers are only queued during the walk. They are
 * resolved when the whole tree stands, and required fields are checked after that. The first
 * problem found throws, which ends the build and frees what was made so far.
 */
#include "SceneLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

#include "GameObject.h"
#include "TypeRegistry.h"

namespace cz {

using Json = nlohmann::ordered_json;

namespace {

/// Numbers in screen data stay within this (design pixels, seconds, scales).
constexpr double kLargestNumber = 1e6;
/// Objects nest at most this deep (an object inside 64 others is refused): the tree is built,
/// drawn and destroyed by recursion, and no screen needs a tenth of it.
constexpr int kDeepestObject = 64;
/// A screen holds at most this many objects, widgets included (widgets that include widgets
/// twice over would otherwise multiply without end).
constexpr size_t kMostObjects = 20000;
/// The byte order mark an editor may put at the head of a UTF-8 file.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Thrown by Builder::fail with the finished message and caught in SceneLoader::build. It does not
// derive from std::exception, so it needs a catch clause of its own.
struct LoadError {
    std::string message;
};

/// A file being read: a screen file, or a widget file with the place that included it.
struct Source {
    std::string file;
    std::string includedBy;  // " (included by file: place ...)" or ""
};

/// A place in a file, for messages: "objects[2] \"Panel\".components[0] (Button).width".
struct Place {
    const Source* source;
    std::string where;
    Place operator+(const std::string& more) const { return {source, where + more}; }
    std::string text() const { return source->file + ": " + where; }
};

// A reference read from the data whose target may not have been built yet. The component pointer
// stays good until resolve() because the component is owned by the tree under construction.
struct PendingRef {
    Component* component;
    const FieldInfo* field;
    std::string value;
    Place place;
    GameObject* frame;  // paths are read below this object: the screen root or a widget's root
};

// Remembers where a component was written, so that a required field still empty at the very end
// can be reported at its place.
struct MadeComponent {
    Component* component;
    Place place;
};

// These keys are accepted on an object, beside "widget" and in a "set" override. A key added here
// also needs a branch in objectKey, or it would be accepted and have no effect.
const char* const kObjectKeys[] = {"name", "tag", "active", "position", "scale", "rotation"};

bool isObjectKey(const std::string& key) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

std::string lineAndColumn(std::string_view text, size_t byte) {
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

/// A long place cut in its middle, at a character boundary: "objects[0] \"A\".children[0] … \"Z\"".
std::string shortened(const std::string& where) {
    // The extra 10 bytes make a cut worth its while: 300 plain characters become 60 + 5 (the
    // ellipsis and its spaces) + 100 = 165 bytes, while a place of up to 170 bytes is returned
    // whole.
    constexpr size_t kHead = 60, kTail = 100;
    if (where.size() <= kHead + kTail + 10) return where;
    // Moves forward over UTF-8 continuation bytes (binary 10xxxxxx), so neither part begins or
    // ends inside a character.
    auto boundary = [&](size_t i) {
        while (i < where.size() && (static_cast<unsigned char>(where[i]) & 0xC0) == 0x80) ++i;
        return i;
    };
    const size_t head = boundary(kHead), tail = boundary(where.size() - kTail);
    return where.substr(0, head) + " … " + where.substr(tail);
}

/// Parses JSON text (a UTF-8 byte order mark at its head is skipped); on failure returns the
/// message "line L, column C: not valid JSON (...)".
std::optional<Json> parse(std::string_view text, std::string& error) {
    // Removed before parsing, so the offsets of the parser and the columns counted from them both
    // leave the mark out.
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        const auto colon = what.rfind(": ");
        // The parser counts bytes from 1 and uses 0 for an unknown position, hence the step back
        // by one. Of its message only the part after the last ": " is kept, since the position is
        // already written in front.
        error = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON (" +
                (colon == std::string::npos ? what : what.substr(colon + 2)) + ")";
    } catch (const Json::exception& e) {
        // A number too large for any type ("1e400") is reported without a position.
        std::string what = e.what();
        // Drops the library's bracketed exception name from the front of the message.
        const auto bracket = what.find("] ");
        error = "not valid JSON (" + (bracket == std::string::npos ? what : what.substr(bracket + 2)) + ")";
    }
    return std::nullopt;
}

/// One level deeper while it lives.
struct Nesting {
    // Tied to scope so that the depth comes back down on every return from the reading functions,
    // and a sibling starts at the same depth as the one before it.
    explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    int& depth_;
};

// Serves one screen: the queues, the counters and the widget cache grow during the walk and are
// not reset. A check that fails leaves through fail(), so the code after it may rely on what was
// checked.
class Builder {
public:
    Builder(std::string file, const SceneLoadOptions& options) : options_(options) { sources_.push_back({std::move(file), ""}); }

    // The root made here stands for the screen itself: it has no name, is not counted as an
    // object, and is the frame below which the screen file's own paths are read.
    std::unique_ptr<GameObject> screen(const Json& doc) {
        const Place top{&sources_.front(), "top level"};
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            fail(top, "expected an object with an \"objects\" array");
        for (auto& [key, value] : doc.items())
            if (key != "objects") fail(top, "unknown key \"" + key + "\" (a screen file holds only \"objects\")");
        auto root = std::make_unique<GameObject>("");
        const Json& list = doc["objects"];
        for (size_t i = 0; i < list.size(); ++i)
            root->addChild(object(list[i], Place{&sources_.front(), "objects[" + std::to_string(i) + "]"}, root.get()));
        // Resolving waits for the full tree, so a reference may name an object written further
        // down. The required check comes last because reference fields are filled only by
        // resolve().
        for (const PendingRef& ref : refs_) resolve(ref);
        for (const MadeComponent& made : made_) checkRequired(made);
        return root;
    }

private:
    /// A place kept for a message after its object is read (one for every component, reference and
    /// widget included), shortened: kept whole, 20,000 of them 64 deep would take gigabytes.
    static Place kept(const Place& place) { return {place.source, shortened(place.where)}; }

    // Adds the chain of inclusions at the end, so an error in a widget file also tells which file
    // brought the widget in. Being noreturn, it lets the functions that return a value end on it.
    [[noreturn]] void fail(const Place& place, const std::string& what) const {
        throw LoadError{place.text() + ": " + what + place.source->includedBy};
    }

    // ---- Objects ---------------------------------------------------------------------------------

    /// An object of a file whose references are read below `frame` (null: this object is the frame).
    std::unique_ptr<GameObject> object(const Json& j, const Place& where, GameObject* frame) {
        if (!j.is_object()) fail(where, "an object must be a JSON object");
        // An including object makes no object of its own: the widget's root takes its place in the
        // tree, and include() lays the other keys over it.
        if (j.contains("widget")) return include(j, where, frame);  // its root is counted where it is read
        // Read ahead of the other keys so that every later message about this object can show its
        // name.
        const std::string name = j.contains("name") ? text(j["name"], where + ".name") : std::string();
        // A long name is shortened in places: a place holds the names of every object above it.
        const Place place = where + " \"" + shortened(name) + "\"";
        // Checked before any child is read, so the recursion stops at the limit rather than after
        // the whole subtree was walked.
        const Nesting nesting(depth_);
        if (depth_ > kDeepestObject)
            fail(Place{place.source, shortened(place.where)}, "objects nest more than " + std::to_string(kDeepestObject) +
                                                                  " deep here (widgets included): make the tree flatter");
        if (++objects_ > kMostObjects)
            fail(place, "the screen holds more than " + std::to_string(kMostObjects) +
                            " objects (widgets included): does a widget include another many times over?");
        for (auto& [key, value] : j.items()) {
            if (!isObjectKey(key) && key != "components" && key != "children") fail(place, "unknown key \"" + key + "\"");
        }
        auto o = std::make_unique<GameObject>(name);
        // A widget's root arrives with a null frame and becomes the frame for everything below it.
        // Paths in a widget file therefore mean the same wherever the widget is included.
        GameObject* refFrame = frame ? frame : o.get();
        // Own keys come first, then components, then children, whatever their order in the file.
        for (auto& [key, value] : j.items())
            if (isObjectKey(key)) objectKey(*o, key, value, place + "." + key);
        if (j.contains("components")) components(*o, j["components"], place + ".components", refFrame);
        if (j.contains("children")) children(*o, j["children"], place + ".children", refFrame);
        return o;
    }

    // Also applies the keys beside "widget" and those in "set", so a later call replaces the
    // earlier value. A scale of 2 becomes (2, 2, 1) and [2, 3] becomes (2, 3, 1): an omitted z is
    // 1 for a scale but 0 for a position.
    void objectKey(GameObject& o, const std::string& key, const Json& v, const Place& place) {
        if (key == "name") o.name = text(v, place);
        else if (key == "tag") o.tag = text(v, place);
        else if (key == "active") o.setActive(boolean(v, place));
        else if (key == "position") o.localPosition = vec3(v, place, 0);
        else if (key == "scale") o.localScale = v.is_number() ? Vec3{number(v, place), number(v, place), 1} : vec3(v, place, 1);
        else if (key == "rotation") o.rotation = number(v, place);
    }

    void components(GameObject& o, const Json& list, const Place& place, GameObject* frame) {
        if (!list.is_array()) fail(place, "expected an array");
        for (size_t i = 0; i < list.size(); ++i) component(o, list[i], place + "[" + std::to_string(i) + "]", frame);
    }

    // Array order becomes child order, and with it drawing order. Children written beside a widget
    // are added after the widget's own.
    void children(GameObject& o, const Json& list, const Place& place, GameObject* frame) {
        if (!list.is_array()) fail(place, "expected an array");
        for (size_t i = 0; i < list.size(); ++i) o.addChild(object(list[i], place + "[" + std::to_string(i) + "]", frame));
    }

    // ---- Widgets ---------------------------------------------------------------------------------

    std::unique_ptr<GameObject> include(const Json& j, const Place& where, GameObject* frame) {
        // The widget file is read first, as an object with its own frame. The including object's
        // keys, components, children and overrides then follow in that order, with the including
        // file's frame, so references written there use that file's paths.
        const std::string widget = text(j["widget"], where + ".widget");
        const Place place = where + " (widget " + widget + ")";
        for (auto& [key, value] : j.items()) {
            if (!isObjectKey(key) && key != "widget" && key != "set" && key != "components" && key != "children")
                fail(place, "unknown key \"" + key + "\" beside \"widget\"");
        }
        // Only widgets still being read are in this list: A inside B inside A is refused, while A
        // twice side by side is allowed, because the first is taken off the list before the second
        // begins.
        if (std::find(including_.begin(), including_.end(), widget) != including_.end())
            fail(place, "the widget \"" + widget + "\" includes itself");
        // The reference stays good while nested widgets add their documents, since a std::map does
        // not move its entries.
        const Json& doc = widgetDocument(widget, place);
        // Each inclusion gets its own source, even of the same file, because the place that
        // included it differs. The including source's chain is carried inside the parentheses, so
        // the nearest file is named first.
        sources_.push_back(
            {"widgets/" + widget + ".json", " (included by " + kept(place).text() + place.source->includedBy + ")"});
        const Source* source = &sources_.back();
        including_.push_back(widget);
        std::unique_ptr<GameObject> o = object(doc, Place{source, "object"}, nullptr);
        including_.pop_back();
        // The including file's own keys, read with its paths.
        for (auto& [key, value] : j.items())
            if (isObjectKey(key)) objectKey(*o, key, value, place + "." + key);
        if (j.contains("components")) components(*o, j["components"], place + ".components", frame);
        if (j.contains("children")) {
            // The depth fell back when object() returned, yet these children still hang below the
            // widget's root; without this step they would be counted one level too shallow.
            const Nesting inside(depth_);  // below the widget's root
            children(*o, j["children"], place + ".children", frame);
        }
        // Applied last, so an override wins over both the widget file and the keys beside
        // "widget", and can also reach the children added just above.
        if (j.contains("set")) overrides(*o, j["set"], place + ".set", frame);
        return o;
    }

    // Reads and parses a widget file once per build, however often it is included. A missing
    // reader, like a reader that returns nothing, is reported as a missing file.
    const Json& widgetDocument(const std::string& widget, const Place& place) {
        auto cached = widgets_.find(widget);
        if (cached != widgets_.end()) return cached->second;
        const std::string file = "widgets/" + widget + ".json";
        std::optional<std::string> text = options_.readWidget ? options_.readWidget(widget) : std::nullopt;
        if (!text) fail(place, "the widget file " + file + " is missing (widgets live in assets/widgets/<Name>.json)");
        std::string error;
        std::optional<Json> doc = parse(*text, error);
        if (!doc) fail(place, file + ": " + error);
        return widgets_.emplace(widget, std::move(*doc)).first->second;
    }

    // Splits a key at its last dot, then its left part at the last slash: "Panel/Button.width"
    // gives path "Panel", type "Button" and field "width". Without a slash the component is looked
    // for on the widget's root.
    void overrides(GameObject& widgetRoot, const Json& set, const Place& place, GameObject* frame) {
        if (!set.is_object()) fail(place, "expected an object of \"Path/ComponentType.field\": value");
        for (auto& [key, value] : set.items()) {
            const Place at = place + "[\"" + key + "\"]";
            const auto dot = key.rfind('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == key.size())
                fail(at, "an override is written \"Path/ComponentType.field\" or \"Path.key\"");
            const std::string left = key.substr(0, dot), fieldName = key.substr(dot + 1);
            const auto slash = left.rfind('/');
            const std::string last = slash == std::string::npos ? left : left.substr(slash + 1);
            // The last step can be an object's name or a component type. "Panel/Title.scale"
            // scales the object Title below Panel, unless a component type called Title is
            // registered; then it means that component's field on Panel.
            if (isObjectKey(fieldName) && !TypeRegistry::find(last)) {
                GameObject* target = below(widgetRoot, left);
                if (!target) fail(at, "the widget has no object \"" + left + "\"");
                objectKey(*target, fieldName, value, at);
                continue;
            }
            const std::string path = slash == std::string::npos ? "" : left.substr(0, slash);
            const std::string type = slash == std::string::npos ? left : left.substr(slash + 1);
            GameObject* target = below(widgetRoot, path);
            if (!target) fail(at, "the widget has no object \"" + path + "\"");
            Component* c = componentOfType(*target, type);
            if (!c)
                fail(at, "the widget's object \"" + (path.empty() ? widgetRoot.name : path) + "\" has no " + type + " component");
            // typeInfo() cannot be null here: componentOfType returns only components that have
            // one.
            const FieldInfo* f = c->typeInfo()->field(fieldName);
            if (!f) fail(at, "unknown field \"" + fieldName + "\" of " + type);
            // The frame is that of the including file, so a reference given in an override is
            // looked up from there and not inside the widget.
            setField(*c, *f, value, at, frame);
        }
    }

    // An empty path and "." both mean the root itself, so "Button.width" and "./Button.width"
    // reach the same component.
    static GameObject* below(GameObject& root, const std::string& path) {
        return path.empty() || path == "." ? &root : root.find(path);
    }

    // The name must match exactly; with several components of one type the first is taken, so
    // later ones cannot be reached by name.
    static Component* componentOfType(GameObject& o, const std::string& type) {
        for (auto& c : o.components())
            if (c->typeInfo() && c->typeInfo()->name == type) return c.get();
        return nullptr;
    }

    // ---- Components and fields -------------------------------------------------------------------

    void component(GameObject& o, const Json& j, const Place& where, GameObject* frame) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) fail(where, "a component needs a \"type\" string");
        const std::string type = j["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::find(type);
        if (!info) fail(where, "unknown component type \"" + type + "\"");
        Component* c = o.addComponent(info->make());
        const Place place = where + " (" + type + ")";
        // Recorded before the fields are read, and also for a component without any, so that
        // checkRequired sees each one made from the data.
        made_.push_back({c, kept(place)});
        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            const FieldInfo* f = info->field(key);
            if (!f) fail(place, "unknown field \"" + key + "\" of " + type);
            setField(*c, *f, value, place + "." + key, frame);
        }
    }

    // Shared by component() and overrides(). It checks the JSON value against the field's kind and
    // sets it at once, except for references, which go into refs_ for resolve().
    void setField(Component& c, const FieldInfo& f, const Json& value, const Place& place, GameObject* frame) {
        switch (f.kind) {
            case FieldKind::Bool: f.set(c, boolean(value, place)); break;
            case FieldKind::Int: {
                const int v = integer(value, place);
                if (f.positive && v <= 0) fail(place, "must be more than 0, not " + std::to_string(v));
                f.set(c, v);
                break;
            }
            case FieldKind::Float: {
                const float v = number(value, place);
                // Tested after the conversion to float, so a value too small for a float, such as
                // 1e-60, counts as 0 and is refused; the message shows it as written.
                if (f.positive && v <= 0) fail(place, "must be more than 0, not " + value.dump());
                f.set(c, v);
                break;
            }
            case FieldKind::String: {
                std::string v = text(value, place);
                if (f.screenName) checkScreenName(v, place);
                f.set(c, std::move(v));
                break;
            }
            case FieldKind::Choice: f.set(c, choice(f, value, place)); break;
            case FieldKind::Color: f.set(c, color(value, place)); break;
            case FieldKind::Vec3: f.set(c, vec3(value, place, 0)); break;
            case FieldKind::StringList: f.set(c, strings(value, place)); break;
            case FieldKind::Object:
            case FieldKind::ComponentRef:
            case FieldKind::Handler: {
                // A later value (an override) replaces an earlier one.
                std::erase_if(refs_, [&](const PendingRef& r) { return r.component == &c && r.field == &f; });
                // Null clears a reference. The queued one has just been erased, otherwise
                // resolve() would put the widget's own target back. A required field cleared this
                // way is refused by checkRequired.
                if (value.is_null()) {
                    f.set(c, f.kind == FieldKind::Handler  ? FieldValue(Handler{})
                             : f.kind == FieldKind::Object ? FieldValue(static_cast<GameObject*>(nullptr))
                                                           : FieldValue(static_cast<Component*>(nullptr)));
                } else {
                    // Only the JSON type is checked now; whether the path leads anywhere is found
                    // out in resolve().
                    refs_.push_back({&c, &f, text(value, place), kept(place), frame});
                }
                break;
            }
        }
    }

    // With no list of screens given the check is off and any name passes.
    void checkScreenName(const std::string& name, const Place& place) const {
        const auto& names = options_.sceneNames;
        if (names.empty() || std::find(names.begin(), names.end(), name) != names.end()) return;
        std::string list;
        for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
        fail(place, "names the screen \"" + name + "\", which does not exist (the screens are " + list + ")");
    }

    // The field stores the index of the text within its choices, not the text. Upper and lower
    // case must match.
    int choice(const FieldInfo& f, const Json& v, const Place& place) const {
        std::string names;
        for (const std::string& c : f.choices) names += (names.empty() ? "\"" : ", \"") + c + "\"";
        if (!v.is_string()) fail(place, "expected one of " + names);
        const std::string s = v.get<std::string>();
        for (size_t i = 0; i < f.choices.size(); ++i)
            if (f.choices[i] == s) return static_cast<int>(i);
        fail(place, "\"" + s + "\" is not one of " + names);
    }

    void resolve(const PendingRef& ref) const {
        GameObject& frame = *ref.frame;
        // Holds only once the tree is complete, when every widget root has been added to a parent;
        // run earlier, a widget's frame would pass for the screen's root.
        const bool inWidget = frame.parent() != nullptr;  // the screen's root has no parent
        auto find = [&](const std::string& path) -> GameObject* {
            // "." is the widget's own root. The screen's root cannot be named, so there it ends in
            // the "no object" message.
            if (path == ".") return inWidget ? &frame : nullptr;
            return frame.find(path);
        };
        const std::string scope = inWidget ? "in the widget" : "in the screen";
        if (ref.field->kind == FieldKind::Handler) {
            // "Menu/Panel/Dialog.open" splits into path "Menu/Panel", type "Dialog" and method
            // "open". The slash is required: a handler on the widget's root is written
            // "./Dialog.open", and "Dialog.open" is refused.
            const auto dot = ref.value.rfind('.');
            const auto slash = ref.value.rfind('/');
            if (dot == std::string::npos || slash == std::string::npos || slash > dot)
                fail(ref.place, "a handler is written \"Path/ComponentType.method\", not \"" + ref.value + "\"");
            const std::string path = ref.value.substr(0, slash);
            const std::string type = ref.value.substr(slash + 1, dot - slash - 1);
            const std::string method = ref.value.substr(dot + 1);
            GameObject* target = find(path);
            if (!target) fail(ref.place, "no object \"" + path + "\" " + scope);
            Component* c = componentOfType(*target, type);
            if (!c) fail(ref.place, "object \"" + path + "\" has no " + type + " component");
            const HandlerInfo* h = c->typeInfo()->handler(method);
            if (!h) fail(ref.place, type + " has no handler \"" + method + "\"");
            ref.field->set(*ref.component, Handler{c, h});
            return;
        }
        GameObject* target = find(ref.value);
        if (!target) fail(ref.place, "no object \"" + ref.value + "\" " + scope);
        if (ref.field->kind == FieldKind::Object) {
            ref.field->set(*ref.component, target);
            return;
        }
        // The data names only the object; the field itself looks for a component of the kind it
        // takes, and null means there is none.
        Component* c = ref.field->findOn(*target);
        if (!c) fail(ref.place, "object \"" + ref.value + "\" has no component of the kind this field needs");
        ref.field->set(*ref.component, c);
    }

    // Reads each required field back from the component, so it judges the final value, after
    // overrides and references, and not the JSON.
    void checkRequired(const MadeComponent& made) const {
        for (const FieldInfo& f : made.component->typeInfo()->fields) {
            if (!f.required) continue;
            const FieldValue v = f.get(*made.component);
            // Only null pointers, unset handlers and empty strings count as missing. Numbers,
            // booleans and lists pass, as their value does not show whether the data gave one.
            bool set = true;
            if (auto* o = std::get_if<GameObject*>(&v)) set = *o != nullptr;
            else if (auto* c = std::get_if<Component*>(&v)) set = *c != nullptr;
            else if (auto* h = std::get_if<Handler>(&v)) set = bool(*h);
            else if (auto* s = std::get_if<std::string>(&v)) set = !s->empty();
            if (!set) fail(made.place + "." + f.name, "is required but not set");
        }
    }

    // ---- Values ----------------------------------------------------------------------------------

    float number(const Json& v, const Place& place) const {
        if (!v.is_number()) fail(place, "expected a number");
        const double d = v.get<double>();
        // The limit itself is accepted. Whole numbers in this range pass through the conversion to
        // float unchanged.
        if (!std::isfinite(d) || std::fabs(d) > kLargestNumber)
            fail(place, "the number " + v.dump() + " is out of range (at most 1000000 either way)");
        return static_cast<float>(d);
    }
    int integer(const Json& v, const Place& place) const {
        // A number written with a fraction is refused even when the fraction is zero: 3 is
        // accepted, 3.0 is not.
        if (!v.is_number_integer()) fail(place, "expected a whole number");
        // The parser stores whole numbers without a minus sign as unsigned, so each sort is
        // compared in its own type. Read as signed, 18446744073709551615 would turn into -1 and
        // pass.
        const bool fits = v.is_number_unsigned() ? v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                                                 : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
        if (!fits) fail(place, "the number " + v.dump() + " is out of range");
        return static_cast<int>(v.get<long long>());
    }
    bool boolean(const Json& v, const Place& place) const {
        if (!v.is_boolean()) fail(place, "expected true or false");
        return v.get<bool>();
    }
    std::string text(const Json& v, const Place& place) const {
        if (!v.is_string()) fail(place, "expected a string");
        return v.get<std::string>();
    }
    std::vector<std::string> strings(const Json& v, const Place& place) const {
        if (!v.is_array()) fail(place, "expected a list of strings");
        std::vector<std::string> out;
        for (auto& s : v) out.push_back(text(s, place));
        return out;
    }
    Vec3 vec3(const Json& v, const Place& place, float defaultZ) const {
        if (!v.is_array() || v.size() < 2 || v.size() > 3) fail(place, "expected [x, y] or [x, y, z]");
        return {number(v[0], place), number(v[1], place), v.size() == 3 ? number(v[2], place) : defaultZ};
    }
    Color color(const Json& v, const Place& place) const {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // The full check of length and digits comes before std::stoul, which would otherwise
            // throw on bad text or stop early at a stray character.
            if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                fail(place, "expected \"#rrggbb\" with hexadecimal digits, or [r, g, b, a]");
            // "#ff8000" gives n = 0xff8000, so red is 255, green 128 and blue 0; alpha takes its
            // default of 255.
            const unsigned long n = std::stoul(s.substr(1), nullptr, 16);
            return Color::rgb255(static_cast<int>((n >> 16) & 255), static_cast<int>((n >> 8) & 255), static_cast<int>(n & 255));
        }
        if (!v.is_array() || v.size() < 3 || v.size() > 4) fail(place, "expected [r, g, b] or [r, g, b, a] in 0..255");
        // Alpha starts at 255, so [255, 128, 0] is opaque. It runs from 0 to 255 like the other
        // parts, not from 0 to 1.
        float c[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < v.size(); ++i) {
            c[i] = number(v[i], place);
            if (c[i] < 0 || c[i] > 255) fail(place, "colour parts run from 0 to 255, not " + v[i].dump());
        }
        return {c[0] / 255, c[1] / 255, c[2] / 255, c[3] / 255};
    }

    // Held by reference: the options must outlive the builder.
    const SceneLoadOptions& options_;
    std::deque<Source> sources_;  // stable addresses: places point at them
    std::map<std::string, Json> widgets_;
    // The widgets being read right now, outermost first.
    std::vector<std::string> including_;
    std::vector<PendingRef> refs_;
    std::vector<MadeComponent> made_;
    int depth_ = 0;       // objects being read, one inside the other
    size_t objects_ = 0;  // objects read so far
};

}  // namespace

// Bad data comes back as a message in result.error and not as an exception. result.root is
// assigned only when screen() returns, so a failed build hands over no half-read tree.
SceneLoadResult SceneLoader::build(const std::string& text, const std::string& fileName, const SceneLoadOptions& options) {
    SceneLoadResult result;
    std::string error;
    std::optional<Json> doc = parse(text, error);
    if (!doc) {
        result.error = fileName + ": " + error;
        return result;
    }
    try {
        result.root = Builder(fileName, options).screen(*doc);
    } catch (const LoadError& e) {
        result.error = e.message;
    } catch (const Json::exception& e) {
        // Catches what the JSON library itself throws during the walk; such a message can name
        // only the screen file, not the place.
        result.error = fileName + ": unexpected data (" + std::string(e.what()) + ")";
    }
    return result;
}

}  // namespace cz
