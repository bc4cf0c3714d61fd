/*
 * Runs the flying bonus on two tweens and a countdown. A bus message leads to Show, which picks a
 * reward and, through Reset, starts the entry flight; the end of that flight starts the wandering
 * moves, which Update then spaces out. After its lifetime the bonus flies off, and the end of that
 * flight calls Hide. A tap calls Hide as well, so both paths report the bonus gone through the
 * same message. The isRecycle flag marks the exit and stops Update from starting further moves.
 */
#include "ui/windows/FlyRewardProxy.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "framework/bus/Send.h"
#include "model/ADTimeMgr.h"
#include "model/SettingsMgr.h"
#include "model/WorldMgr.h"
#include "ui/windows/ADWindow.h"
#include "ui/windows/WindowKit.h"

namespace {

constexpr const char* kOwner = "FlyReward";
constexpr float kEnterTime = 2.0f;  // seconds of the entry and of the exit move
constexpr int kPathSamples = 10;

// The look shown for each reward: "Bonus_1" double income, "Bonus_2" boost, "Bonus_3" free cash.
const char* LookName(ADType type) {
    switch (type) {
        case ADType::DoubleProfit: return "Bonus_1";
        case ADType::Boost: return "Bonus_2";
        case ADType::FreeCash: return "Bonus_3";
        default: return "";
    }
}

}  // namespace

FlyRewardProxy::FlyRewardProxy(engine::Node* node) : ItemGO(node), Trans(node) {
    btnReward = windowkit::Control<engine::Button>(node, "Button", kOwner);
    if (engine::Node* fly = windowkit::Child(node, "Button/fly", kOwner))
        for (int i = 0; i < fly->ChildCount(); ++i) rewardModelList.push_back(fly->Child(i));
    // The offset is added once, here, to the start point and every target alike. repePos (2, 3,
    // 99) becomes (2, 2, 99) and still equals the first entry of posList, which the comparison in
    // RandomPos relies on.
    spawnPos += offsetPos;
    repePos += offsetPos;
    for (auto& pos : posList) pos += offsetPos;
    // Three is the largest number of rewards Show can list, so filling the list never allocates.
    candidates_.reserve(3);
    windowkit::SetActive(ItemGO, false);
}

void FlyRewardProxy::OnOpen() {
    windowkit::SetActive(ItemGO, false);
    windowkit::AddClick<&FlyRewardProxy::OnRewardClick>(btnReward, this);
    bus_ = Send::RegisterMsg<&FlyRewardProxy::OnShowFlyReward>(SendType::ShowFlyReward, this);
}

void FlyRewardProxy::OnClose() {
    windowkit::SetActive(ItemGO, false);
    isRecycle = true;
    // Must come before RecycleMove: StopAnim kills repeTW, the very tween that RecycleMove starts.
    StopAnim();
    RecycleMove();  // its end tells the boost timer that the bonus has gone
    windowkit::RemoveClick<&FlyRewardProxy::OnRewardClick>(btnReward, this);
    bus_.Disconnect();
}

void FlyRewardProxy::OnShowFlyReward(const Args&) {
    isRecycle = false;
    Show();
}

void FlyRewardProxy::Update() {
    if (!windowkit::IsShown(ItemGO) || isRecycle) return;
    // Runs before the lifetime test, so a wandering move may start in the very frame the lifetime
    // ends; StopAnim below then kills it before the exit flight begins.
    StepRepeDelay();
    // The lifetime counts from the start of the entry flight, so the 2 s entry is part of the 30
    // s. Wandering moves start at about 2, 9, 16 and 23 s.
    if (engine::Time::time - startTime < REWARD_DISAPPEAR_TIME) return;
    isRecycle = true;
    StopAnim();
    RecycleMove();
}

void FlyRewardProxy::Show() {
    if (WorldMgr::Instance().FactorysPerSecondIncome() <= 0) {
        // Nothing to offer yet: report the bonus gone at once (it never starts to move), so the timer
        // asks again in a minute.
        Hide();
        return;
    }
    Reset();
    candidates_.clear();
    // Free cash is always on offer, so the list is never empty and the random index below has at
    // least one entry to pick. A boost or double income already running is left out.
    candidates_.push_back(ADType::FreeCash);
    if (!ADTimeMgr::Instance().Boost) candidates_.push_back(ADType::Boost);
    if (!ADTimeMgr::Instance().DoubleIncome) candidates_.push_back(ADType::DoubleProfit);
    curRewardType = candidates_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates_.size())))];
    ShowLook(curRewardType);
    windowkit::SetActive(ItemGO, true);
}

