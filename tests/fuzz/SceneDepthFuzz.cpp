// Fuzzing the screen loader with depth: the bytes are a small program that builds a screen file and
// four widget files (deep chains of children, many siblings, long names, widgets that include
// widgets, one that does not exist), so that the trees a byte-level fuzzer seldom reaches (64 deep,
// widgets within widgets, a widget including itself through another) are the usual ones. The
// loader must answer what the files say: a screen exactly as deep and as large as written when it
// is within the bounds (64 deep, 20,000 objects, widgets included, no widget within itself, every
// widget there), else an error naming the screen file; and never crash, overflow its stack,
// hang or run out of memory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AppTypes.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"

namespace {

constexpr int kWidgets = 4;           // W0..W3; W4 has no file
constexpr int kDeepest = 64;          // the loader's bounds
constexpr size_t kMost = 20000;
constexpr size_t kMostNodes = 30000;  // what one input may write
constexpr int kDeepestWritten = 1000;  // and how deep (the writer below recurses)

struct Node {
    int parent = -1;
    int depth = 0;
    int widget = -1;  // an include of W<widget>, else a plain object
    bool component = false;
    size_t nameLength = 1;
    std::vector<int> children;
};

struct File {
    std::vector<Node> nodes{Node{}};  // nodes[0]: the screen's list, or the widget's root object
};

struct Program {
    File files[1 + kWidgets];  // the screen, then the widgets
    size_t nodes = 0;

    int add(File& f, int parent, int widget = -1) {
        const int depth = f.nodes[size_t(parent)].depth + 1;
        if (depth > kDeepestWritten) return parent;
        f.nodes.push_back(Node{parent, depth, widget, false, 1, {}});
        const int id = int(f.nodes.size() - 1);
        f.nodes[size_t(parent)].children.push_back(id);
        ++nodes;
        return id;
    }
};

Program read(const uint8_t* data, size_t size) {
    Program p;
    int file = 0, at = 0;
    size_t i = 0;
    auto next = [&]() -> unsigned { return i < size ? data[i++] : 0; };
    while (i < size && p.nodes < kMostNodes) {
        File& f = p.files[file];
        switch (next() % 8) {
            case 0: at = p.add(f, at); break;  // a child, and into it
            case 1:
                if (f.nodes[size_t(at)].parent >= 0) at = f.nodes[size_t(at)].parent;
                break;
            case 2: {  // a chain of children
                const unsigned n = next() % 100 + 1;
                for (unsigned k = 0; k < n && p.nodes < kMostNodes; ++k) at = p.add(f, at);
                break;
            }
            case 3: at = p.add(f, at, int(next() % (kWidgets + 1))); break;  // an include (its added children below)
            case 4:
                file = int(next() % (1 + kWidgets));
                at = 0;
                break;
            case 5: f.nodes[size_t(at)].component = true; break;
            case 6: {  // siblings: plain, with a component each, or each an include of W0
                const unsigned n = next() % 200 + 1, kind = next() % 3;
                for (unsigned k = 0; k < n && p.nodes < kMostNodes; ++k) {
                    const int id = p.add(f, at, kind == 2 ? 0 : -1);
                    if (id != at) f.nodes[size_t(id)].component = kind == 1;
                }
                break;
            }
            case 7: f.nodes[size_t(at)].nameLength = size_t(next()) * 16 + 1; break;
        }
    }
    return p;
}

// ---- writing the files ----

void write(const File& f, int id, std::string& out) {
    const Node& n = f.nodes[size_t(id)];
    out += '{';
    if (n.widget >= 0) out += "\"widget\": \"W" + std::to_string(n.widget) + "\", ";
    out += "\"name\": \"" + std::string(n.nameLength, 'n') + "\"";
    if (n.component) out += ", \"components\": [{\"type\": \"Sprite\", \"width\": 10}]";
    if (!n.children.empty()) {
        out += ", \"children\": [";
        for (size_t c = 0; c < n.children.size(); ++c) {
            if (c) out += ", ";
            write(f, n.children[c], out);
        }
        out += ']';
    }
    out += '}';
}

std::string screenText(const File& f) {
    std::string out = "{\"objects\": [";
    for (size_t c = 0; c < f.nodes[0].children.size(); ++c) {
        if (c) out += ", ";
        write(f, f.nodes[0].children[c], out);
    }
    return out + "]}";
}

// ---- what the loader must answer ----

struct Expected {
    bool fails = false;
    size_t objects = 0;
    int depth = 0;
};

struct Model {
    const Program& p;
    std::vector<int> including;
    Expected e;

    // An object read at `depth` (its parent's depth + 1).
    void object(int file, int id, int depth) {
        if (e.fails) return;
        const Node& n = p.files[file].nodes[size_t(id)];
        if (n.widget >= 0) {
            if (n.widget >= kWidgets || std::count(including.begin(), including.end(), n.widget)) {
                e.fails = true;
                return;
            }
            including.push_back(n.widget);
            object(1 + n.widget, 0, depth);  // the widget's root stands where it is included
            including.pop_back();
        } else {
            if (depth > kDeepest || ++e.objects > kMost) {
                e.fails = true;
                return;
            }
            e.depth = std::max(e.depth, depth);
        }
        for (int child : n.children) object(file, child, depth + 1);
    }
};

Expected expected(const Program& p) {
    Model m{p, {}, {}};
    for (int child : p.files[0].nodes[0].children) m.object(0, child, 1);
    return m.e;
}

void measure(const cz::GameObject& o, int depth, size_t& objects, int& deepest) {
    for (const auto& child : o.children()) {
        ++objects;
        deepest = std::max(deepest, depth + 1);
        measure(*child, depth + 1, objects, deepest);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (cz::registerAppTypes(), true);
    (void)registered;
    const Program program = read(data, size);
    std::vector<std::string> widgets;
    for (int w = 0; w < kWidgets; ++w) {
        std::string text;
        write(program.files[1 + w], 0, text);
        widgets.push_back(text);
    }
    cz::SceneLoadOptions options;
    options.readWidget = [&](const std::string& name) -> std::optional<std::string> {
        for (int w = 0; w < kWidgets; ++w)
            if (name == "W" + std::to_string(w)) return widgets[size_t(w)];
        return std::nullopt;
    };
    const cz::SceneLoadResult result = cz::SceneLoader::build(screenText(program.files[0]), "scenes/Fuzz.json", options);
    const Expected e = expected(program);
    if (e.fails) {
        if (result.root || result.error.find("scenes/Fuzz.json") == std::string::npos) __builtin_trap();
        return 0;
    }
    if (!result.root) __builtin_trap();  // refused a screen within the bounds
    size_t objects = 0;
    int deepest = 0;
    measure(*result.root, 0, objects, deepest);
    if (objects != e.objects || deepest != e.depth) __builtin_trap();
    return 0;
}
