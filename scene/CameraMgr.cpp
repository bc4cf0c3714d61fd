/*
 * Sets up the main camera, moves it back as the Expand level rises and fades its background from
 * one colour to the next. Init must run first, since it finds the camera, copies the colours and
 * registers the handlers. After that, upgrades and world changes restart the move, and a
 * FreshBackGround message, which Update sends when its clock runs out, starts a fade that later
 * Update calls carry out.
 */
#include "scene/CameraMgr.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/look/Camera.h"
#include "engine/tween/TweenManager.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "model/ModelTypes.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"

using engine::Vec3;

engine::Camera* CameraMgr::FindOrMakeCamera() const {
    if (engine::Camera* main = engine::Camera::Main()) return main;
    engine::Node* node = engine::Scene::Active()->CreateNode("Main Camera");
    node->SetTag("MainCamera");
    return node->AddComponent<engine::Camera>();
}

void CameraMgr::Init() {
    cam = FindOrMakeCamera();
    engine::Node* node = cam->GetNode();
    node->SetPosition(startPos);
    node->SetLocalEulerAngles(startRot);
    // 1080 x 1920 gives 0.5625 and a field of view of 60; a taller 1080 x 2400 gives 0.45 and 70.
    // A height of 0 falls back to the first.
    const float aspect = engine::Screen::height > 0
                             ? static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height)
                             : 0.5625f;
    cam->SetFieldOfView(FieldOfViewFor(aspect));
    for (std::size_t i = 0; i < BGColor.size(); ++i) BGColor[i] = WorldMgr::BGColor[i];
    SetBackground(WorldMgr::Instance().GetCurWorldID() == 1 ? std::string_view("#000000") : BGColor[0]);
    InitMsg();
    FreshCamPos();
}

void CameraMgr::InitMsg() {
    bus_.Add(Send::RegisterMsg<&CameraMgr::OnFreshBackGround>(SendType::FreshBackGround, this));
    bus_.Add(Send::RegisterMsg<&CameraMgr::OnWorldChange>(SendType::WorldChange, this));
    bus_.Add(Send::RegisterMsg<&CameraMgr::OnUpgrade>(SendType::OnUpgrade, this));
}

void CameraMgr::ClearMsg() {
    bus_.Clear();
}

void CameraMgr::SetBackground(std::string_view hex) {
    if (cam) cam->SetBackground(ToolMgr::Instance().HexToColor(std::string(hex)));
}

void CameraMgr::FreshCamPos() {
    if (!cam) return;
    engine::Node* node = cam->GetNode();
    const int level = UpgradeMgr::Instance().GetLevel(UpgradeType::Expand);
    Vec3 forward = node->Rotation() * Vec3{0, 0, 1};
    forward = forward / forward.Length();
    // Measured from startPos, not from where the camera is now, so repeated calls don't add up:
    // level 3 with mul 1 ends 3 units behind the start.
    targetPos = startPos - forward * (mul * static_cast<float>(level));
    move_.Kill();
    move_ = engine::TweenManager::Instance().Move(node, targetPos, moveTime);
}

void CameraMgr::Update() {
    if (!cam || WorldMgr::Instance().GetFloorUnlockNum() == 0) return;
    const float dt = engine::Time::deltaTime;
    if (!isOnChange) {
        curTime += dt;
        if (curTime >= changeTime) {
            curTime = 0;
            static Args args(1);  // reused: the message comes round every few seconds
            args[0] = Arg{colorIndex};
            Send::SendMsg(SendType::FreshBackGround, args);
        }
    }
    if (!isOnChange) return;
    time += dt;
    if (time >= smoothTime) {
        time = 0;
        SetBackground(targetColor);
        isOnChange = false;
        return;
    }
    const engine::Color target = ToolMgr::Instance().HexToColor(std::string(targetColor));
    // Blends from the colour already on screen, not the one the fade began with, so the share
    // grows: one second into the two, a single frame closes half of what is left. The branch above
    // ends on the exact target.
    cam->SetBackground(engine::Color::Lerp(cam->Background(), target, time / smoothTime));
}

void CameraMgr::OnFreshBackGround(const Args& /*args*/) {
    isOnChange = true;
    targetColor = BGColor[static_cast<std::size_t>(colorIndex)];
    colorIndex = (colorIndex + 1) % static_cast<int>(BGColor.size());
}

void CameraMgr::OnWorldChange(const Args& /*args*/) {
    if (WorldMgr::Instance().GetCurWorldID() == 2) {
        isOnChange = false;
        colorIndex = 0;
        SetBackground(BGColor[0]);
        curTime = 0;
        // BGColor[0] is on screen already, so the next fade must go to entry 1.
        colorIndex = 1;
    }
    FreshCamPos();
}

void CameraMgr::OnUpgrade(const Args& args) {
    if (ArgEnum<UpgradeType>(args, 0) == UpgradeType::Expand) FreshCamPos();
}
