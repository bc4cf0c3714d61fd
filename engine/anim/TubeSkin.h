// TubeSkin: the tentacle's look, a tapered tube along its posed bone chain with rings of small
// suction cups on the inner side, rebuilt every frame in step 6 and handed to its node's MeshRenderer.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class BoneChain;

// Template fields: "chain" (path from the tentacle root to the chain's root bone, "Tentacle/Bone001";
// looked up from each ancestor of the skin node in turn), "radius" [base, tip] ([0.3, 0.05] world
// units), "sides" (8, 3 to 32), "suckers" (false), "suckerColor" ("#F2C6D0").
class TubeSkin : public ComponentOf<TubeSkin> {
public:
    const std::string& ChainPath() const { return chainPath_; }
    float BaseRadius() const { return radius_[0]; }
    float TipRadius() const { return radius_[1]; }
    int Sides() const { return sides_; }
    bool Suckers() const { return suckers_; }
    Color SuckerColor() const { return suckerColor_; }
    // The chain found at creation; nullptr when the path leads nowhere (logged once).
    BoneChain* Chain() const { return chain_; }

    // Frame step 6, after the chains: rebuilds the tube around the posed chain.
    void Advance(float deltaTime);

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::string chainPath_ = "Tentacle/Bone001";
    float radius_[2] = {0.3f, 0.05f};
    int sides_ = 8;
    bool suckers_ = false;
    Color suckerColor_{0.95f, 0.78f, 0.82f, 1};
    BoneChain* chain_ = nullptr;
};

}  // namespace engine
