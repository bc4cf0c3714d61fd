// The program's entry component: on creation it fixes process-wide settings and attaches the
// service components; on start it loads the tables and starts the managers in their fixed order;
// every frame it drives the managers that have a per-frame step. Its node is the first root.
#pragma once

#include "framework/singleton/Singleton.h"

class Launch : public SingletonComponent<Launch> {
public:
    static constexpr const char* kTypeName = "Launch";

    bool isInit = false;  // set at the end of InitLogic, when the loading window is told too

    void InitClient();
    void InitLogic();

protected:
    void OnCreate() override;  // replaces the duplicate check of SingletonComponent
    void OnStart() override {
        if (!isInit) InitClient();  // a report before the first frame may have started it
    }
    void OnUpdate() override;
};
