/*
 * Turns JSON node objects into Node trees and keeps one finished prototype per resource path. Load
 * answers from the cache, or parses the file and hands it to a Builder, which checks the depth and
 * then recurses through the children. An include goes back into Load from the middle of a build,
 * so several Builders can be active at once; they share the loading chain in the cache, which
 * stops an include from re-entering a path still being built. Instantiate and Included give out
 * clones, so the cached trees stay unchanged.
 */
#include "engine/assets/Templates.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/FieldRead.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

struct Cache {
    // Filled only by builds that succeeded, so a path that failed is read again at the next Load.
    std::unordered_map<std::string, std::unique_ptr<Node>> prototypes;
    std::vector<std::string> loading;  // the include chain being built, to refuse cycles
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// "Prefab/Tentacle/Tentacle" gives "Tentacle"; a path without a slash is returned whole. The
// result is a view into the argument and must not outlive its text.
std::string_view LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether child nodes below `root` nest more than `levels` deep (the root is level 1). Walked without
// recursion: a damaged file may nest deeper than the stack allows, and building it would recurse.
bool NestedDeeperThan(const json& root, int levels) {
    // Each entry pairs a node with its level. With levels at 64, a chain of 64 nodes empties the
    // list and gives false, while a 65th is pushed with level 65 and gives true when it is popped.
    std::vector<std::pair<const json*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        if (level > levels) return true;
        const auto children = node->find("children");
        if (children == node->end() || !children->is_array()) continue;
        for (const json& child : *children)
            if (child.is_object()) pending.emplace_back(&child, level + 1);
    }
    return false;
}

// Builds one file's tree; every message names the file and the node path inside it.
class Builder {
public:
    explicit Builder(std::string_view source) : source_(source) {}

    std::unique_ptr<Node> BuildRoot(const json& j) {
        if (!j.is_object()) {
            Log::Error("Template {0}: the root must be a JSON object", source_);
            return nullptr;
        }
        // Must come before BuildNode, which recurses once per level. Included templates are not
        // counted here: each is checked on its own when Load builds it.
        if (NestedDeeperThan(j, Templates::kMaxDepth)) {
            Log::Error("Template {0}: its nodes nest deeper than {1} levels; the template is refused", source_,
                       Templates::kMaxDepth);
            return nullptr;
        }
        return BuildNode(j, std::string(LastSegment(source_)), "");
    }

private:
    // The inner message is formatted first and passed on as an argument, so braces in a key or
    // value taken from the file are not read as placeholders.
    template <class... A>
    void Report(const std::string& nodePath, fmt::format_string<A...> format, A&&... args) const {
        Log::Error("Template {0}: node \"{1}\": {2}", source_, nodePath,
                   fmt::format(format, std::forward<A>(args)...));
    }

