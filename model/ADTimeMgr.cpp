/*
 * Advances the reward clocks once per frame and turns their expiry into bus messages. Update hands
 * the same frame delta to each step, and a step that reaches its limit changes its own state
 * before sending. A countdown at exactly 0 is idle, so one expiry is announced once. OnStartADTime
 * restarts clocks from the bus, and Init must run first to register the handlers and start the
 * ad-unlock wait.
 */
#include "model/ADTimeMgr.h"

#include "engine/core/Time.h"
#include "framework/bus/Send.h"

namespace {

// Built with the program, not on first use: the first use comes in a steady frame (the offer at 120 s).
const Args kOn{Arg{true}};
const Args kOff{Arg{false}};

const Args& BoolArgs(bool value) { return value ? kOn : kOff; }

}  // namespace

void ADTimeMgr::Init() {
    isShowADUnlock = false;
    curADUnlockTime = MAX_ADUNLOCK_TIME;
    InitMsg();
}

void ADTimeMgr::InitMsg() {
    bus_.Add(Send::RegisterMsg<&ADTimeMgr::OnStartADTime>(SendType::OnStartADTime, this));
    bus_.Add(Send::RegisterMsg<&ADTimeMgr::OnHideFlyReward>(SendType::HideFlyReward, this));
}

void ADTimeMgr::ClearMsg() {
    bus_.Clear();
}

void ADTimeMgr::Update() {
    const float dt = engine::Time::deltaTime;
    StepDoubleIncome(dt);
    StepBoost(dt);
    StepFlyReward(dt);
    StepADUnlockWait(dt);
    StepADUnlockCountDown(dt);
}

void ADTimeMgr::StepDoubleIncome(float dt) {
    if (incomeTime == 0) return;
    incomeTime -= dt;
    if (incomeTime > 0) return;
    // Overshoot is clamped to the idle value: 0.01 s left minus a 0.02 s frame gives -0.01, which
    // would expire again next frame.
    incomeTime = 0;
    DoubleIncome = false;
    Send::SendMsg(SendType::DoubleIncomeOpen, BoolArgs(false));
    Send::SendMsg(SendType::HideIncome, BoolArgs(false));
}

void ADTimeMgr::StepBoost(float dt) {
    if (BoostTime == 0) return;
    BoostTime -= dt;
    if (BoostTime > 0) return;
    BoostTime = 0;
    // Cleared before FreshBoost, so a listener reading GetBoost gets 1 again.
    Boost = false;
    Send::SendMsg(SendType::BoostOpen, BoolArgs(false));
    FreshBoost();
}

void ADTimeMgr::StepFlyReward(float dt) {
    // The interval stands still while a reward is out; the next 60 s count from its hide message.
    if (m_IsShowFly) return;
    curShowFlyTime += dt;
    if (curShowFlyTime < MAX_SHOW_FLY_TIME) return;
    curShowFlyTime = 0;
    m_IsShowFly = true;
    Send::SendMsg(SendType::ShowFlyReward);
}

void ADTimeMgr::StepADUnlockWait(float dt) {
    if (curADUnlockTime == 0) return;
    curADUnlockTime -= dt;
    if (curADUnlockTime > 0) return;
    curADUnlockTime = 0;
    curCountDownTime = 0;
    isShowADUnlock = true;
    Send::SendMsg(SendType::FreshADUnlock, BoolArgs(true));
}

void ADTimeMgr::StepADUnlockCountDown(float dt) {
    // Time counts only once the offer has been displayed, so an offer nobody has seen does not
    // lapse.
    if (!isShowADUnlock || !hasShow) return;
    curCountDownTime += dt;
    if (curCountDownTime < MAX_ADCOUNTDOWN_TIME) return;
    isShowADUnlock = false;
    hasShow = false;
    // A lapsed offer starts the whole cycle again with a fresh 120 s wait.
    curADUnlockTime = MAX_ADUNLOCK_TIME;
    curCountDownTime = 0;
    Send::SendMsg(SendType::FreshADUnlock, BoolArgs(false));
}

void ADTimeMgr::OnStartADTime(const Args& args) {
    const auto type = ArgEnum<ADType>(args, 0);
    const float extra = args.size() >= 2 ? ArgAs<float>(args, 1) : 0.0f;
    switch (type) {
        case ADType::Boost:
            Boost = true;
            BoostTime = MAX_BOOST_TIME;  // restarted, never extended
            Send::SendMsg(SendType::BoostOpen, BoolArgs(true));
            FreshBoost();
            break;
        case ADType::DoubleProfit:
            DoubleIncome = true;
            Send::SendMsg(SendType::HideIncome, BoolArgs(true));
            // The type alone restarts the clock at 180 s; a second argument adds its seconds to
            // what is left, so 50 + 30 gives 80, with no upper limit.
            incomeTime = args.size() == 1 ? MAX_DOUBLEINCOME_TIME : incomeTime + extra;
            Send::SendMsg(SendType::DoubleIncomeOpen, BoolArgs(true));
            break;
        case ADType::ADUnlock:
            isShowADUnlock = false;
            curADUnlockTime = MAX_ADUNLOCK_TIME;
            Send::SendMsg(SendType::FreshADUnlock, BoolArgs(false));
            break;
        case ADType::FreeCash:
        case ADType::Offline:
            break;
    }
}

void ADTimeMgr::OnHideFlyReward(const Args&) { m_IsShowFly = false; }

// Fractions are cut off, so 0.9 s left reads as 0 while the reward still runs.
int ADTimeMgr::GetTime(ADType type) const {
    switch (type) {
        case ADType::Boost: return static_cast<int>(BoostTime);
        case ADType::DoubleProfit: return static_cast<int>(incomeTime);
        default: return 0;
    }
}

void ADTimeMgr::FreshBoost() {
    if (boostListener_) boostListener_->FreshBoost();
}
