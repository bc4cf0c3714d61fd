// The boost bars of the main window: one bar per timed boost (speed, double income), shown while the
// boost runs, its remaining time redrawn once a second. Plain objects owned by the main window.
#pragma once

#include <vector>

#include "framework/bus/Send.h"
#include "model/ModelTypes.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class TimeProgressView {
public:
    TimeProgressView(engine::Node* node, ::ADType type);

    engine::Node* ItemGO;
    ::ADType ADType;  // the boost it shows
    bool IsShow = false;
    engine::Image* imgIcon = nullptr;  // child "Icon"
    engine::Text* txtTime = nullptr;   // child "txtTime"

    void Show(bool show);
    void Refresh();

private:
    int shownSeconds_ = -1;  // the text is rebuilt only when the second changes
};

class TimePanelProxy {
public:
    explicit TimePanelProxy(engine::Node* node);

    engine::Node* ItemGO;
    float curTime = 0;         // seconds since the last refresh
    float refreshTime = 1.0f;  // seconds between two refreshes
    std::vector<TimeProgressView> viewList;

    void SetData();    // the main window opens
    void ClearData();  // the main window closes
    void Update();     // per-frame step, from the main window

    void DoubleIncomeOpen(const Args& args);
    void BoostOpen(const Args& args);
    TimeProgressView* GetTimerView(ADType type);

private:
    void ShowBar(ADType type, bool show);
    void StackVisibleBars();
    Send::Connections bus_;  // its registrations on the bus
};
