/*
 * Plays keyframed clips on a node and the nodes below it. ReadFields parses clips and triggers
 * from JSON into a shared Data block, and OnCreate records the rest poses and registers with
 * AnimationSystem. Advance then moves the clock, writes the sampled values to the target nodes and
 * delivers the events that have come due. Event receivers may call back into the Animator, so each
 * start or reset bumps playGeneration_, and the code that was running compares it and stops. Rest
 * poses and cached targets are flat arrays in clip-then-track order, which every loop over them
 * must follow.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Tintable.h"

namespace engine {

// Clips are addressed by their index here, and the rest poses and targets follow the same order,
// so reordering clips or tracks after loading would misalign both.
struct Animator::Data {
    std::vector<AnimationClip> clips;
    std::vector<std::pair<std::string, std::string>> triggers;  // trigger -> clip
    std::string initial;
};

namespace {

using nlohmann::json;

bool ReadProperty(const std::string& name, AnimatedProperty& out) {
    if (name == "position") out = AnimatedProperty::Position;
    else if (name == "rotation") out = AnimatedProperty::Rotation;
    else if (name == "scale") out = AnimatedProperty::Scale;
    else if (name == "opacity") out = AnimatedProperty::Opacity;
    else return false;
    return true;
}

// [time, value] for opacity, [time, x, y, z] for the rest; a key of another shape is noted as a wrong type.
AnimationKey ReadKey(const json& key, AnimatedProperty property) {
    AnimationKey k;
    const bool opacity = property == AnimatedProperty::Opacity;
    if (!AreNumbers(key, opacity ? 2 : 4)) {
        NoteWrongType("keys", key);
        return k;
    }
    k.time = key[0].get<float>();
    if (opacity) k.value.x = key[1].get<float>();
    else k.value = {key[1].get<float>(), key[2].get<float>(), key[3].get<float>()};
    return k;
}

// Unlike a malformed key, a malformed event yields no value, and ReadClip leaves it out.
std::optional<AnimationEventKey> ReadEvent(const json& event) {
    const auto time = event.find("time");
    const auto name = event.find("name");
    if (time == event.end() || !time->is_number() || name == event.end() || !name->is_string()) {
        NoteWrongType("events", event);
        return std::nullopt;
    }
    return AnimationEventKey{time->get<float>(), name->get<std::string>()};
}

AnimationClip ReadClip(const std::string& name, const json& j) {
    AnimationClip clip;
    clip.name = name;
    clip.loop = FieldValue(j, "loop", false);
    clip.next = FieldValue(j, "next", std::string());
    // Becomes the default length: with tracks ending at 0.4 and 0.7 s, a clip without a "length"
    // field lasts 0.7 s.
    float lastKey = 0;
    if (const auto tracks = j.find("tracks"); tracks != j.end())
        for (const json& t : *tracks) {
            AnimationTrack track;
            track.path = FieldValue(t, "path", std::string());
            const std::string property = FieldValue(t, "property", std::string());
            if (!ReadProperty(property, track.property)) {
                Log::Warning("Animator: clip \"{0}\" has a track of unknown property \"{1}\"; skipped", name, property);
                continue;
            }
            const auto keys = t.find("keys");
            if (keys == t.end()) {
                NoteWrongType("keys", nullptr);
                continue;
            }
            for (const json& key : *keys) track.keys.push_back(ReadKey(key, track.property));
            // Sample searches the keys by bisection and so needs them in time order. The stable
            // sort keeps keys of equal time as authored, which lets two keys at one time form a
            // jump.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
            if (!track.keys.empty()) lastKey = std::max(lastKey, track.keys.back().time);
            clip.tracks.push_back(std::move(track));
        }
    if (const auto events = j.find("events"); events != j.end())
        for (const json& e : *events)
            if (std::optional<AnimationEventKey> event = ReadEvent(e)) clip.events.push_back(std::move(*event));
    // FireEvents stops at the first event that is not yet due, so an unsorted list would hold back
    // earlier ones.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
    clip.length = FieldValue(j, "length", lastKey);
    // Written as a negation so that a NaN length is caught along with zero and negative ones.
    if (!(clip.length > 0)) {
        // A looping clip of no length would never advance; one frame's worth keeps it sound.
        Log::Warning("Animator: clip \"{0}\" has no length; it lasts 1/60 s", name);
        clip.length = 1.0f / 60.0f;
    }
    return clip;
}

// Needs at least one key; ApplyPose skips tracks without any. Times outside the keys hold the
// first or last value. With keys at 0, 0.5 and 1 and t = 0.6, the neighbours are 0.5 and 1 and the
// blend is 0.1 / 0.5 = 0.2.
Vec3 Sample(const std::vector<AnimationKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const AnimationKey& k) { return time < k.time; });
    // Valid because t is later than the first key by now, so the search cannot have returned
    // begin().
    const auto before = after - 1;
    const float span = after->time - before->time;
    return Vec3::Lerp(before->value, after->value, span > 0 ? (t - before->time) / span : 1);
}

// Changes alpha alone, so a tint set elsewhere survives the fade; a target with nothing to tint is
// ignored.
void SetOpacity(Tintable* tint, float alpha) {
    if (!tint) return;
    Color c = tint->GetColor();
    c.a = alpha;
    tint->SetColor(c);
}

// An empty path means the Animator's own node. The result may be null, which callers check.
Node* TargetOf(Node* root, const std::string& path) { return path.empty() ? root : root->Find(path); }

}  // namespace

void Animator::ReadFields(const json& fields) {
    auto data = std::make_shared<Data>();
    speed_ = FieldValue(fields, "speed", speed_);
    data->initial = FieldValue(fields, "initial", std::string());
    if (const auto clips = fields.find("clips"); clips != fields.end())
        for (const auto& [name, clip] : clips->items()) data->clips.push_back(ReadClip(name, clip));
    if (const auto triggers = fields.find("triggers"); triggers != fields.end())
        for (const auto& [trigger, clip] : triggers->items()) {
            if (clip.is_string()) data->triggers.emplace_back(trigger, clip.get<std::string>());
            else NoteWrongType("triggers", clip);
        }
    // The finished block replaces the old one in a single step, and an Advance in progress still
    // holds the old one. Emptying firstTrack_ makes ClipTargets rebuild its layout for the new
    // clips.
    data_ = std::move(data);
    firstTrack_.clear();
    targets_.clear();
}

// Null when no data is loaded or no clip has been started (clip_ is -1).
const AnimationClip* Animator::Clip() const {
    return data_ && clip_ >= 0 ? &data_->clips[static_cast<size_t>(clip_)] : nullptr;
}

int Animator::FindClip(std::string_view name) const {
    if (!data_) return -1;
    for (size_t i = 0; i < data_->clips.size(); ++i)
        if (data_->clips[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Animator::CurrentClip() const {
    static const std::string kNone;
    const AnimationClip* clip = Clip();
    return clip ? clip->name : kNone;
}

// Poses nothing itself: the first pose comes with the next Advance, or at once from
// ResetToInitial. The new generation tells an Advance or FireEvents further up the stack that its
// clip is no longer the one playing.
void Animator::Start(int clip) {
    clip_ = clip;
    time_ = 0;
    nextEvent_ = 0;
    ++playGeneration_;
}

// Naming the clip that is already playing restarts it from 0; an unknown name leaves the current
// clip running.
void Animator::Play(std::string_view clip) {
    const int index = FindClip(clip);
    if (index < 0) {
        Log::Warning("Animator on \"{0}\": no clip \"{1}\"", GetNode() ? GetNode()->Name() : "", clip);
        return;
    }
    Start(index);
}

void Animator::SetTrigger(std::string_view trigger) {
    if (data_)
        for (const auto& [name, clip] : data_->triggers)
            if (name == trigger) {
                const int index = FindClip(clip);
                // A trigger whose clip is missing leaves the loop and ends in the same warning as
                // an unknown trigger.
                if (index < 0) break;
                const AnimationClip* current = Clip();
                // Repeating the trigger of a running loop must not make it jump back to its start;
                // a clip that does not loop is restarted.
                if (index == clip_ && current->loop) return;
                Start(index);
                return;
            }
    // Shared by all Animators, so a trigger name is reported once per process however often and
    // wherever it is fired.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(trigger)).second)
        Log::Warning("Animator on \"{0}\": no trigger \"{1}\" (or its clip is missing)",
                     GetNode() ? GetNode()->Name() : "", trigger);
}

void Animator::ResetToInitial() {
    if (Node* node = GetNode(); node && data_) {
        // Walks in the order CaptureRestPoses filled the array. The index advances for tracks
        // without a target too, otherwise later tracks would get another track's rest pose.
        size_t i = 0;
        for (const AnimationClip& clip : data_->clips)
            for (const AnimationTrack& track : clip.tracks) {
                if (i >= restPoses_.size()) break;
                const RestPose& rest = restPoses_[i++];
                Node* target = rest.found ? TargetOf(node, track.path) : nullptr;
                if (!target) continue;
                switch (track.property) {
                    case AnimatedProperty::Position: target->SetLocalPosition(rest.position); break;
                    case AnimatedProperty::Rotation: target->SetLocalRotation(rest.rotation); break;
                    case AnimatedProperty::Scale: target->SetLocalScale(rest.scale); break;
                    case AnimatedProperty::Opacity: SetOpacity(target->GetComponent<Tintable>(), rest.opacity); break;
                }
            }
    }
    clip_ = -1;
    if (data_ && !data_->initial.empty()) Play(data_->initial);
    // Play bumps the generation only when it finds a clip. This covers a reset that leaves none,
    // so that an Advance that called into here does not carry on with a clip that is gone.
    ++playGeneration_;
    if (GetNode()) ApplyPose();
}

// Time stands still while the node is inactive, and a negative speed holds the clip in place
// instead of running it backwards.
void Animator::Advance(float deltaTime) {
    const AnimationClip* clip = Clip();
    if (!clip || !GetNode()->ActiveInHierarchy()) return;
    const std::shared_ptr<const Data> keep = data_;  // an event handler may not pull it away
    const unsigned generation = playGeneration_;
    float t = time_ + std::max(0.0f, deltaTime * speed_);
    if (clip->loop) {
        if (t > clip->length * 64) t = std::fmod(t, clip->length);  // a huge step skips whole cycles
        while (t >= clip->length) {
            // Events left in the ending cycle fire before the wrap. With length 0.5, time 0.4 and
            // a step of 0.3, t is 0.7: events up to 0.5 fire, t becomes 0.2, and after posing the
            // new cycle's events up to 0.2 follow.
            FireEvents(clip->length);
            if (generation != playGeneration_) return;
            t -= clip->length;
            nextEvent_ = 0;
        }
        time_ = t;
        ApplyPose();
        FireEvents(t);
        return;
    }
    time_ = std::min(t, clip->length);
    // The pose is applied before the events, so a receiver sees the nodes as they are at the time
    // reached.
    ApplyPose();
    FireEvents(time_);
    // Without a next clip the last pose is held and written again each frame. With one, the time
    // past the end is dropped and the next clip starts at 0.
    if (generation != playGeneration_ || t < clip->length || clip->next.empty()) return;
    Play(clip->next);
}

// Needs a current clip. Events up to and including upTo are delivered in order to each enabled
// receiver on this node, not to its children.
void Animator::FireEvents(float upTo) {
    const AnimationClip* clip = Clip();
    const unsigned generation = playGeneration_;
    while (nextEvent_ < static_cast<int>(clip->events.size()) &&
           clip->events[static_cast<size_t>(nextEvent_)].time <= upTo) {
        // The index moves on before the receivers run: a receiver that starts a clip resets it to
        // 0, and a later increment would skip that clip's first event.
        const std::string& name = clip->events[static_cast<size_t>(nextEvent_++)].name;
        const auto& components = GetNode()->Components();
        for (size_t i = 0; i < components.size(); ++i) {  // a receiver may add components
            auto* receiver = dynamic_cast<AnimationEventReceiver*>(components[i].get());
            if (!receiver || !components[i]->Enabled()) continue;
            receiver->OnAnimationEvent(name);
            if (generation != playGeneration_) return;  // the receiver started another clip
        }
    }
}

void Animator::ApplyPose() {
    const AnimationClip* clip = Clip();
    if (!clip) return;
    const Target* targets = ClipTargets();
    // A track without keys or without a target still occupies its slot, so targets[i] always
    // belongs to tracks[i].
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimationTrack& track = clip->tracks[i];
        Node* target = track.keys.empty() ? nullptr : targets[i].node;
        if (!target) continue;
        const Vec3 v = Sample(track.keys, time_);
        switch (track.property) {
            case AnimatedProperty::Position: target->SetLocalPosition(v); break;
            case AnimatedProperty::Rotation: target->SetLocalRotation(Quat::Euler(v)); break;
            case AnimatedProperty::Scale: target->SetLocalScale(v); break;
            case AnimatedProperty::Opacity: SetOpacity(targets[i].tint, v.x); break;
        }
    }
}

// Returns the current clip's part of the flat target array, so clip_ must be valid. Paths are
// looked up again, for all clips at once, only when the node or its subtree version differs from
// the last lookup.
const Animator::Target* Animator::ClipTargets() {
    if (firstTrack_.empty()) SizeTargets();
    Node* node = GetNode();
    if (targetsOf_ != node || targetsVersion_ != node->SubtreeVersion()) {
        size_t i = 0;
        for (const AnimationClip& clip : data_->clips)
            for (const AnimationTrack& track : clip.tracks) {
                Target& target = targets_[i++];
                target.node = TargetOf(node, track.path);
                target.tint = target.node ? target.node->GetComponent<Tintable>() : nullptr;
            }
        targetsOf_ = node;
        targetsVersion_ = node->SubtreeVersion();
    }
    return targets_.data() + firstTrack_[static_cast<size_t>(clip_)];
}

// Lays out one slot per track and notes where each clip begins: clips of 2, 3 and 1 tracks give
// starts 0, 2 and 5 and six slots. Clearing targetsOf_ forces the next ClipTargets to fill them.
void Animator::SizeTargets() {
    firstTrack_.clear();
    targets_.clear();
    for (const AnimationClip& clip : data_->clips) {
        firstTrack_.push_back(static_cast<int>(targets_.size()));
        targets_.resize(targets_.size() + clip.tracks.size());
    }
    targetsOf_ = nullptr;
}

void Animator::CaptureRestPoses() {
    restPoses_.clear();
    if (!data_) return;
    Node* node = GetNode();
    for (const AnimationClip& clip : data_->clips)
        for (const AnimationTrack& track : clip.tracks) {
            // The entry is added before the target is looked up, so a missing node still takes its
            // place in the order ResetToInitial relies on.
            RestPose& rest = restPoses_.emplace_back();
            Node* target = TargetOf(node, track.path);
            if (!target) {
                Log::Warning("Animator on \"{0}\": clip \"{1}\" animates \"{2}\", which is not there", node->Name(),
                             clip.name, track.path);
                continue;
            }
            rest.found = true;
            rest.position = target->LocalPosition();
            rest.rotation = target->LocalRotation();
            rest.scale = target->LocalScale();
            if (const Tintable* tint = target->GetComponent<Tintable>()) rest.opacity = tint->GetColor().a;
            else if (track.property == AnimatedProperty::Opacity)
                Log::Warning("Animator on \"{0}\": clip \"{1}\" fades \"{2}\", which has nothing to fade",
                             node->Name(), clip.name, track.path);
        }
}

void Animator::OnCreate() {
    // Comes first, while the nodes still stand as they were built; once a clip has posed them
    // their rest values are lost.
    CaptureRestPoses();
    if (data_) SizeTargets();
    // A clip started before creation is kept; the initial one only fills the gap.
    if (clip_ < 0 && data_ && !data_->initial.empty()) Play(data_->initial);
    AnimationSystem::Instance().Add(this);
}

void Animator::OnDestroy() { AnimationSystem::Instance().Remove(this); }

}  // namespace engine
