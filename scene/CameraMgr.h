// CameraMgr: the main camera of the world: its fixed viewpoint behind the hole, the field of view by
// screen shape, the pull-back by Expand level, and the slow cycle of background colours. A plain
// singleton: Init once at start-up before the world views; Update at the end of every frame.
// Without a main camera in the scene it makes one ("Main Camera", tagged "MainCamera").
#pragma once

#include <array>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "framework/bus/Send.h"
#include "framework/singleton/Singleton.h"

namespace engine {
class Camera;
}

class CameraMgr : public Singleton<CameraMgr> {
public:
    engine::Camera* cam = nullptr;
    engine::Vec3 startPos{2.82f, 7.46f, 2.0f};
    engine::Vec3 startRot{35, -19, 0};
    float mul = 1.0f;
    float moveTime = 1.0f;
    engine::Vec3 targetPos{};
    std::array<std::string_view, 5> BGColor{};
    int colorIndex = 0;
    float changeTime = 30;
    float curTime = 0;
    float smoothTime = 2.0f;
    float time = 0;
    bool isOnChange = false;
    std::string_view targetColor;

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    void Update();
    void FreshCamPos();

    void OnFreshBackGround(const Args& args);
    void OnWorldChange(const Args& args);
    void OnUpgrade(const Args& args);

    static float FieldOfViewFor(float aspect) { return aspect > 0.5f ? 60.0f : 70.0f; }

private:
    friend class Singleton<CameraMgr>;
    CameraMgr() = default;
    engine::Camera* FindOrMakeCamera() const;
    void SetBackground(std::string_view hex);
    engine::Tween move_;
    Send::Connections bus_;  // its registrations on the bus
};
