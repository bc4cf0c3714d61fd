// Templates: node templates read from JSON files (ResourceKind::Template), built once into a detached
// prototype tree cached by resource path, and instantiated by deep copy (Node::Clone). Main thread only.
//
// A template file holds one node object:
//   { "name": "Hole", "active": true, "tag": "Player", "layer": 8,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   // rotation: Euler degrees
//     "components": [ { "type": "HoleView", ...its fields } ],             // by ComponentRegistry name
//     "children": [ ...node objects ],
//     "include": "Prefab/Common/Shadow" }
// A node with "include" starts as a copy of that template's root; its own keys then override the
// flags and transform, and its components and children are appended. Every key is optional; the root's
// name defaults to the last segment of its path, other nodes' to "Node".
// Bad data is logged with the file and node and never stops the load: an unknown key, a value of the
// wrong type (default kept), an unknown component type (skipped), a component whose fields do not read
// (it keeps its defaults), an include that is missing or cycles back (skipped). A file whose nodes nest
// deeper than kMaxDepth is refused whole, with one line.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Node.h"

namespace engine {

class Templates {
public:
    static constexpr int kMaxDepth = 64;  // levels of nodes in one file; the deepest shipped has 8

    // The cached prototype: owned by the cache, valid until ClearCache (or Resources::SetRoot). Never
    // attach it to a scene. nullptr when the file is missing (not logged: the caller reports it in its
    // own words) or is not a JSON object (logged).
    static const Node* Load(std::string_view resourcePath);
    // A fresh detached copy of the prototype, its components not yet created; nullptr as for Load.
    static std::unique_ptr<Node> Instantiate(std::string_view resourcePath);
    // Builds a tree from an already parsed node object, without caching; `source` names it in logs.
    static std::unique_ptr<Node> Build(const nlohmann::json& node, std::string_view source);
    static void ClearCache();
};

}  // namespace engine
