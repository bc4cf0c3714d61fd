// Celebrates a tentacle of a level never presented before (in any world): its look and its grasping
// force. Opens 0.5 s after a slot receives a tentacle and at the end of the merge animation; its close
// asks for an interstitial. Keeps the highest levels presented, for the game and per world.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "ui/window/BaseWindowWrapper.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class NewTentacleWindow : public BaseWindowWrapper<NewTentacleWindow> {
public:
    static constexpr const char* kWindowName = "NewTentacleWindow";
    static constexpr const char* CURLEVEL = "CurLevel";
    static constexpr const char* CURWORLDLEVEL = "CurWorldLevel";

    engine::Button* btnClose = nullptr;  // "Root/BG/btnClose": pops in after opening
    engine::Node* skin = nullptr;        // "Root/Model/tentacle/Skin"
    std::vector<engine::Node*> skinList;  // look of level i + 1 at index i
    engine::Vec3 maxScale{1.2f, 1.2f, 1.2f};
    engine::Vec3 backScale{0.8f, 0.8f, 0.8f};
    float scaleTime = 0.2f;              // seconds per pop-in step
    engine::Text* txtForce = nullptr;    // "Root/BG/Image/Text"

    int CurLevel() const { return m_CurLevel; }  // highest level ever presented
    void SetCurLevel(int value);                 // stored at once
    int CurWorldLevel() const { return m_CurWorldLevel; }  // highest level reached in the current world
    void SetCurWorldLevel(int value);                      // stored under the current world's key

    // True when the window opens (the level was never presented before).
    bool SetData(int level, int weight);
    // Reads the current world's stored level.
    void OnWorldChange();
    void OnCloseClick();
    void ShowBtnOK();

    // Lets the model reach this window (slot unlocks, start-up); called once at start-up.
    static void InstallPort();

protected:
    void InitCtrl() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    int m_CurLevel = 0;
    int m_CurWorldLevel = 0;
    int loadedWorldID_ = 0;  // the world m_CurWorldLevel belongs to; 0 before the first load
};
