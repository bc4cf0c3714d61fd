// Animator: plays authored clips that move, turn, scale or fade its node and nodes below it, switched
// by named triggers, and fires clip events at their times. Posed in frame step 6, after the tweens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale, Opacity };

struct AnimationKey {
    float time = 0;
    Vec3 value{};  // rotation: Euler degrees; opacity: value.x
};

struct AnimationTrack {
    std::string path;  // below the animator's node; "" is the node itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys;  // by time
};

struct AnimationEventKey {
    float time = 0;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEventKey> events;  // by time
    std::string next;                       // played when a non-looping clip ends; "" holds the last pose
};

// Template fields: "speed" (1), "initial" (clip name), "clips": { name: { "length", "loop", "tracks":
// [{ "path", "property", "keys": [[t, x, y, z], ...] (opacity [t, a]) }], "events": [{ "time", "name" }],
// "next" } }, "triggers": { trigger: clip }. Keys are the target's local values (not offsets) and
// interpolate linearly. Opacity drives the Tintable of the target node (a CanvasGroup, a MeshRenderer,
// an Image, a Text). Clips are shared by the copies of a template.
class Tintable;

class Animator : public ComponentOf<Animator> {
public:
    // Plays the trigger's clip from its start; a looping clip already playing carries on. An unknown
    // trigger is logged once per name.
    void SetTrigger(std::string_view trigger);
    // Plays a clip from its start; an unknown clip is logged and the animator holds its pose.
    void Play(std::string_view clip);
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Every animated node back to the pose it had when the animator was created, then the initial
    // clip from its start, posed at once.
    void ResetToInitial();

    // "" when no clip plays.
    const std::string& CurrentClip() const;
    float CurrentTime() const { return time_; }

    // Frame step 6: advances the clip by deltaTime x speed, fires the events passed, poses the nodes.
    void Advance(float deltaTime);

    void ReadFields(const nlohmann::json& fields) override;

    struct Data;  // the authored clips and triggers, shared between copies

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct RestPose {
        Vec3 position{}, scale = Vec3::One();
        Quat rotation{};
        float opacity = 1;
        bool found = false;
    };
    // A track's node and, for a fade, what it tints: found by path once, again after the subtree changed.
    struct Target {
        Node* node = nullptr;
        Tintable* tint = nullptr;
    };
    const AnimationClip* Clip() const;
    int FindClip(std::string_view name) const;
    void Start(int clip);
    void FireEvents(float upTo);
    void ApplyPose();
    void CaptureRestPoses();
    void SizeTargets();
    const Target* ClipTargets();  // the current clip's, one per track


    std::shared_ptr<const Data> data_;
    float speed_ = 1;
    int clip_ = -1;
    float time_ = 0;
    int nextEvent_ = 0;
    unsigned playGeneration_ = 0;  // changes whenever a clip starts, so an event handler may switch clips
    std::vector<RestPose> restPoses_;  // per track of every clip, in clip order
    std::vector<Target> targets_;      // the same
    std::vector<int> firstTrack_;      // per clip: where its tracks start in the two above
    const Node* targetsOf_ = nullptr;  // the node and subtree version targets_ were found under
    std::uint64_t targetsVersion_ = 0;
};

}  // namespace engine
