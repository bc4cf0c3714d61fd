/*
 * Sizes the hole's nodes and effects from the expand level, recuts the ground to match and turns
 * each catch into cash and a floating text. The constructor resolves the template's nodes once;
 * SetData looks up the colliders, resizes through FreshScale and then listens on the bus until
 * ClearData. FreshScale serves both that first setup and later upgrade messages, so size and
 * collider change together. ShowEarn keeps its texts in earnProxyList, which the placement methods
 * read to find a free spot and HideEarn shortens.
 */
#include "scene/HoleView.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/math/Portable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "framework/assets/InstantiateMgr.h"
#include "framework/assets/ObjectPool.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "model/ADTimeMgr.h"
#include "model/CurrencyMgr.h"
#include "model/UpgradeMgr.h"
#include "scene/FXProxy.h"
#include "scene/FxEarnProxy.h"
#include "scene/HoleCreate.h"
#include "scene/SceneStats.h"
#include "scene/TriggerProxy.h"
#include "scene/WorldView.h"

using engine::Node;
using engine::Vec3;

namespace {

// Callers use the returned node without a null test, so a template lacking it gets an empty child.
// The upgrade effects are looked up with a plain Find instead, because each use of them tests for
// null.
Node* FindOrStandIn(Node* root, const char* path) {
    if (Node* found = root->Find(path)) return found;
    engine::Log::Error("Hole template has no \"{0}\": an empty node stands in", path);
    return root->CreateChild(path);
}

// Null in gives null out, so a Find that may fail can be passed in directly.
template <class T>
T* ComponentOn(Node* node) {
    return node ? node->GetComponent<T>() : nullptr;
}

}  // namespace

HoleView::HoleView(Node* node, WorldView* view) : go(node), Trans(node), worldView(view) {
    col = go->GetComponent<engine::BoxCollider>();
    if (!col) engine::Log::Error("Hole template has no box collider on its root: nothing comes within reach");
    blackHole = FindOrStandIn(go, "BlackHole");
    hole = blackHole->Find("Hole");
    if (!hole) {
        engine::Log::Error("Hole template has no \"BlackHole/Hole\": the hole's root stands in as its centre");
        hole = go;
    }
    tentacle = FindOrStandIn(go, "Tentacle");
    coinCount = FindOrStandIn(go, "coinCount");
    FX = FindOrStandIn(go, "FX");
    addFX = go->Find("Fx_Add");
    expandFX = go->Find("Fx_Expand");
    mergeFX = go->Find("Fx_Merge");
    incomeFX = go->Find("Fx_Income");
    triggerProxy = go->GetComponent<TriggerProxy>();
    if (!triggerProxy) triggerProxy = go->AddComponent<TriggerProxy>();
    // Only staying in reach matters; entering and leaving change nothing.
    triggerProxy->onTriggerStay.push_back([this](engine::Collider& other) { OnTriggerStay(other); });
}

HoleView::~HoleView() = default;

void HoleView::SetData() {
    HoleInit();
    go->SetActive(true);
    // FreshScale has already built a mesh inside HoleInit, when the node might still have been
    // inactive; this build runs with the node active.
    Make3DMeshColider();
    // SetData runs on every visit. Registering again while the old registrations stand would
    // deliver each message twice, and a catch would be credited twice.
    if (!bus_.Empty()) return;
    bus_.Add(Send::RegisterMsg<&HoleView::OnUpgrade>(SendType::OnUpgrade, this));
    bus_.Add(Send::RegisterMsg<&HoleView::OnHoleUpgrade>(SendType::OnHoleUpgrade, this));
    bus_.Add(Send::RegisterMsg<&HoleView::ShowEarn>(SendType::ShowEarn, this));
    bus_.Add(Send::RegisterMsg<&HoleView::GetFX>(SendType::GetFX, this));
}

void HoleView::ClearData() {
    go->SetActive(false);
    bus_.Clear();
}

void HoleView::HoleInit() {
    hole2DColider = ComponentOn<engine::PolygonCollider2D>(hole);
    ground2DColider = ComponentOn<engine::PolygonCollider2D>(go->Find("Plane"));
    generateMeshColider = ComponentOn<engine::MeshCollider>(go->Find("3DGround"));
    FreshScale(UpgradeMgr::Instance().GetLevel(UpgradeType::Expand));
}

// With scaleMul 1.15, level 0 gives 1 and level 2 gives 1.15 * 1.15 = 1.3225.
float HoleView::ExpandScale() const { return engine::portable::Pow(scaleMul, expandLevel_); }

