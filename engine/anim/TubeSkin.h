// TubeSkin: the tentacle's look, a tapered tube along its posed bone chain with rings of small
// suction cups on the inner side, rebuilt in step 6 of every drawn frame for its node's MeshRenderer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/look/Mesh.h"
#include "engine/math/Math.h"

namespace engine {

class BoneChain;
class MeshRenderer;

// Template fields: "chain" (path from the tentacle root to the chain's root bone, "Tentacle/Bone001";
// looked up from each ancestor of the skin node in turn), "radius" [base, tip] ([0.3, 0.05], in the
// skin node's units), "sides" (8, 3 to 32), "suckers" (false), "suckerColor" ("#F2C6D0"). The tube
// stays thick most of the way and thins near the tip; it is smoothed between the bones, closed at
// the tip, and thins away as the chain shrinks to nothing.
// The suckers sit in pairs on the inner side of the bend (the side toward a grabbed object).
class TubeSkin : public ComponentOf<TubeSkin> {
public:
    // The generated tube, in the skin node's space; empty until the first Advance.
    const Mesh& TubeMesh() const { return mesh_; }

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
    void Layout(int bones);
    void Centres();
    void Build();

    BoneChain* chain_ = nullptr;
    MeshRenderer* renderer_ = nullptr;
    Mesh mesh_;
    std::vector<Vec3> centres_;  // ring centres in world space, root first
    std::array<Vec2, 32> around_{};  // cos and sin of each side's angle
    int rings_ = 0;
    int suckerRings_ = 0;
};

}  // namespace engine
