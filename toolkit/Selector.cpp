#include "Selector.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"

namespace cz {

namespace {

enum class Form { Path, Tag, Text, Reference, Click };

/// One segment of a selector: its form, what follows the form's prefix, and the #N children
/// taken after it, in order.
struct Segment {
    Form form = Form::Path;
    std::string argument;
    std::vector<size_t> children;
};

/// The parts between the slashes that stand outside quotes.
std::vector<std::string_view> splitAtSlashes(std::string_view s) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    size_t begin = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (quoted && s[i] == '\\') {
            ++i;
        } else if (s[i] == '"') {
            quoted = !quoted;
        } else if (s[i] == '/' && !quoted) {
            parts.push_back(s.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    parts.push_back(s.substr(begin));
    return parts;
}

/// Moves the trailing #N parts of `s` into `children`.
void takeChildIndices(std::string_view& s, std::vector<size_t>& children) {
    for (;;) {
        const auto hash = s.rfind('#');
        if (hash == std::string_view::npos) return;
        const std::string_view digits = s.substr(hash + 1);
        size_t n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return;
        children.insert(children.begin(), n);
        s = s.substr(0, hash);
    }
}

/// Reads the "quoted text" that `s` starts with (\" and \\ escapes); `s` keeps what follows it.
/// False when the quote is not closed.
bool takeQuoted(std::string_view& s, std::string& text) {
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            text += s[++i];
        } else if (s[i] == '"') {
            s = s.substr(i + 1);
            return true;
        } else {
            text += s[i];
        }
    }
    return false;
}

bool parseSegment(std::string_view part, Segment& segment) {
    static constexpr std::pair<std::string_view, Form> kPrefixes[] = {{"tag:", Form::Tag},
                                                                      {"text:", Form::Text},
                                                                      {"click:", Form::Click},
                                                                      {"@", Form::Reference}};
    for (const auto& [prefix, form] : kPrefixes) {
        if (part.starts_with(prefix)) {
            segment.form = form;
            part.remove_prefix(prefix.size());
            break;
        }
    }
    if (segment.form == Form::Text && part.starts_with('"')) {
        if (!takeQuoted(part, segment.argument)) return false;
        takeChildIndices(part, segment.children);
        return part.empty();
    }
    takeChildIndices(part, segment.children);
    segment.argument = part;
    return true;
}

/// The segments of a selector, or nothing when a quote is left open or text follows one.
std::optional<std::vector<Segment>> parseSelector(std::string_view selector) {
    std::vector<Segment> segments;
    for (std::string_view part : splitAtSlashes(selector)) {
        Segment segment;
        if (!parseSegment(part, segment)) return std::nullopt;
        // A plain path runs on over its slashes until a part of it takes children.
        Segment* last = segments.empty() ? nullptr : &segments.back();
        if (segment.form == Form::Path && last && last->form == Form::Path && last->children.empty()) {
            last->argument += "/" + segment.argument;
            last->children = std::move(segment.children);
        } else {
            segments.push_back(std::move(segment));
        }
    }
    return segments;
}

/// A path from the screen root, else the first object whose path ends with it.
GameObject* pathFromRoot(GameObject* root, const std::string& path) {
    if (GameObject* o = root->find(path)) return o;
    const std::string suffix = "/" + path;
    return firstInTree(root, [&](GameObject* g) {
        const std::string p = "/" + g->path();
        return g != root && p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

/// "Type.field": the object that field of the first Type component refers to; "Type": the
/// object carrying the first Type component.
GameObject* referenced(GameObject* scope, const std::string& reference) {
    const auto dot = reference.find('.');
    const std::string type = reference.substr(0, dot);
    Component* found = nullptr;
    firstInTree(scope, [&](GameObject* o) {
        for (auto& c : o->components())
            if (c->typeInfo() && c->typeInfo()->name == type) {
                found = c.get();
                return true;
            }
        return false;
    });
    if (!found) return nullptr;
    if (dot == std::string::npos) return found->gameObject();
    const FieldInfo* f = found->typeInfo()->field(reference.substr(dot + 1));
    if (!f) return nullptr;
    const FieldValue v = f->get(*found);
    if (auto* g = std::get_if<GameObject*>(&v)) return *g;
    if (auto* r = std::get_if<Component*>(&v)) return *r ? (*r)->gameObject() : nullptr;
    return nullptr;
}

GameObject* resolve(const Segment& s, GameObject* scope, bool atScreen) {
    switch (s.form) {
        case Form::Path: return atScreen ? pathFromRoot(scope, s.argument) : scope->find(s.argument);
        case Form::Tag: return firstInTree(scope, [&](GameObject* g) { return g->tag == s.argument; });
        case Form::Text:
            return firstInTree(scope, [&](GameObject* g) {
                auto* l = g->getComponent<Label>();
                return l && g->activeInHierarchy() && l->text == s.argument;
            });
        case Form::Click:
            return firstInTree(scope, [&](GameObject* g) {
                auto* b = g->getComponent<Button>();
                return b && b->click && b->click.info->name == s.argument && g->activeInHierarchy();
            });
        case Form::Reference: return referenced(scope, s.argument);
    }
}

}  // namespace

GameObject* firstInTree(GameObject* root, const std::function<bool(GameObject*)>& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (auto& c : root->children())
        if (GameObject* g = firstInTree(c.get(), match)) return g;
    return nullptr;
}

GameObject* selectObject(GameObject* sceneRoot, std::string_view selector) {
    const auto segments = parseSelector(selector);
    if (!sceneRoot || !segments) return nullptr;
    GameObject* at = sceneRoot;
    for (size_t i = 0; i < segments->size() && at; ++i) {
        const Segment& s = (*segments)[i];
        at = resolve(s, at, i == 0);
        for (size_t n : s.children) at = at ? at->child(n) : nullptr;
    }
    return at;
}

}  // namespace cz
