// WindowInfo: the per-window settings authored on the root node of every window asset: its layer,
// its open and close animations, its mask, its close-on-empty button and its exclusive group.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };
enum class OpenAnimType { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };
enum class UIMaskState { None = 0, Use = 1 };

class WindowInfo : public engine::ComponentOf<WindowInfo> {
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;           // seconds, each of the open and the close animation
    bool closeOnEmpty = false;       // a tap outside the content closes the window
    bool mask = false;               // a dimming mask sits directly behind the open window
    engine::Vec3 defaultPos{};       // local position off screen, start of a Position animation
    engine::Vec3 openPos{};          // local position of the open window
    int group = 0;                   // exclusive group; 0 is none

    // Fields as in the asset: "windowType": "Modal", "openAnimType": "ScaleAndAlpha", "animTime": 0.3,
    // "closeOnEmpty": true, "mask": true, "defaultPos": [x, y, z], "openPos": [x, y, z], "group": 2.
    void ReadFields(const nlohmann::json& fields) override;
};