    // Works in a fixed order: the name, then the include that supplies the starting node, then the
    // other keys on top of it. Never returns null, since a missing or refused include falls back
    // to a new Node.
    std::unique_ptr<Node> BuildNode(const json& j, const std::string& defaultName, const std::string& parentPath) {
        std::optional<std::string> name;
        if (const auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) name = it->get<std::string>();
            else Report(JoinPath(parentPath, defaultName), "\"name\" must be a string");
        }
        std::unique_ptr<Node> node = Included(j, JoinPath(parentPath, name.value_or(defaultName)));
        if (!node) node = std::make_unique<Node>(defaultName);
        // Only an explicit name replaces the one the node already has, so an included root keeps
        // its template's name instead of becoming "Node".
        if (name) node->SetName(*name);
        const std::string path = JoinPath(parentPath, node->Name());
        // nlohmann::json keeps object keys sorted, so their order in the file has no effect;
        // "children" is handled before "components".
        for (const auto& [key, value] : j.items()) ReadKey(*node, path, key, value);
        return node;
    }

    static std::string JoinPath(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    std::unique_ptr<Node> Included(const json& j, const std::string& path) {
        const auto it = j.find("include");
        if (it == j.end()) return nullptr;
        if (!it->is_string()) {
            Report(path, "\"include\" must be a template path string");
            return nullptr;
        }
        const std::string included = it->get<std::string>();
        const auto& chain = TheCache().loading;
        // Checked before Load, as a path still being built is not in the cache yet and would be
        // built again without end. If loading A includes B and B includes A, the chain is A, B
        // when B's include is read, so A is found and skipped.
        if (std::find(chain.begin(), chain.end(), included) != chain.end()) {
            Report(path, "include \"{0}\" leads back to itself; include skipped", included);
            return nullptr;
        }
        const Node* prototype = Templates::Load(included);
        if (!prototype) {
            Report(path, "include \"{0}\" is missing or unreadable; include skipped", included);
            return nullptr;
        }
        return prototype->Clone();
    }

    // A value of the wrong type is reported and leaves the node as it was, which after an include
    // means the value copied from the template.
    void ReadKey(Node& node, const std::string& path, const std::string& key, const json& value) {
        if (key == "name" || key == "include") return;  // read before the others
        if (key == "active") {
            if (value.is_boolean()) node.SetActive(value.get<bool>());
            else Report(path, "\"active\" must be true or false");
        } else if (key == "tag") {
            if (value.is_string()) node.SetTag(value.get<std::string>());
            else Report(path, "\"tag\" must be a string");
        } else if (key == "layer") {
            if (value.is_number_integer()) node.SetLayer(value.get<int>());
            else Report(path, "\"layer\" must be an integer");
        } else if (key == "position") {
            if (const auto v = ReadVec3(path, key, value)) node.SetLocalPosition(*v);
        } else if (key == "rotation") {
            if (const auto v = ReadVec3(path, key, value)) node.SetLocalEulerAngles(*v);
        } else if (key == "scale") {
            if (const auto v = ReadVec3(path, key, value)) node.SetLocalScale(*v);
        } else if (key == "components") {
            ReadComponents(node, path, value);
        } else if (key == "children") {
            ReadChildren(node, path, value);
        } else {
            Report(path, "unknown key \"{0}\" ignored", key);
        }
    }

    // Gives all three numbers or nothing, so a vector is never half applied. Inside this class the
    // name hides the free ReadVec3 of FieldRead.h, whose warning would lack the node path.
    std::optional<Vec3> ReadVec3(const std::string& path, const std::string& key, const json& value) const {
        const bool ok = value.is_array() && value.size() == 3 &&
                        std::all_of(value.begin(), value.end(), [](const json& n) { return n.is_number(); });
        if (!ok) {
            Report(path, "\"{0}\" must be an array of 3 numbers", key);
            return std::nullopt;
        }
        return Vec3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }

    void ReadComponents(Node& node, const std::string& path, const json& list) const {
        if (!list.is_array()) {
            Report(path, "\"components\" must be an array");
            return;
        }
        for (const json& entry : list) {
            const auto type = entry.is_object() ? entry.find("type") : entry.end();
            if (!entry.is_object() || type == entry.end() || !type->is_string()) {
                Report(path, "a component must be an object with a \"type\" string; skipped");
                continue;
            }
            if (auto component = ReadComponent(path, type->get<std::string>(), entry))
                node.AttachComponent(std::move(component));
        }
    }

    std::unique_ptr<Component> ReadComponent(const std::string& path, const std::string& type,
                                             const json& fields) const {
        const ComponentRegistry& registry = ComponentRegistry::Instance();
        std::unique_ptr<Component> component = registry.Create(type);
        if (!component) {
            Report(path, "unknown component type \"{0}\" skipped", type);
            return nullptr;
        }
        // Discards any note left by an earlier read on this thread, which would otherwise be
        // blamed on this component.
        TakeWrongTypeNote();
        component->ReadFields(fields);
        if (const std::string wrong = TakeWrongTypeNote(); !wrong.empty()) {
            // A half-read component would mix authored and default values; start it over clean.
            Report(path, "component \"{0}\" has a field of the wrong type ({1}); its fields keep their defaults",
                   type, wrong);
            component = registry.Create(type);
        }
        return component;
    }

    void ReadChildren(Node& node, const std::string& path, const json& list) {
        if (!list.is_array()) {
            Report(path, "\"children\" must be an array");
            return;
        }
        for (const json& child : list) {
            if (!child.is_object()) {
                Report(path, "a child must be a node object; skipped");
                continue;
            }
            node.AddChild(BuildNode(child, "Node", path));
        }
    }

    std::string source_;
};

}  // namespace

const Node* Templates::Load(std::string_view resourcePath) {
    Cache& cache = TheCache();
    const std::string key(resourcePath);
    if (const auto it = cache.prototypes.find(key); it != cache.prototypes.end()) return it->second.get();

    const std::optional<std::string> text = Resources::ReadText(resourcePath, ResourceKind::Template);
    if (!text) return nullptr;
    // Not JSON: a syntax error, or a number too large for a double.
    const json parsed = json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (parsed.is_discarded()) {
        Log::Error("Template {0}: the file is not valid JSON ({1})", key, JsonProblem(*text, true));
        return nullptr;
    }
    // The path is on the chain only while its tree is built, so the pop must follow before any
    // return. Two sibling nodes may include the same template, because it has been popped again by
    // the time the second one asks.
    cache.loading.push_back(key);
    std::unique_ptr<Node> prototype = Builder(key).BuildRoot(parsed);
    cache.loading.pop_back();
    if (!prototype) return nullptr;
    return cache.prototypes.insert_or_assign(key, std::move(prototype)).first->second.get();
}

std::unique_ptr<Node> Templates::Instantiate(std::string_view resourcePath) {
    const Node* prototype = Load(resourcePath);
    return prototype ? prototype->Clone() : nullptr;
}

// The last segment of the source names a root that has no "name". Includes inside the node still
// go through Load and are cached.
std::unique_ptr<Node> Templates::Build(const json& node, std::string_view source) {
    return Builder(source).BuildRoot(node);
}

void Templates::ClearCache() { TheCache().prototypes.clear(); }

}  // namespace engine
