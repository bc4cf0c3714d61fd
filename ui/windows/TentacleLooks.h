// The looks of a tentacle by level under a "Skin" node: child i is the look of level i + 1, and the
// reward windows show exactly one of them (none for a level without a look).
#pragma once

#include <vector>

namespace engine {
class Node;
}

namespace tentaclelooks {

std::vector<engine::Node*> Children(const engine::Node* skin);
void ShowLevel(const std::vector<engine::Node*>& skinList, int level);

}  // namespace tentaclelooks