// Everything is computed from the level and not from the current size, so calling it twice with
// one level does not grow the hole twice. At level 2 the x and z scale is 0.8 * 1.3225 = 1.058.
void HoleView::FreshScale(int level) {
    expandLevel_ = level;
    const float a = ExpandScale();
    scale = {0.8f * a, 1, 0.8f * a};
    blackHole->SetLocalScale(scale);
    // The parent blackHole stretches x and z and this node stretches y by the same 0.8 * a, so
    // without rotation between them the two combine to an even scale on all three axes.
    curScale = {1, 0.8f * a, 1};
    hole->SetLocalScale(curScale);
    ToolMgr::Instance().LocalActiveAnim(blackHole, scale, 0.2f, {}, 1.2f);

    if (auto* income = ComponentOn<engine::ParticleSystem>(incomeFX)) income->SetShapeScale(scale * fxScaleMul);
    if (mergeFX) {
        std::vector<engine::ParticleSystem*> systems;
        mergeFX->GetComponentsInChildren<engine::ParticleSystem>(systems, true);
        // The y and z parts are swapped for this shape: at level 0 it gets 0.72, 0.72, 0.9, with
        // the hole's unscaled height in the last place.
        for (auto* system : systems) system->SetShapeScale({0.9f * scale.x, 0.9f * scale.z, 0.9f * scale.y});
    }
    if (auto* add = ComponentOn<engine::ParticleSystem>(addFX)) add->SetStartSize(startSize * a * fxScaleMul);

    if (col) {
        Vec3 size = col->Size();
        // Starts from startZ each time, never from the present size: level 3 gives 18 + 0.5 * 3 =
        // 19.5.
        size.z = startZ + addZ * static_cast<float>(level);
        col->SetSize(size);
    }
    // The order matters: the outline passes through the scale set above into the ground polygon,
    // and the mesh is then built from that polygon. The other way round, the mesh would keep the
    // previous hole.
    MakeHole2D();
    Make3DMeshColider();
}

void HoleView::MakeHole2D() {
    if (hole2DColider && ground2DColider) HoleCreate::MakeHole2D(*hole2DColider, *ground2DColider);
}

void HoleView::Make3DMeshColider() {
    if (ground2DColider) HoleCreate::Make3DMeshColider(*ground2DColider, generateMeshColider, generateMesh);
}

// Fires again and again while an object stays in reach; SetFloorTarget returns early for one that
// is already aimed at.
void HoleView::OnTriggerStay(engine::Collider& other) {
    Node* node = other.GetNode();
    if (node && node->Tag() == "Resource") worldView->SetFloorTarget(node);
}

void HoleView::OnUpgrade(const Args& args) {
    // Stays null for an effect the template does not have, and the handler then ends without
    // playing anything.
    Node* effect = nullptr;
    switch (ArgEnum<UpgradeType>(args, 0)) {
        case UpgradeType::Add: effect = addFX; break;
        case UpgradeType::Merge: effect = mergeFX; break;
        case UpgradeType::Income: effect = incomeFX; break;
        case UpgradeType::Expand: effect = expandFX; break;
    }
    if (!effect) return;
    effect->SetActive(true);
    std::vector<engine::ParticleSystem*> systems;
    effect->GetComponentsInChildren<engine::ParticleSystem>(systems, true);
    for (auto* system : systems) system->Play();
}

void HoleView::OnHoleUpgrade(const Args& args) { FreshScale(ArgAs<int>(args, 0)); }

void HoleView::ShowEarn(const Args& args) {
    const double gain = ArgAs<double>(args, 0);
    // With gain 10, incomeMul 2 and a profit factor of 1.5, the cash credited is 30. It is
    // credited before a text is requested, so an empty text pool never costs the player money.
    const double credited = gain * incomeMul * ADTimeMgr::Instance().GetProfit();
    CurrencyMgr::Instance().AddCash(credited);
    SceneStats& stats = SceneStats::Get();
    ++stats.catches;
    stats.goldEarned += credited;

    if (Node* text = ObjectPool::Instance().Get("Particle", "coinCount", coinCount, true)) {
        // A pooled text may still carry the scale and rotation of its last showing.
        text->SetLocalScale(Vec3::One());
        text->SetLocalRotation(engine::Quat::Identity());
        auto* earn = text->GetComponent<FxEarnProxy>();
        if (!earn) earn = text->AddComponent<FxEarnProxy>();
        const bool placed = PlaceEarn(text, *earn);
        earn->SetData(gain * incomeMul, this);
        // No row free: the text it would cover shows the sum, so neither hides the other.
        if (FxEarnProxy* covered = placed ? nullptr : EarnAtStart(*earn)) {
            // The hidden text's amount moves to the covered one, so the sum on screen stays
            // complete.
            covered->Absorb(gain * incomeMul);
            earn->HideAsMerged();
        }
        // A reused text can still be in the list, and it must not be entered twice.
        if (std::find(earnProxyList.begin(), earnProxyList.end(), earn) == earnProxyList.end())
            earnProxyList.push_back(earn);
    }
    ToolMgr::Instance().LocalActiveAnim(blackHole, scale, 0.1f, {}, 1.1f);
}

