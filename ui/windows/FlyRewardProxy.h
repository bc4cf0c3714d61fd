// The flying bonus of the main window: asked for once a minute by the boost timer, it glides in,
// wanders between a few points for up to 30 s and flies away; a tap opens the boost offer. A plain
// object owned by the main window, on its child "Root/FlyReward". Moves run on the game clock.
#pragma once

#include <array>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "framework/bus/Send.h"
#include "model/ModelTypes.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

class FlyRewardProxy {
public:
    static constexpr float ANIM_TIME = 4.0f;               // seconds of one wandering move
    static constexpr float WAIT_TIME = 3.0f;               // pause between two moves
    static constexpr float Z_POS = 99.0f;                  // depth of the intermediate path points
    static constexpr float REWARD_DISAPPEAR_TIME = 30.0f;  // lifetime before it flies away
    static constexpr int kPathPoints = 5;

    explicit FlyRewardProxy(engine::Node* node);

    engine::Node* ItemGO;
    engine::Node* Trans;
    int dir = 1;           // side sign; flips on every wandering move
    double startTime = 0;  // game time when the bonus was shown
    engine::Button* btnReward = nullptr;  // child "Button"
    engine::Vec3 spawnPos{4, 0, 99};
    engine::Vec3 repePos{2, 3, 99};
    engine::Vec3 offsetPos{0, -1, 0};
    engine::Tween moveTW;
    engine::Tween repeTW;
    bool isRecycle = false;
    float repeDelay = -1;  // seconds until the next wandering move; negative when none waits
    ADType curRewardType = ADType::FreeCash;
    std::vector<engine::Node*> rewardModelList;  // children of "Button/fly"
    std::vector<engine::Vec3> posList{{2, 3, 99}, {0, 0, 100}, {2, -3, 99}};

    void OnOpen();
    void OnClose();
    void Update();  // per-frame step, from the main window
    void OnShowFlyReward(const Args& args);

    void Show();
    void Hide();
    void Reset();
    void RandomPos();
    void RepeMove();
    void RecycleMove();
    void StopAnim();
    void OnRewardClick();
    // n points from near start to end, zig-zagging a little around 1.2 x the start height.
    const std::array<engine::Vec3, kPathPoints>& GetMovePath(engine::Vec3 StartVec, engine::Vec3 EndVec, int number);
    float GetRamdomLength(int i) const;

private:
    void StepRepeDelay();
    void ShowLook(ADType type);

    std::array<engine::Vec3, kPathPoints> path_{};  // reused by every move
    std::vector<ADType> candidates_;                // reused by Show
    Send::Connection bus_;  // its registration on the bus
};
