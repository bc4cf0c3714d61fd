// The clocks of advertisement rewards: double income, the speed boost, the flying reward's interval
// and the cycle of the tentacle ad-unlock offer. A plain singleton: Init runs once at start-up (after
// the world views), Update every frame from Launch. Nothing is stored: every launch starts afresh.
// Clocks count game time (engine::Time::deltaTime), never multiplied by the speed factor they produce.
#pragma once

#include "framework/bus/Send.h"
#include "framework/singleton/Singleton.h"
#include "model/ModelTypes.h"

// What the timers ask of the world scene: it re-reads GetBoost() when the speed boost starts or ends.
// Installed by the world view manager; absent (headless model), nobody needs telling.
class BoostListener {
public:
    virtual void FreshBoost() = 0;

protected:
    ~BoostListener() = default;
};

class ADTimeMgr : public Singleton<ADTimeMgr> {
public:
    static constexpr float MAX_DOUBLEINCOME_TIME = 180;  // seconds
    static constexpr float MAX_BOOST_TIME = 180;
    static constexpr float MAX_SHOW_FLY_TIME = 60;
    static constexpr float MAX_ADUNLOCK_TIME = 120;
    static constexpr float MAX_ADCOUNTDOWN_TIME = 60;

    bool DoubleIncome = false;
    bool Boost = false;
    double incomeTime = 0;       // seconds left of double income; 0 when none runs
    float BoostTime = 0;         // seconds left of the speed boost; 0 when none runs
    float curShowFlyTime = 0;    // seconds counted towards the next flying reward
    float curADUnlockTime = 0;   // seconds until the ad-unlock offer; 0 while it is available
    float curCountDownTime = 0;  // seconds the available offer has been shown
    bool isShowADUnlock = false;  // the ad-unlock offer is available (read by the main window)
    bool hasShow = false;         // the main window has displayed the offer: its countdown runs

    bool IsShowFly() const { return m_IsShowFly; }

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    void Update();  // per-frame step

    void OnStartADTime(const Args& args);
    void OnHideFlyReward(const Args& args);

    float GetBoost() const { return Boost ? 2.0f : 1.0f; }
    float GetProfit() const { return DoubleIncome ? 2.0f : 1.0f; }
    int GetTime(ADType type) const;
    float GetADCountDownFill() const { return curCountDownTime / MAX_ADCOUNTDOWN_TIME; }
    void ResetADCountDown() { hasShow = true; }

    // Not owned; must outlive its installation (nullptr uninstalls).
    void SetBoostListener(BoostListener* listener) { boostListener_ = listener; }

private:
    friend class Singleton<ADTimeMgr>;
    ADTimeMgr() = default;

    void StepDoubleIncome(float dt);
    void StepBoost(float dt);
    void StepFlyReward(float dt);
    void StepADUnlockWait(float dt);
    void StepADUnlockCountDown(float dt);
    void FreshBoost();

    bool m_IsShowFly = false;
    BoostListener* boostListener_ = nullptr;
    Send::Connections bus_;  // its registrations on the bus
};
