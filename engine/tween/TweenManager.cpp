/*
 * Changes node transforms, colours, floats and path positions over time, alone or on a sequence's
 * timeline. A factory takes a pooled slot and returns a handle made of index and generation.
 * Advance steps the top-level slots, and StepTo carries the time past the delay into Begin and
 * Apply, or through StepSequence into placed tweens. Ending a tween only marks its slot dead,
 * because callbacks run in the middle of a step. The stepping_ counter holds back Sweep, which
 * recycles dead slots, until no step is in progress.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Tintable.h"
#include "engine/math/CatmullRom.h"

namespace engine {

namespace {
TweenManager* theManager = nullptr;
// Stepping to this time completes a tween: taking off delays and starts of ordinary size leaves it
// unchanged in float, so it lies past each of them.
constexpr float kForever = std::numeric_limits<float>::max();

// At e == 1 the target itself is returned, since the formula can round away from it: from
// 100000000 to 1, b - a rounds to -100000000 and the sum would give 0 instead of 1.
float Mix(float a, float b, float e) { return e == 1 ? b : a + (b - a) * e; }
Vec3 Mix(Vec3 a, Vec3 b, float e) { return e == 1 ? b : Vec3::Lerp(a, b, e); }
Color Mix(Color a, Color b, float e) { return e == 1 ? b : Color::Lerp(a, b, e); }
float NonNegative(float seconds) { return seconds > 0 ? seconds : 0; }  // NaN too

}  // namespace

// One item on a sequence's timeline. Its start does not move when an earlier tween gets longer
// afterwards.
struct TweenManager::Entry {
    float start = 0;                  // seconds from the sequence's start
    std::uint32_t child = kNoParent;  // the placed tween, or kNoParent for a callback
    Tween::Action callback;
    // Set before the item's action runs, so stepping the sequence again from inside that action
    // does not repeat it.
    bool done = false;
};

// State of one tween of whatever kind; the kind decides which of the value fields are used. Slots
// are reused, so a field that neither Make nor Free resets must be written before it is read.
struct TweenManager::Slot {
    Kind kind = Kind::Wait;
    Ease ease = kDefaultEase;
    TweenClock clock = TweenClock::Game;
    PathSpace space = PathSpace::World;
    bool live = false;
    bool started = false;  // past its delay; start values taken
    // Starts at 1 because a handle with generation 0 refers to nothing.
    std::uint32_t generation = 1;
    std::uint32_t parent = kNoParent;  // the sequence it was placed in
    Node* node = nullptr;              // target, or link of a Float tween
    float delay = 0;                   // seconds
    float duration = 0;                // seconds; a sequence's whole timeline
    // For a placed tween this is the sequence's local time minus the entry's start.
    float elapsed = 0;                 // seconds since it was made (delay included)
    Vec3 fromV, toV;                   // positions, scales; x alone for Float
    Quat fromQ, toQ;
    Color fromC, toC;
    Tween::Action onComplete;
    std::function<float()> get;
    std::function<void(float)> set;
    int samplesPerSegment = 10;
    std::vector<Vec3> points;    // as asked for
    std::vector<Vec3> controls;  // from the start position, padded at both ends
    // Starts with 0 and never decreases, which lets PathPoint search it by bisection.
    std::vector<float> lengths;  // arc length from the start at every sample
    std::vector<Entry> entries;
    float lastStart = 0;         // where Join places
};

TweenManager& TweenManager::Instance() {
    static TweenManager* instance = new TweenManager();  // lives until the process ends
    return *instance;
}

TweenManager::TweenManager() {
    theManager = this;
    Node::AddDestroyListener(&TweenManager::OnNodeDestroyed);
}

// --- factories

Tween TweenManager::Make(Kind kind, Node* node, float duration) {
    // Resets what the slot's last use left behind; Free has already emptied the callbacks, entries
    // and points. Start values are not taken here but in Begin.
    const std::uint32_t index = Acquire();
    Slot& s = *slots_[index];
    s.kind = kind;
    s.ease = kDefaultEase;
    s.clock = TweenClock::Game;
    s.space = PathSpace::World;
    s.live = true;
    s.started = false;
    s.parent = kNoParent;
    s.node = node;
    s.delay = 0;
    s.duration = NonNegative(duration);
    s.elapsed = 0;
    s.lastStart = 0;
    active_.push_back(index);
    return Tween(index, s.generation);
}

// Stands in for a tween that cannot run. It keeps the duration, so a sequence keeps its timing and
// a completion action still comes at the expected moment.
Tween TweenManager::Untargeted(const char* what, float duration) {
    Log::Error("{0} tween without a target: it only waits its {1} s", what, duration);
    return Make(Kind::Wait, nullptr, duration);
}

Tween TweenManager::VectorTween(Kind kind, const char* what, Node* node, Vec3 target, float duration) {
    if (!node) return Untargeted(what, duration);
    const Tween t = Make(kind, node, duration);
    slots_[t.index_]->toV = target;
    return t;
}

Tween TweenManager::Move(Node* node, Vec3 worldTarget, float duration) {
    return VectorTween(Kind::Position, "Move", node, worldTarget, duration);
}

Tween TweenManager::LocalMove(Node* node, Vec3 localTarget, float duration) {
    return VectorTween(Kind::LocalPosition, "LocalMove", node, localTarget, duration);
}

Tween TweenManager::LocalScale(Node* node, Vec3 target, float duration) {
    return VectorTween(Kind::LocalScale, "LocalScale", node, target, duration);
}

Tween TweenManager::LocalRotate(Node* node, Quat target, float duration) {
    if (!node) return Untargeted("LocalRotate", duration);
    const Tween t = Make(Kind::LocalRotation, node, duration);
    slots_[t.index_]->toQ = target;
    return t;
}

Tween TweenManager::LocalRotate(Node* node, Vec3 eulerDegrees, float duration) {
    return LocalRotate(node, Quat::Euler(eulerDegrees), duration);
}

Tween TweenManager::Tint(Node* node, Color target, float duration) {
    if (!node) return Untargeted("Tint", duration);
    if (!node->GetComponent<Tintable>())
        Log::Warning("Tint tween of {0}, which has nothing to tint: it only waits", node->Name());
    const Tween t = Make(Kind::Tint, node, duration);
    slots_[t.index_]->toC = target;
    return t;
}

Tween TweenManager::Fade(Node* node, float alpha, float duration) {
    if (!node) return Untargeted("Fade", duration);
    if (!node->GetComponent<Tintable>())
        Log::Warning("Fade tween of {0}, which has nothing to tint: it only waits", node->Name());
    const Tween t = Make(Kind::Fade, node, duration);
    // Only alpha is set; the other channels may hold values from an earlier use, and Apply does
    // not read them for a fade.
    slots_[t.index_]->toC.a = alpha;
    return t;
}

Tween TweenManager::Float(std::function<float()> get, std::function<void(float)> set, float target, float duration,
                          Node* link) {
    // Both functions are checked here because Begin and Apply call them unchecked, and calling an
    // empty std::function throws.
    if (!get || !set) return Untargeted("Float", duration);
    const Tween t = Make(Kind::Float, link, duration);
    Slot& s = *slots_[t.index_];
    s.get = std::move(get);
    s.set = std::move(set);
    s.toV.x = target;
    return t;
}

Tween TweenManager::Path(Node* node, std::span<const Vec3> points, float duration, PathSpace space,
                         int samplesPerSegment) {
    if (!node) return Untargeted("Path", duration);
    if (points.empty()) Log::Error("Path tween of {0} without points: it stays in place", node->Name());
    const Tween t = Make(Kind::Path, node, duration);
    Slot& s = *slots_[t.index_];
    // Copied, so the caller's span need not outlive this call.
    s.points.assign(points.begin(), points.end());
    s.space = space;
    // At least 1, since BuildPath and PathPoint divide by it.
    s.samplesPerSegment = std::clamp(samplesPerSegment, 1, 100);
    return t;
}

Tween TweenManager::Sequence() {
    // The length starts at 0 and grows with each item placed. A sequence left empty ends at its
    // first step.
    const Tween t = Make(Kind::Sequence, nullptr, 0);
    slots_[t.index_]->ease = Ease::Linear;  // a timeline; its tweens carry their own easing
    return t;
}

Tween TweenManager::Interval(float seconds) { return Make(Kind::Wait, nullptr, seconds); }

// --- settings and control through handles

TweenManager::Slot* TweenManager::Find(Tween tween) const {
    if (tween.generation_ == 0 || tween.index_ >= slots_.size()) return nullptr;
    Slot* s = slots_[tween.index_].get();
    // Free raises the generation, so a handle to slot 5 with generation 1 finds nothing once that
    // slot is at 2. A dead slot is not found either, even before it is swept.
    return s->live && s->generation == tween.generation_ ? s : nullptr;
}

void TweenManager::SetEase(Tween tween, Ease ease) {
    // A sequence is stepped in plain seconds and has no eased progress.
    if (Slot* s = Find(tween); s && s->kind != Kind::Sequence) s->ease = ease;
}

void TweenManager::SetDelay(Tween tween, float seconds) {
    Slot* s = Find(tween);
    if (!s) return;
    s->delay = NonNegative(seconds);
    // The new end may lie past the sequence's. Only the length follows: later items keep their
    // starts, and a shorter delay does not shrink it again.
    if (s->parent != kNoParent) Grow(*slots_[s->parent]);
}

void TweenManager::SetClock(Tween tween, TweenClock clock) {
    // Advance reads the clock of top-level tweens only; a placed one runs on the time its sequence
    // hands down.
    if (Slot* s = Find(tween)) s->clock = clock;
}

void TweenManager::SetOnComplete(Tween tween, Tween::Action action) {
    // There is one action per tween, so a second call replaces the first.
    if (Slot* s = Find(tween)) s->onComplete = std::move(action);
}

float TweenManager::Duration(Tween tween) const {
    // The delay is not included, and an inactive handle gives 0.
    const Slot* s = Find(tween);
    return s ? s->duration : 0;
}

void TweenManager::Complete(Tween tween) {
    Slot* s = Find(tween);
    if (!s) return;
    if (s->parent != kNoParent) {
        Log::Error("Complete of a tween inside a sequence: complete the sequence instead");
        return;
    }
    CompleteNow(*s);
    SweepIfIdle();
}

void TweenManager::KillTween(Tween tween, bool complete) {
    if (complete) {
        Complete(tween);
        return;
    }
    Slot* s = Find(tween);
    if (!s) return;
    if (s->parent != kNoParent) {
        Log::Error("Kill of a tween inside a sequence: kill the sequence instead");
        return;
    }
    // The target stays where the last step left it, and the completion action does not run.
    MarkDead(*s);
    SweepIfIdle();
}

// A sequence ends as a whole if any tween in it, at any depth, has this target, so its tweens of
// other nodes end too.
void TweenManager::Kill(const Node* target, bool complete) {
    if (!target) return;
    // Completion actions may append tweens, which are not visited. Nothing leaves active_ before
    // the sweep at the end, so the indices stay valid throughout the loop.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = *slots_[active_[i]];
        if (!s.live || s.parent != kNoParent || !Targets(s, target)) continue;
        if (complete) CompleteNow(s);
        else MarkDead(s);
    }
    SweepIfIdle();
}

int TweenManager::ActiveCount() const {
    // Until a sweep, active_ may still list dead tweens and ones since placed in a sequence;
    // neither counts.
    return static_cast<int>(std::count_if(active_.begin(), active_.end(), [this](std::uint32_t i) {
        return slots_[i]->live && slots_[i]->parent == kNoParent;
    }));
}

void TweenManager::VisitPlaying(void (*visit)(void*, float, float), void* context) const {
    for (const std::uint32_t i : active_)
        if (const Slot& s = *slots_[i]; s.live && s.parent == kNoParent) visit(context, s.elapsed, s.delay + s.duration);
}

// Looks through nested sequences and also matches children that have finished or not yet begun.
bool TweenManager::Targets(const Slot& slot, const Node* node) const {
    if (slot.node == node) return true;
    for (const Entry& e : slot.entries)
        if (e.child != kNoParent && Targets(*slots_[e.child], node)) return true;
    return false;
}

// --- sequences

TweenManager::Slot* TweenManager::FindOpenSequence(Tween sequence) const {
    Slot* s = Find(sequence);
    // Both tests are needed: a delayed sequence has elapsed time before it is started, and a first
    // step of zero seconds starts one while elapsed is still 0.
    if (s && s->kind == Kind::Sequence && !s->started && s->elapsed == 0) return s;
    Log::Error("Only a sequence that has not started can take more tweens: nothing placed");
    return nullptr;
}

Tween TweenManager::Place(Tween sequence, Tween tween, Placement placement, float at) {
    Slot* seq = FindOpenSequence(sequence);
    if (!seq) return sequence;
    Slot* child = Find(tween);
    // The Root test refuses to put an outer sequence inside one of its own descendants. The parent
    // links would then form a ring, and Root and Grow would never return.
    if (!child || child == seq || child->parent != kNoParent || child->started || child->elapsed > 0 ||
        &Root(*seq) == child) {
        Log::Error("Only a new tween of its own can be placed in a sequence: it plays on its own");
        return sequence;
    }
    // Append A (delay 0.5 s, length 1 s): it starts at 0 and the sequence lasts 1.5 s. Append B of
    // 1 s: it starts at 1.5, making 2.5 s. Join C then starts at 1.5, beside B.
    const float start = placement == Placement::Append ? seq->duration
                        : placement == Placement::Join ? seq->lastStart
                                                       : NonNegative(at);
    // The child may stay listed in active_ until the next sweep; from here on its parent index
    // makes Advance and Kill pass over it.
    child->parent = sequence.index_;
    seq->entries.push_back({start, tween.index_, {}, false});
    // Insert moves this too, so a Join after an Insert at 0.2 s also starts at 0.2.
    seq->lastStart = start;
    Grow(*seq);
    return sequence;
}

Tween TweenManager::PlaceCallback(Tween sequence, float at, Tween::Action action) {
    Slot* seq = FindOpenSequence(sequence);
    if (!seq) return sequence;
    // A negative time means the current end. lastStart is left alone, so a later Join still goes
    // beside the last tween, not the callback.
    seq->entries.push_back({at < 0 ? seq->duration : at, kNoParent, std::move(action), false});
    Grow(*seq);
    return sequence;
}

// A sequence lasts until its last tween or callback ends; a sequence placed in another one makes
// that one longer too.
void TweenManager::Grow(Slot& sequence) {
    for (Slot* s = &sequence;;) {
        for (const Entry& e : s->entries) {
            const float end = e.child == kNoParent ? e.start
                                                   : e.start + slots_[e.child]->delay + slots_[e.child]->duration;
            // Lengths only ever grow. If an inner sequence placed at 2 s goes from 1 s to 3 s, the
            // next round raises the outer one from 3 s to at least 5 s.
            s->duration = std::max(s->duration, end);
        }
        if (s->parent == kNoParent) return;
        s = slots_[s->parent].get();
    }
}

// --- stepping

void TweenManager::Advance(float gameDt, float unscaledDt) {
    // While this is above zero, a kill or completion from a callback only marks slots, so the slot
    // being stepped and the indices in active_ stay valid.
    ++stepping_;
    const size_t count = active_.size();  // tweens made by callbacks start next frame
    for (size_t i = 0; i < count; ++i) {
        Slot& s = *slots_[active_[i]];
        if (!s.live || s.parent != kNoParent) continue;
        const float dt = s.clock == TweenClock::Game ? gameDt : unscaledDt;
        // The end is reported by StepTo but handled here, since a placed tween is ended by
        // StepSequence instead.
        if (StepTo(s, s.elapsed + dt)) Finish(s);
    }
    --stepping_;
    SweepIfIdle();
}

// Takes an absolute time, not a step, so completing is just a jump to a very late time. With delay
// 0.5 and duration 2, time 1.5 gives local 1 and progress 0.5; a duration of 0 goes straight to
// progress 1.
bool TweenManager::StepTo(Slot& slot, float time) {
    slot.elapsed = time;
    if (time < slot.delay) return false;
    if (!slot.started) Begin(slot);
    const float local = time - slot.delay;
    if (slot.kind == Kind::Sequence) StepSequence(slot, local);
    else Apply(slot, slot.duration > 0 ? std::min(local / slot.duration, 1.0f) : 1.0f);
    // A callback or setter may have killed or completed this slot during the step; reporting the
    // end again would finish it twice.
    return slot.live && local >= slot.duration;
}

// Entries are stepped in the order they were placed; a callback may kill or complete the sequence.
void TweenManager::StepSequence(Slot& sequence, float local) {
    // live is tested before each entry because the previous one's action may have ended the
    // sequence.
    for (size_t i = 0; i < sequence.entries.size() && sequence.live; ++i) {
        Entry& e = sequence.entries[i];
        if (e.done || local < e.start) continue;
        if (e.child == kNoParent) {
            // Marked first: if the callback completes this sequence, the inner run must skip this
            // entry.
            e.done = true;
            if (e.callback) e.callback();
            continue;
        }
        Slot& child = *slots_[e.child];
        // The child gets the time already past its start, so a long frame loses nothing: at local
        // 1.3, a tween placed at 1.0 is stepped to 0.3.
        if (!child.live || !StepTo(child, local - e.start)) continue;
        e.done = true;
        child.live = false;  // freed with its sequence
        // The child is already dead here, so its handle is inactive inside its own action.
        if (Tween::Action done = std::move(child.onComplete)) done();
    }
}

void TweenManager::Begin(Slot& s) {
    // Start values are read only now, so the second of two appended moves begins where the first
    // one left the node.
    s.started = true;
    switch (s.kind) {
        // The node is not null for the kinds that use it: their factories turn a null node into a
        // plain wait.
        case Kind::Position: s.fromV = s.node->Position(); break;
        case Kind::LocalPosition: s.fromV = s.node->LocalPosition(); break;
        case Kind::LocalScale: s.fromV = s.node->LocalScale(); break;
        case Kind::LocalRotation: s.fromQ = s.node->LocalRotation(); break;
        case Kind::Tint:
        case Kind::Fade:
            if (const Tintable* t = s.node->GetComponent<Tintable>()) s.fromC = t->GetColor();
            break;
        case Kind::Float: s.fromV.x = s.get(); break;
        case Kind::Path: BuildPath(s); break;
        case Kind::Wait:
        case Kind::Sequence: break;
    }
}

void TweenManager::Apply(Slot& s, float progress) {
    const float e = EaseValue(s.ease, progress);
    switch (s.kind) {
        case Kind::Position: s.node->SetPosition(Mix(s.fromV, s.toV, e)); break;
        case Kind::LocalPosition: s.node->SetLocalPosition(Mix(s.fromV, s.toV, e)); break;
        case Kind::LocalScale: s.node->SetLocalScale(Mix(s.fromV, s.toV, e)); break;
        case Kind::LocalRotation:
            s.node->SetLocalRotation(e == 1 ? s.toQ : Quat::Slerp(s.fromQ, s.toQ, e));
            break;
        case Kind::Tint:
            if (Tintable* t = s.node->GetComponent<Tintable>()) t->SetColor(Mix(s.fromC, s.toC, e));
            break;
        case Kind::Fade:
            if (Tintable* t = s.node->GetComponent<Tintable>()) {
                // The current colour is read again at each step and only alpha replaced, so
                // another tween can change the other channels meanwhile.
                Color c = t->GetColor();
                c.a = Mix(s.fromC.a, s.toC.a, e);
                t->SetColor(c);
            }
            break;
        case Kind::Float: s.set(Mix(s.fromV.x, s.toV.x, e)); break;
        case Kind::Path: {
            // The length table covers only 0 to 1. Other kinds use the eased value as it comes, so
            // an ease that leaves this range overshoots their target.
            const Vec3 p = PathPoint(s, std::clamp(e, 0.0f, 1.0f));
            if (s.space == PathSpace::World) s.node->SetPosition(p);
            else s.node->SetLocalPosition(p);
            break;
        }
        case Kind::Wait:
        case Kind::Sequence: break;
    }
}

void TweenManager::Finish(Slot& slot) {
    // Marked dead before the action runs, so completing or killing the same handle from inside it
    // does nothing.
    MarkDead(slot);
    if (Tween::Action done = std::move(slot.onComplete)) done();
}

void TweenManager::CompleteNow(Slot& slot) {
    // Keeps the slot from being recycled while its own actions run. A tween that has not begun
    // still passes through Begin, so its start values are read first.
    ++stepping_;
    if (StepTo(slot, kForever)) Finish(slot);
    --stepping_;
}

// Only sets flags: callbacks and entries stay in place until Free, because the caller may still be
// running one of them.
void TweenManager::MarkDead(Slot& slot) {
    slot.live = false;
    dirty_ = true;
    for (const Entry& e : slot.entries)
        if (e.child != kNoParent) MarkDead(*slots_[e.child]);
}

TweenManager::Slot& TweenManager::Root(Slot& slot) {
    // Ends because Place refuses rings.
    Slot* s = &slot;
    while (s->parent != kNoParent) s = slots_[s->parent].get();
    return *s;
}

void TweenManager::OnNodeDestroyed(const Node* node) {
    TweenManager* self = theManager;
    if (!self || self->active_.empty()) return;
    // Searches all slots, since placed tweens drop out of active_. The whole outermost sequence
    // dies with the node, but a child that has already finished is no longer live and does not
    // cause it.
    for (const auto& s : self->slots_)
        if (s->live && s->node == node) self->MarkDead(self->Root(*s));
    // Recycled by the next Advance: freeing runs callback destructors, not a thing to do in ~Node.
}

// --- paths

// Knots: the start position, then the points. Controls: the knots with one mirrored point added at
// each end, so the curve leaves the first knot and reaches the last one along the path's own line.
void TweenManager::BuildPath(Slot& s) {
    const Vec3 from = s.space == PathSpace::World ? s.node->Position() : s.node->LocalPosition();
    s.controls.clear();
    s.controls.push_back(from);
    // The first copy holds the place of the leading mirrored point, filled in below once the next
    // knot is known.
    s.controls.push_back(from);
    s.controls.insert(s.controls.end(), s.points.begin(), s.points.end());
    const size_t knots = s.controls.size() - 1;
    // A start at 0 and one point at 3 give the controls -3, 0, 3, 6: one segment, with the real
    // knots at index 1 and 2.
    s.controls.front() = knots > 1 ? from * 2 - s.controls[2] : from;
    if (knots > 1) s.controls.push_back(s.controls.back() * 2 - s.controls[s.controls.size() - 2]);
    const int segments = static_cast<int>(knots) - 1;
    s.lengths.assign(1, 0.0f);
    // Without points the table holds just 0, which PathPoint answers with the start position.
    if (segments <= 0) return;
    const int samples = segments * s.samplesPerSegment;
    Vec3 prev = from;
    for (int k = 1; k <= samples; ++k) {
        // The curve parameter counts segments: at 10 samples a segment, sample 13 is at 1.3,
        // within the second one.
        const Vec3 p = CatmullRomAlong(s.controls, static_cast<float>(k) / static_cast<float>(s.samplesPerSegment));
        s.lengths.push_back(s.lengths.back() + Vec3::Distance(prev, p));
        prev = p;
    }
}

Vec3 TweenManager::PathPoint(const Slot& s, float progress) {
    const size_t samples = s.lengths.size() - 1;
    const float total = s.lengths.back();
    // No segments, or all points on the start: there is no length to divide up, so the node stays
    // at the start.
    if (samples == 0 || total <= 0) return s.controls[1];
    // The last control is the mirrored one, so the path's end is the one before it.
    if (progress >= 1) return s.controls[s.controls.size() - 2];  // exactly the last point
    const float d = progress * total;
    // Finds the last sample not beyond distance d. With lengths 0, 1, 3, 8 and progress 0.25, d is
    // 2, k is 1 and f is 0.5; at 3 samples a segment the parameter is 1.5 / 3 = 0.5.
    const auto it = std::upper_bound(s.lengths.begin(), s.lengths.end(), d);
    const auto below = std::max<std::ptrdiff_t>(it - s.lengths.begin() - 1, 0);
    // Rounding can bring d up to the total, and then no sample lies beyond it; the limit keeps k +
    // 1 inside the table.
    const size_t k = std::min(static_cast<size_t>(below), samples - 1);
    const float span = s.lengths[k + 1] - s.lengths[k];
    // The span can be 0 when k was limited and the last samples coincide.
    const float f = span > 0 ? (d - s.lengths[k]) / span : 0;
    return CatmullRomAlong(s.controls, (static_cast<float>(k) + f) / static_cast<float>(s.samplesPerSegment));
}

// --- recycling

std::uint32_t TweenManager::Acquire() {
    if (!free_.empty()) {
        // Free clears a slot's vectors without giving up their storage, so a reused slot keeps the
        // room it once had.
        const std::uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }
    slots_.push_back(std::make_unique<Slot>());
    // Any slot may later carry a path: room for a short one (eight points, sixteen samples a segment)
    // up front, so that a path tween on a reused slot allocates nothing.
    Slot& made = *slots_.back();
    made.points.reserve(8);
    // Three more than the points: the start position and the two mirrored ends.
    made.controls.reserve(8 + 3);
    // Eight points after the start make eight segments, plus the leading 0.
    made.lengths.reserve(8 * 16 + 1);
    made.entries.reserve(4);  // and for a short sequence
    // Sweep hands slots back without allocating.
    active_.reserve(slots_.size());
    // A slot's index stands at most once in each of these lists, so the number of slots is enough
    // room.
    free_.reserve(slots_.size());
    doomed_.reserve(slots_.size());
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

void TweenManager::SweepIfIdle() {
    if (stepping_ == 0) Sweep();
}

void TweenManager::Sweep() {
    // A sweep requested while slots are being freed returns here; dirty_ makes the outer loop go
    // round again.
    if (sweeping_) return;
    sweeping_ = true;
    while (dirty_) {
        dirty_ = false;
        doomed_.clear();
        // The remaining tweens keep their order, on which the order of stepping depends.
        std::erase_if(active_, [this](std::uint32_t i) {
            const Slot& s = *slots_[i];
            // Dropped but not doomed, even when dead: Free reaches it through its sequence, and
            // listing it here would free it twice.
            if (s.parent != kNoParent) return true;  // its sequence holds it now
            if (s.live) return false;
            doomed_.push_back(i);
            return true;
        });
        // Freeing runs the destructors of callbacks, which may make or kill tweens.
        for (const std::uint32_t i : doomed_) Free(i);
    }
    sweeping_ = false;
}

void TweenManager::Free(std::uint32_t index) {
    Slot& s = *slots_[index];
    for (const Entry& e : s.entries)
        if (e.child != kNoParent) Free(e.child);
    s.live = false;
    s.node = nullptr;
    s.onComplete = nullptr;
    s.get = nullptr;
    s.set = nullptr;
    s.entries.clear();
    s.points.clear();
    // Makes all handles to this use of the slot inactive. After wrapping round, 0 is skipped
    // because it marks an empty handle.
    if (++s.generation == 0) s.generation = 1;
    // Comes last, so Acquire cannot hand out a slot that still holds its old contents.
    free_.push_back(index);
}

// --- the handle

bool Tween::IsActive() const { return TweenManager::Instance().Find(*this) != nullptr; }
// Setters return the same handle for chaining, even when it is inactive and nothing was set.
Tween Tween::SetEase(Ease ease) const { TweenManager::Instance().SetEase(*this, ease); return *this; }
Tween Tween::SetDelay(float seconds) const { TweenManager::Instance().SetDelay(*this, seconds); return *this; }
Tween Tween::SetClock(TweenClock clock) const { TweenManager::Instance().SetClock(*this, clock); return *this; }
Tween Tween::OnComplete(Action action) const {
    TweenManager::Instance().SetOnComplete(*this, std::move(action));
    return *this;
}
void Tween::Kill(bool complete) const { TweenManager::Instance().KillTween(*this, complete); }
void Tween::Complete() const { TweenManager::Instance().Complete(*this); }
// Returns the sequence, not the placed tween, so chained calls go on filling the sequence.
Tween Tween::Append(Tween tween) const {
    return TweenManager::Instance().Place(*this, tween, TweenManager::Placement::Append, 0);
}
Tween Tween::Join(Tween tween) const {
    return TweenManager::Instance().Place(*this, tween, TweenManager::Placement::Join, 0);
}
Tween Tween::Insert(float at, Tween tween) const {
    return TweenManager::Instance().Place(*this, tween, TweenManager::Placement::Insert, at);
}
// The pause is a tween like any other, so a following Join starts together with it.
Tween Tween::AppendInterval(float seconds) const { return Append(TweenManager::Instance().Interval(seconds)); }
Tween Tween::AppendCallback(Action action) const {
    // -1 asks PlaceCallback for the end of the sequence.
    return TweenManager::Instance().PlaceCallback(*this, -1, std::move(action));
}
Tween Tween::InsertCallback(float at, Action action) const {
    // Raised to 0, or a negative time would be taken as that request for the end.
    return TweenManager::Instance().PlaceCallback(*this, std::max(at, 0.0f), std::move(action));
}
float Tween::Duration() const { return TweenManager::Instance().Duration(*this); }

}  // namespace engine