void FlyRewardProxy::ShowLook(ADType type) {
    const std::string_view look = LookName(type);
    for (engine::Node* model : rewardModelList) windowkit::SetActive(model, model->Name() == look);
}

void FlyRewardProxy::Reset() {
    RandomPos();
    isRecycle = false;
    Trans->SetPosition(spawnPos);
    startTime = engine::Time::time;
    // The first wandering move flips this to -1, so a bonus that entered on the positive x side
    // crosses over first.
    dir = 1;
    moveTW = engine::TweenManager::Instance()
                 .Move(Trans, repePos, kEnterTime)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([this] { RepeMove(); });
}

void FlyRewardProxy::RandomPos() {
    // With a single point equal to repePos the loop below would never end.
    if (posList.size() < 2) return;
    engine::Vec3 next = repePos;
    while (next == repePos)
        next = posList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(posList.size())))];
    repePos = next;
}

void FlyRewardProxy::RepeMove() {
    RandomPos();
    dir = -dir;
    // Only the flight's end is mirrored; repePos keeps its authored sign, so RandomPos can still
    // compare it with posList. With dir at -1, a target x of 2 becomes -2.
    const auto& path = GetMovePath(Trans->Position(), {repePos.x * static_cast<float>(dir), repePos.y, repePos.z},
                                   kPathPoints);
    repeTW = engine::TweenManager::Instance()
                 .Path(Trans, path, ANIM_TIME, engine::PathSpace::World, kPathSamples)
                 .SetEase(engine::Ease::InOutQuad);
    // Counted from the start of the move: 4 s of flight plus 3 s of rest make 7 s between starts.
    repeDelay = ANIM_TIME + WAIT_TIME;
}

// Counted here rather than by a routine: a routine's frame would be allocated on every move.
void FlyRewardProxy::StepRepeDelay() {
    if (repeDelay < 0) return;
    repeDelay -= engine::Time::deltaTime;
    if (repeDelay > 0) return;
    repeDelay = -1;
    RepeMove();
}

void FlyRewardProxy::RecycleMove() {
    // The exit point lies on the side given by dir: with dir at -1, the start x of 4 becomes -4,
    // so a bonus resting at x -2 leaves by the nearer edge.
    const auto& path = GetMovePath(Trans->Position(),
                                   {spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z}, kPathPoints);
    repeTW = engine::TweenManager::Instance()
                 .Path(Trans, path, kEnterTime, engine::PathSpace::World, kPathSamples)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([this] { Hide(); });
}

// Spaces the points evenly in x. From (2, 2, 99) to (-2, -4, 99) with n = 5, the step is -0.8 and
// the height 2.4: x runs 2, 1.2, 0.4, -0.4, and the last point, first computed as -1.2, is
// replaced by the exact end. The returned array is the shared path_, overwritten by the next call.
const std::array<engine::Vec3, FlyRewardProxy::kPathPoints>& FlyRewardProxy::GetMovePath(engine::Vec3 StartVec,
                                                                                         engine::Vec3 EndVec,
                                                                                         int number) {
    const int n = std::min(number, kPathPoints);
    const float height = StartVec.y * 1.2f;
    path_[0] = {StartVec.x, height, StartVec.z};
    const float step = (EndVec.x - StartVec.x) / static_cast<float>(n);
    for (int i = 1; i < n; ++i)
        path_[static_cast<std::size_t>(i)] = {path_[static_cast<std::size_t>(i - 1)].x + step,
                                              height + GetRamdomLength(i), Z_POS};
    path_[static_cast<std::size_t>(n - 1)] = EndVec;
    return path_;
}

// Odd points are pushed up and even ones down, by 0.05 to 0.15, which makes the zigzag.
float FlyRewardProxy::GetRamdomLength(int i) const {
    return i % 2 == 1 ? engine::Random::Range(0.05f, 0.15f) : engine::Random::Range(-0.15f, -0.05f);
}

void FlyRewardProxy::StopAnim() {
    moveTW.Kill();
    repeTW.Kill();
    // Cancels the waiting move too; otherwise StepRepeDelay could start a new flight after the
    // tweens are dead.
    repeDelay = -1;
}

void FlyRewardProxy::Hide() {
    Send::SendMsg(SendType::HideFlyReward);
    // A tap can land during the exit flight; killing that tween keeps its completion from calling
    // Hide again.
    StopAnim();
    windowkit::SetActive(ItemGO, false);
}

void FlyRewardProxy::OnRewardClick() {
    SettingsMgr::Instance().PlayVirate();
    Hide();
    if (ADWindow* offer = ADWindow::Instance()) offer->OpenADWindow(curRewardType);
}
