// One world entry of the map window: the current world's mark, the travel button of a bought world,
// or the buy button of a locked one (green when affordable, grey and disabled when not). Whether a
// world was bought is stored here, per world ("World_<id>_Unlock").
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "framework/bus/Send.h"

namespace engine {
class Button;
class Image;
class Node;
class Shadow;
class Text;
}  // namespace engine
class RefWorld;

class WorldPanel {
public:
    explicit WorldPanel(engine::Node* node);
    WorldPanel(const WorldPanel&) = delete;
    WorldPanel& operator=(const WorldPanel&) = delete;

    engine::Node* go;
    engine::Node* Trans;
    const RefWorld* refWorld = nullptr;
    engine::Image* imgYes = nullptr;        // "imgYes": the current world
    engine::Button* btnGO = nullptr;        // "btnGO": travel to this bought world
    engine::Button* btnUnlock = nullptr;    // "btnUnlock": buy this world
    engine::Image* imgUnlock = nullptr;
    engine::Shadow* shadowUnlock = nullptr;
    engine::Text* txtMoney = nullptr;       // "btnUnlock/txtMoney": the price
    bool isLight = true;

    bool Unlock() const { return m_Unlock; }
    void SetUnlock(bool value);  // stored at once

    void SetData(const RefWorld* row);
    void ClearData();
    void Fresh();
    void FreshColor(bool light);
    std::string GetSaveKey(std::string_view tag) const;
    void OnGoldChange(const Args& args);
    void OnGoClick();
    void OnUnlockClick();
    void ChangeWorld();

private:
    int WorldID() const;
    double Price() const;

    bool m_Unlock = false;
    bool bound_ = false;  // handlers registered by SetData
    Send::Connection bus_;  // its registration on the bus
};
