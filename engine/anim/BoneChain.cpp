#include "engine/anim/BoneChain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Node.h"
#include "engine/math/Bits.h"
#include "engine/math/Portable.h"

namespace engine {

namespace {

constexpr float kBowStretch = 0.15f;  // at tipBend 1 a chain just long enough to reach stretches 15% to bow
constexpr float kSwayReach = 0.25f;  // tip sway at waving 1, as a share of the chain's visible length
// The longest arc shown over a chord, as a multiple of it: a chain longer than that (its aim came home
// faster than it shrinks) sinks the surplus into the hole below its root instead of coiling in loops.
constexpr float kMostArc = 1.3f;
constexpr float kCurlStart = 0.6f;   // share of the visible chain where the idle tip starts to curl
constexpr float kCurlAngle = 0.7f;   // radians the idle tip curls in all at waving 1
constexpr int kSamples = 16;         // arc length table of the curve
constexpr float kTwoPi = 6.2831853f;

// Once per bone per frame: kept inline, where its result stays in registers.
[[gnu::always_inline]] inline Quat FromTo(Vec3 from, Vec3 to) {
    const float d = Vec3::Dot(from, to);
    if (d > 0.999999f) return Quat::Identity();
    if (d < -0.999999f) {
        const Vec3 side = std::fabs(from.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        return Quat::AngleAxis(180, Vec3::Cross(from, side));
    }
    const Vec3 c = Vec3::Cross(from, to);
    const float s = std::sqrt((1 + d) * 2), inverse = 1 / s;
    return {c.x * inverse, c.y * inverse, c.z * inverse, s * 0.5f};
}

Vec3 Perpendicular(Vec3 v) {
    const Vec3 side = std::fabs(v.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    return Vec3::Cross(v, side).Normalized();
}

// A quadratic arc from p0 to p2 through the control point p1.
struct Arc {
    Vec3 p0, p1, p2;
    Vec3 At(float t) const {
        const float u = 1 - t;
        return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
    }
};

// Length of the arc over a chord c whose control point stands h off the chord's middle, square to it:
// the integral of sqrt(c^2 + 4h^2 (1 - 2t)^2) over t in [0, 1], and its slope in h.
double BowLength(double c, double h, double* slope) {
    const double s = std::sqrt(c * c + 4 * h * h), a = portable::Asinh(2 * h / c);
    *slope = 2 * h / s + c * c / (2 * h * s) - c * c * a / (4 * h * h);
    return 0.5 * s + c * c * a / (4 * h);
}

// How far the arc over `chord` must bow out to be `length` long (length >= chord), searched from
// `guess` (last frame's answer) or the small-bow series l = c + 8h^2 / 3c.
float BowFor(float chord, float length, float guess) {
    if (chord < 1e-6f * length) return length;  // folded straight back on itself
    if (length <= chord * (1 + 1e-6f)) return 0;
    const double c = chord, l = length;
    // Newton steps: the length grows with the bow, smoothly.
    double h = guess > 0 && guess < length ? guess : std::min(std::sqrt(3 * c * (l - c) / 8), l);
    for (int i = 0; i < 6; ++i) {
        double slope = 0;
        const double step = (BowLength(c, h, &slope) - l) / std::max(slope, 1e-9);
        h = std::clamp(h - step, 1e-9, l);
        if (std::fabs(step) < 1e-7 * l) break;
    }
    return static_cast<float>(h);
}



}  // namespace

void BoneChain::ReadFields(const nlohmann::json& f) {
    lengthMultiplier_ = FieldValue(f, "lengthMultiplier", lengthMultiplier_);
    waving_ = FieldValue(f, "waving", waving_);
    waveSpeed_ = FieldValue(f, "waveSpeed", waveSpeed_);
    tipBend_ = std::clamp(FieldValue(f, "tipBend", tipBend_), 0.0f, 1.0f);
}

void BoneChain::OnCreate() {
    CollectBones();
    // Chains made together must not sway together: a phase from the golden ratio sequence.
    static std::uint32_t made = 0;
    phase_ = std::fmod(static_cast<float>(++made) * 0.618034f, 1.0f) * kTwoPi;
    clock_ = 0;
    AnimationSystem::Instance().Add(this);
}

void BoneChain::OnDestroy() {
    RealizeIfPending();  // the bones keep the last pose
    AnimationSystem::Instance().Remove(this);
}

void BoneChain::CollectBones() {
    bones_.clear();
    Mat4 m = Mat4::Identity();
    Quat q = Quat::Identity();
    for (Node* n = GetNode(); n; n = n->Child(0)) {
        m = m * Mat4::TRS(n->LocalPosition(), n->LocalRotation(), n->LocalScale());
        q = q * n->LocalRotation();
        bones_.push_back({n, m.Translation(), q, n->Position(), n->Rotation(), 0, {}, {}, {}, 0, false, {}});
    }
    // Where each bone sits along the chain, and the lag of the sway there (so the wave travels up it).
    float along = 0;
    for (size_t i = 1; i < bones_.size(); ++i)
        bones_[i].share = along += Vec3::Distance(bones_[i].restPosition, bones_[i - 1].restPosition);
    for (Bone& b : bones_) {
        b.share = along > 0 ? b.share / along : 0;
        b.lag1 = {portable::Cos(1.5f * b.share), portable::Sin(1.5f * b.share)};
        b.lag2 = {portable::Cos(b.share), portable::Sin(b.share)};
    }
    bow_ = 0;
    restValid_ = shapeValid_ = false;
    restWorld_.resize(bones_.size());
    restWorldRot_.resize(bones_.size());
    restAlong_.resize(bones_.size());
}

Node* BoneChain::Segment(int i) const {
    return i >= 0 && i < SegmentCount() ? bones_[static_cast<size_t>(i)].node : nullptr;
}

Vec3 BoneChain::SegmentPosition(int i) {
    RealizeIfPending();
    return i >= 0 && i < SegmentCount() ? bones_[static_cast<size_t>(i)].position : Vec3{};
}

Quat BoneChain::SegmentRotation(int i) {
    RealizeIfPending();
    return i >= 0 && i < SegmentCount() ? bones_[static_cast<size_t>(i)].rotation : Quat{};
}

float BoneChain::RestLength() const { return restAlong_.empty() ? 0 : restAlong_.back(); }

void BoneChain::Advance(float deltaTime) {
    if (bones_.empty() || !GetNode()->ActiveInHierarchy()) return;
    if (AimBelow()) RealizeIfPending();  // the solve reads the aim: it must see the last pose written
    clock_ += deltaTime;
    RestChain();
    swayDue_ = Solve();
    Defer();
}

// The bones are written when something first looks at them (most frames nothing does before the
// next pose), from what this frame's step saw: the parent's placement is kept for it, the shape
// and the clock stay until the next step.
void BoneChain::Defer() {
    const Node* parent = GetNode()->Parent();
    parentPosition_ = parent ? parent->Position() : Vec3{};
    parentRotation_ = parent ? parent->Rotation() : Quat::Identity();
    parentScale_ = parent ? parent->LossyScale() : Vec3::One();
    for (const Bone& b : bones_) b.node->DeferPose(this);
}

void BoneChain::Realize() {
    for (const Bone& b : bones_) b.node->DeferPose(nullptr);
    if (swayDue_) Sway();
    swayDue_ = false;
    WriteBones();
}

bool BoneChain::AimBelow() {
    const Node* node = GetNode();
    // An aim that comes below the chain or leaves it changes the subtree version.
    if (aimBelowOf_ != aim_ || aimBelowVersion_ != node->SubtreeVersion()) {
        aimBelow_ = aim_ && aim_->IsDescendantOf(node);
        aimBelowOf_ = aim_;
        aimBelowVersion_ = node->SubtreeVersion();
    }
    return aimBelow_;
}

void BoneChain::RealizeIfPending() {
    if (!bones_.empty() && bones_[0].node->HasPendingPose(this)) Realize();
}

// Where the bones would be at rest this frame, from the chain's parent as it is placed now.
void BoneChain::RestChain() {
    const Node* parent = GetNode()->Parent();
    const Mat4 m = parent ? parent->LocalToWorld() : Mat4::Identity();
    const Quat q = parent ? parent->Rotation() : Quat::Identity();
    if (restValid_ && SameBits(m, restOf_) && SameBits(q, restRotationOf_)) return;
    restValid_ = true;
    restOf_ = m;
    restRotationOf_ = q;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Bone& b = bones_[i];
        restWorld_[i] = m.MultiplyPoint(b.restPosition);
        restWorldRot_[i] = q * b.restRotation;
        restAlong_[i] = i == 0 ? 0 : restAlong_[i - 1] + (restWorld_[i] - restWorld_[i - 1]).Length();
    }
}

// The shape is solved again only when one of its inputs moved (the search for the bow included: it
// stands once it starts where it ends), and an unswaying chain whose shape stands keeps its pose.
bool BoneChain::Solve() {
    const ShapeInputs inputs = CurrentInputs();
    if (!shapeValid_ || !SameBits(inputs, shapeOf_)) {
        Shape();
        shapeValid_ = true;
        shapeOf_ = inputs;
        return !unswayed_;
    }
    return !unswayed_ && (swayDue_ || shapeOf_.waving != 0);
}

BoneChain::ShapeInputs BoneChain::CurrentInputs() const {
    ShapeInputs in{};
    in.parentToWorld = restOf_;
    in.parentRotation = restRotationOf_;
    in.rotationOffset = rotationOffset_;
    if (aim_) {
        in.aim = aim_->Position();
        in.aimed = 1;
    }
    in.lengthMultiplier = lengthMultiplier_;
    in.tipBend = tipBend_;
    in.waving = waving_;
    in.bowGuess = bow_;
    return in;
}

void BoneChain::Shape() {
    const size_t n = bones_.size();
    const Vec3 root = restWorld_[0];
    const Quat parentRot = restRotationOf_;
    const Quat offset = parentRot * rotationOffset_ * parentRot.Inverse();  // authored in the parent's space

    Vec3 restDir = (restWorld_[n - 1] - root).Normalized();
    if (restDir == Vec3::Zero()) restDir = restWorldRot_[0] * Vec3{0, 1, 0};
    const Vec3 baseDir = offset * restDir;
    const Vec3 bowSide = offset * (parentRot * Perpendicular(parentRot.Inverse() * restDir));
    // A multiplier that is not a number (a fault upstream) draws the chain collapsed, never as NaN.
    const float multiplier = std::isfinite(lengthMultiplier_) ? std::max(lengthMultiplier_, 0.0f) : 0.0f;
    const float length = multiplier * RestLength();

    unswayed_ = true;
    if (n < 2) {
        bones_[0].position = root;
        bones_[0].rotation = restWorldRot_[0];
        return;
    }
    if (length <= 1e-5f) {  // collapsed at the root (the merge shrinks chains to nothing and below)
        for (size_t i = 0; i < n; ++i) {
            const Vec3 dir = i + 1 < n ? (restWorld_[i + 1] - restWorld_[i]).Normalized() : restDir;
            bones_[i].position = root;
            bones_[i].rotation = FromTo(dir, baseDir) * restWorldRot_[i];
        }
        return;
    }
    unswayed_ = false;

    Vec3 target = root + baseDir * length;
    if (aim_) {
        const Vec3 aim = aim_->Position();
        if (std::isfinite(aim.x) && std::isfinite(aim.y) && std::isfinite(aim.z)) target = aim;
    }
    const Vec3 chord = target - root;
    float reach = chord.Length();
    const Vec3 chordDir = reach > 1e-6f ? chord / reach : baseDir;
    reach = std::min(reach, length);
    float arcLength = std::max(length, reach * (1 + kBowStretch * tipBend_));
    arcLength = std::min(arcLength, std::max(kMostArc * reach, reach * (1 + kBowStretch * tipBend_)));
    const float sunk = std::max(length - arcLength, 0.0f);  // the surplus, straight down into the hole
    // Bow toward the rest direction (up out of the hole, over toward the aim), or sideways when the
    // aim lies straight along it.
    Vec3 bow = baseDir - chordDir * Vec3::Dot(baseDir, chordDir);
    bow = bow.Length() > 0.05f ? bow.Normalized() : (bowSide - chordDir * Vec3::Dot(bowSide, chordDir)).Normalized();
    const Vec3 end = root + chordDir * reach;
    bow_ = BowFor(reach, arcLength, bow_);
    const Arc arc{root, (root + end) * 0.5f + bow * bow_, end};

    std::array<float, kSamples + 1> along{};
    Vec3 last = arc.p0;
    for (int i = 1; i <= kSamples; ++i) {
        const Vec3 p = arc.At(static_cast<float>(i) / kSamples);
        along[static_cast<size_t>(i)] = along[static_cast<size_t>(i) - 1] + (p - last).Length();
        last = p;
    }
    const float total = along[kSamples] > 0 ? along[kSamples] : 1;
    const float shown = length > 0 ? total / (total + sunk) : 1;  // the share of the chain above the root
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        Bone& b = bones_[i];
        const float want = b.share * (total + sunk) - sunk;
        b.sunk = want <= 0;
        if (b.sunk) {
            b.onArc = root + baseDir * want;
            continue;
        }
        while (k + 1 < kSamples && along[k + 1] < want) ++k;
        const float span = along[k + 1] - along[k];
        const float t = (static_cast<float>(k) + (span > 0 ? (want - along[k]) / span : 0)) / kSamples;
        b.onArc = arc.At(t);
        const float visible = want / total;
        b.sway = waving_ * kSwayReach * total * visible * visible;
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t a = i + 1 < n ? i : i - 1, b = a + 1;  // the last bone follows the segment before it
        const Vec3 rest = (restWorld_[b] - restWorld_[a]).Normalized();
        bones_[i].restDirection = rest == Vec3::Zero() ? restDir : rest;
    }
    baseDir_ = baseDir;
    bowDirection_ = bow;
    swaySide_ = Vec3::Cross(chordDir, bow).Normalized();
    shown_ = shown;
}

// The shape with this frame's sway: two waves across the visible chain, growing toward the tip and
// lagging along it; then the idle tip's curl and the bones' turns.
void BoneChain::Sway() {
    const size_t n = bones_.size();
    const float waving = shapeOf_.waving;  // as the step saw it, however late the pose is written
    Vec2 sc1{}, sc2{};
    if (waving != 0) {
        const float omega = kTwoPi * waveSpeed_;
        const float wave1 = omega * clock_ + phase_, wave2 = 0.7f * omega * clock_ + 2 * phase_;
        sc1 = {portable::Sin(wave1), portable::Cos(wave1)};
        sc2 = {portable::Sin(wave2), portable::Cos(wave2)};
    }
    for (Bone& b : bones_) {
        Vec3 p = b.onArc;
        if (waving != 0 && !b.sunk) {
            // sin(wave - lag) from the chain's sin and cos of the wave and the bone's of the lag.
            p += swaySide_ * (b.sway * (sc1.x * b.lag1.x - sc1.y * b.lag1.y)) +
                 bowDirection_ * (0.5f * b.sway * (sc2.x * b.lag2.x - sc2.y * b.lag2.y));
        }
        b.position = p;
    }
    if (waving != 0) CurlTip(1 - shown_, -bowDirection_, waving);
    for (size_t i = 0; i < n; ++i) {
        const size_t a = i + 1 < n ? i : i - 1, b = a + 1;
        Vec3 now = (bones_[b].position - bones_[a].position).Normalized();
        if (now == Vec3::Zero()) now = baseDir_;
        bones_[i].rotation = FromTo(bones_[i].restDirection, now) * restWorldRot_[i];
    }
}

// An idle tip curls inward, over toward the inside of its bow, each segment turning a little more
// than the one before it; the segments keep their lengths.
void BoneChain::CurlTip(float sunkShare, Vec3 inward, float waving) {
    const size_t n = bones_.size();
    const float start = sunkShare + kCurlStart * (1 - sunkShare);
    const float full = std::min(std::fabs(waving), 1.0f) * kCurlAngle;
    Vec3 from = bones_[0].position;  // the unturned position of the bone before
    for (size_t i = 1; i < n; ++i) {
        const Vec3 unturned = bones_[i].position;
        const Vec3 segment = unturned - from;
        from = unturned;
        const float s = (bones_[i].share - start) / std::max(1 - start, 1e-4f);
        if (s <= 0) continue;
        // Turned about the axis that takes the segment toward the inside, by the angle so far.
        const Vec3 axis = Vec3::Cross(segment, inward).Normalized();
        const float turned = axis == Vec3::Zero() ? 0 : full * s * s;
        const float sn = portable::Sin(0.5f * turned), cs = portable::Cos(0.5f * turned);
        const Quat q{axis.x * sn, axis.y * sn, axis.z * sn, cs};
        bones_[i].position = bones_[i - 1].position + q * segment;
    }
}

// Sets each bone's local pose from the posed world pose of the bone above it, so that no bone asks
// its ancestors again.
void BoneChain::WriteBones() {
    Vec3 parentPosition = parentPosition_;
    Quat parentRotation = parentRotation_;
    Vec3 parentScale = parentScale_;
    for (const Bone& b : bones_) {
        if (std::fabs(parentScale.x) < 1e-6f || std::fabs(parentScale.y) < 1e-6f || std::fabs(parentScale.z) < 1e-6f)
            return;  // scaled to nothing: unseen, and no local pose would fit
        const Quat toParent = parentRotation.Inverse();
        const Vec3 p = toParent * (b.position - parentPosition);
        b.node->SetLocalPosition({p.x / parentScale.x, p.y / parentScale.y, p.z / parentScale.z});
        b.node->SetLocalRotation(toParent * b.rotation);
        parentPosition = b.position;
        parentRotation = b.rotation;
        parentScale = Vec3::Scale(parentScale, b.node->LocalScale());
    }
}

}  // namespace engine
