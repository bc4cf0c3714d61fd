// The gold bar at the top of the screen: the balance as short text, and the target of flying coins
// (ShowFlyCoin bursts pooled coins around a start point and streams them to the gold icon).
#pragma once

#include <string>

#include "engine/math/Math.h"
#include "framework/bus/Send.h"
#include "ui/window/BaseWindowWrapper.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
public:
    static constexpr const char* kWindowName = "TopDataWindow";

    engine::Image* imgMoney = nullptr;  // "Root/imgBG/imgMoney": the gold icon, target of coins
    engine::Text* txtMoney = nullptr;   // "Root/imgBG/txtMoney": the balance
    engine::Node* fxFly = nullptr;      // "Root/fxFly": parent of the flying coins

    void OnGoldChange(const Args& args);
    void ShowFlyCoin(const Args& objs);
    void ShowFlyEffect(engine::Vec3 start, engine::Vec3 final, int count, const std::string& iconStr);

protected:
    void InitCtrl() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void ShowGold();
    Send::Connections bus_;  // its registrations on the bus
};