void HoleView::HideEarn(FxEarnProxy* proxy) { std::erase(earnProxyList, proxy); }

// Anywhere in the hole's spread, except that a text of the same moment as the last one goes to the
// other side of the hole; and lifted, when it must be, to the lowest height that keeps it a row clear of
// every text still showing. False when no row is free (it then starts low).
bool HoleView::PlaceEarn(Node* text, FxEarnProxy& earn) const {
    constexpr float kSpread = 0.3f, kApart = 0.12f;
    float x = engine::Random::Range(-kSpread, kSpread);
    if (const FxEarnProxy* last = YoungestEarn(&earn); last && last->Age() < FxEarnProxy::kMoment) {
        // If the last text is right of the centre, x is drawn from -0.3 to -0.12; otherwise, dead
        // centre included, from 0.12 to 0.3.
        const bool lastOnRight = last->GetNode()->Position().x > coinCount->Position().x;
        x = lastOnRight ? engine::Random::Range(-kSpread, -kApart) : engine::Random::Range(kApart, kSpread);
    }
    const float level = static_cast<float>(expandLevel_);
    // The start shifts by -0.2 in z per level to keep pace with the larger hole: at level 3 it
    // lies between -0.7 and -0.5 from coinCount.
    text->SetPosition(coinCount->Position() + Vec3{x, 0, engine::Random::Range(-0.1f, 0.1f) - 0.2f * level});
    const std::optional<float> lift = ClearLift(earn);
    earn.SetLift(lift.value_or(0));
    return lift.has_value();
}

// Texts all jump the same way, the older ones slowing down: a text started `lift` high stays clear of
// another if it starts a row above where that one is now, or a row below where that one started.
std::optional<float> HoleView::ClearLift(const FxEarnProxy& earn) const {
    const float row = earn.RowHeight();
    const float highest = row * FxEarnProxy::kMaxRows;
    // With a row of 1 and another text started at 0 and now at 0.5, lifts between -1 and 1.5 are
    // blocked. The limits themselves are free, so exactly 1.5 passes.
    const auto clear = [&](float lift) {
        for (const FxEarnProxy* other : earnProxyList)
            if (other != &earn && other->Showing() && lift < other->Height() + row && lift > other->Lift() - row)
                return false;
        return true;
    };
    if (clear(0)) return 0;
    // A value above highest means that nothing has been found yet.
    float best = highest + 1;
    // Only heights one row above a showing text need trying: once 0 is blocked, the lowest free
    // lift is the upper limit of some text's blocked range.
    for (const FxEarnProxy* other : earnProxyList) {
        const float above = other->Height() + row;
        if (other != &earn && other->Showing() && above < best && above <= highest && clear(above)) best = above;
    }
    if (best > highest) return std::nullopt;
    return best;
}

// The youngest text still showing that a text started low would run into: one that started within a
// row of the start (the newer jumps faster and catches it up).
FxEarnProxy* HoleView::EarnAtStart(const FxEarnProxy& besides) const {
    // The Lift test matches the one that blocks a lift of 0 in ClearLift, so the result is one of
    // the texts that stood in the way.
    const float row = besides.RowHeight();
    FxEarnProxy* youngest = nullptr;
    for (FxEarnProxy* other : earnProxyList)
        if (other != &besides && other->Showing() && other->Lift() < row &&
            (!youngest || other->Age() <= youngest->Age()))
            youngest = other;
    return youngest;
}

// Does not ask whether a text is still showing, so one that was merged away also counts when the
// side is chosen.
const FxEarnProxy* HoleView::YoungestEarn(const FxEarnProxy* besides) const {
    const FxEarnProxy* youngest = nullptr;
    for (const FxEarnProxy* earn : earnProxyList)  // in the order shown: the later of equal ages wins
        if (earn != besides && (!youngest || earn->Age() <= youngest->Age())) youngest = earn;
    return youngest;
}

void HoleView::GetFX(const Args& args) { PlayFX(ArgEnum<FXType>(args, 0), ArgAs<Node*>(args, 1)); }

void HoleView::PlayFX(FXType type, Node* where) {
    if (!where) return;
    Node* fx = InstantiateMgr::Instance().GetFromObjectPool("Particle", std::string(FXTypeName(type)));
    if (!fx) return;
    fx->SetParent(FX);
    const Vec3 at = where->Position();
    // Set after the parent, so the world position holds under it; y is 0 whatever the height of
    // the source node.
    fx->SetPosition({at.x, 0, at.z});
    fx->SetLocalRotation(engine::Quat::Identity());
    if (type == FXType::HurtFX) {
        // Grows with the hole but never drops below full size: level 1 gives 0.92, raised to 1,
        // and level 2 gives 1.058.
        const float m = std::max(0.8f * ExpandScale(), 1.0f);
        fx->SetLocalScale({m, m, m});
    }
    fx->SetActive(true);
    FXProxy::Show(fx);
}
