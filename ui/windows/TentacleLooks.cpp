/*
 * Collects the look nodes under a skin node and switches them so that the one matching a level is
 * active.
 */
#include "ui/windows/TentacleLooks.h"

#include "engine/core/Node.h"
#include "ui/windows/WindowKit.h"

namespace tentaclelooks {

// A null skin gives an empty list, on which ShowLevel does nothing.
std::vector<engine::Node*> Children(const engine::Node* skin) {
    std::vector<engine::Node*> looks;
    if (!skin) return looks;
    looks.reserve(static_cast<std::size_t>(skin->ChildCount()));
    for (int i = 0; i < skin->ChildCount(); ++i) looks.push_back(skin->Child(i));
    return looks;
}

// Level 3 activates index 2 and hides the rest; level 0 or one past the end hides all.
void ShowLevel(const std::vector<engine::Node*>& skinList, int level) {
    for (std::size_t i = 0; i < skinList.size(); ++i)
        windowkit::SetActive(skinList[i], static_cast<int>(i) + 1 == level);
}

}  // namespace tentaclelooks
