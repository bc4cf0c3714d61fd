#include "engine/anim/TubeSkin.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/BoneChain.h"
#include "engine/anim/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

void TubeSkin::ReadFields(const nlohmann::json& f) {
    chainPath_ = f.value("chain", chainPath_);
    fields::ReadRange(f, "radius", radius_);
    sides_ = std::clamp(f.value("sides", sides_), 3, 32);
    suckers_ = f.value("suckers", suckers_);
    if (const auto it = f.find("suckerColor"); it != f.end())
        suckerColor_ = fields::ParseColor(it->get<std::string>(), suckerColor_);
}

void TubeSkin::OnCreate() {
    chain_ = nullptr;
    for (const Node* n = GetNode()->Parent(); n && !chain_; n = n->Parent())
        if (const Node* bone = n->Find(chainPath_)) chain_ = bone->GetComponent<BoneChain>();
    if (!chain_) Log::Warning("TubeSkin on \"{0}\": no bone chain at \"{1}\"", GetNode()->Name(), chainPath_);
    AnimationSystem::Instance().Add(this);
}

void TubeSkin::OnDestroy() { AnimationSystem::Instance().Remove(this); }

void TubeSkin::Advance(float /*deltaTime*/) {}

}  // namespace engine
