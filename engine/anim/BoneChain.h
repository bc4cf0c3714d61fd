// BoneChain: the tentacle's bone chain (its bone and the first-child bones below it), bent in a smooth
// arc toward an aim node, swaying when idle, stretched by a length multiplier; posed in frame step 6.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/math/Math.h"

namespace engine {

// The chain leaves its root toward its rest direction and follows a smooth arc: its tip reaches the
// aim once the chain is as long as the distance, and stops short on the way to it before; a longer
// chain bows out further, up to an arc 1.3 times the distance, and sinks the rest straight down below
// its root (into the hole, out of sight). An idle (waving) tip curls gently inward. Template fields:
// "lengthMultiplier" (1), "waving" (0: sway amplitude; 1 swings the tip about a quarter of the
// visible length sideways), "waveSpeed" (0.5 sways per second),
// "tipBend" (1, 0 to 1: how much a chain that only just reaches still bows; its arc is then
// 1 + 0.15 x tipBend times the distance, the segments stretching for it; 0 lets it go straight).
class BoneChain : public ComponentOf<BoneChain>, private PendingPose {
public:
    // Scales every segment's rest length; read and written every frame by the game. At 0 or below the
    // chain is drawn collapsed at its root.
    float LengthMultiplier() const { return lengthMultiplier_; }
    void SetLengthMultiplier(float m) { lengthMultiplier_ = m; }
    void SetWavingAmplitude(float amplitude) { waving_ = amplitude; }
    // Turns the whole chain (its rest direction and its sway) about its root.
    void SetRotationOffset(Quat q) { rotationOffset_ = q; }
    // No aim: the chain stretches along its rest direction. A destroyed aim is forgotten.
    Node* Aim() const { return aim_; }
    void SetAim(Node* aim) { aim_ = aim; }

    // The bones, root first; the pose is the one of the last Advance (the rest pose before).
    int SegmentCount() const { return static_cast<int>(bones_.size()); }
    Node* Segment(int i) const;
    Vec3 SegmentPosition(int i);
    Quat SegmentRotation(int i);
    // The rest length of the chain in world units (at multiplier 1), as its parent is placed now.
    // The bones' authored poses (and scales) are read once, when the chain is created.
    float RestLength() const;

    // Frame step 6: solves the curve and poses the bones (while enabled and shown). The bones are
    // written when they are first looked at: their values, their world or their children's.
    void Advance(float deltaTime);

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Bone {
        Node* node;
        Vec3 restPosition;  // in the chain's parent's space, as authored
        Quat restRotation;  // the same
        Vec3 position;      // world, posed
        Quat rotation;      // world, posed
        float share = 0;    // how far along the chain it sits, 0 at the root, 1 at the tip
        Vec2 lag1, lag2;    // cos and sin of the sway's lag along the chain at this bone
        // Of the shape: where the arc puts it before the sway (a sunk bone stays there), the sway's
        // reach there, and the rest direction its rotation turns from.
        Vec3 onArc;
        float sway = 0;
        bool sunk = false;
        Vec3 restDirection;
    };
    // Everything the shape of the chain (all but the sway) is made of, compared bit for bit: while
    // it stays the same, so does the shape. Floats only, so that it has no padding.
    struct ShapeInputs {
        Mat4 parentToWorld;
        Quat parentRotation, rotationOffset;
        Vec3 aim;
        float aimed, lengthMultiplier, tipBend, waving, bowGuess;
    };
    void CollectBones();
    void RestChain();
    bool Solve();  // whether the pose is still to sway
    ShapeInputs CurrentInputs() const;
    void Shape();
    void Sway();
    void CurlTip(float sunkShare, Vec3 inward, float waving);
    void Defer();
    void Realize() override;
    void RealizeIfPending();
    bool AimBelow();  // whether the aim hangs below the chain, so that reading it reads the bones
    void WriteBones();

    float lengthMultiplier_ = 1;
    float waving_ = 0;
    float waveSpeed_ = 0.5f;
    float tipBend_ = 1;
    Quat rotationOffset_{};
    Node* aim_ = nullptr;

    std::vector<Bone> bones_;
    std::vector<Vec3> restWorld_;     // rest positions in world, root first, this frame
    std::vector<Quat> restWorldRot_;
    std::vector<float> restAlong_;    // rest distance of bone i from the root along the chain
    float phase_ = 0;                 // per chain, so chains do not sway in step
    float bow_ = 0;                   // last frame's bow: where this frame's search starts
    float clock_ = 0;
    // The rest chain is as of restOf_, and the shape as of shapeOf_ (neither when invalid).
    Mat4 restOf_;
    Quat restRotationOf_{};
    ShapeInputs shapeOf_{};
    bool restValid_ = false;
    bool shapeValid_ = false;
    // Of the shape: a chain collapsed or of one bone is posed without a sway; the others need these.
    bool unswayed_ = false;
    Vec3 baseDir_{}, bowDirection_{}, swaySide_{};
    float shown_ = 1;
    // The pose to write: whether it is still to sway, and the parent's placement it is written under.
    bool swayDue_ = false;
    Vec3 parentPosition_{};
    Quat parentRotation_{};
    Vec3 parentScale_ = Vec3::One();
    const Node* aimBelowOf_ = nullptr;  // AimBelow() as of this aim and subtree version
    std::uint64_t aimBelowVersion_ = 0;
    bool aimBelow_ = false;
};

}  // namespace engine
