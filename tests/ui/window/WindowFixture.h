// A UI of its own for the window framework tests: the game's UI root, mask and close assets, a few
// probe windows written into a private data root, a scene and a frame driver. Probe windows record
// their hooks in one list ("A:OnOpen", ...), so tests can assert on the order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Loops.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiLayout.h"
#include "framework/startup/ComponentTypes.h"
#include "tests/support/TempDir.h"
#include "ui/window/BaseWindowWrapper.h"
#include "ui/window/UIRootTwoD.h"
#include "ui/window/UiQuery.h"
#include "ui/window/WindowMgr.h"

// One list for all probe types, so the order of hooks between different windows can be asserted
// too. Calls() empties it.
inline std::vector<std::string> hookCalls;
// Recording builds strings and grows the list, so a test that counts allocations turns it off.
// SetUp does not reset it, so such a test must turn it on again.
inline bool recordHooks = true;

// The name is a template argument, so each window is a class of its own with its own Instance(). A
// string literal cannot be such an argument, which is why the names below are constexpr arrays.
template <const char* Name>
class Probe : public BaseWindowWrapper<Probe<Name>> {
public:
    // The same text must appear in the asset's file name, in its script component and in the
    // registration in SetUp, since the window is found by it.
    static constexpr const char* kWindowName = Name;
    void InitCtrl() override { Record("InitCtrl"); }
    void OnPreOpen() override { Record("OnPreOpen"); }
    void OnOpen() override { Record("OnOpen"); }
    void OnPreClose() override { Record("OnPreClose"); }
    // The only hook here that passes on to the base class. It records first, so its entry comes
    // before anything the base call leads to.
    void OnClose() override {
        Record("OnClose");
        BaseWindow::OnClose();
    }
    void InitMsg() override { Record("InitMsg"); }
    void ClearMsg() override { Record("ClearMsg"); }

private:
    static void Record(const char* hook) {
        if (recordHooks) hookCalls.push_back(std::string(Name) + ":" + hook);
    }
};

inline constexpr char kA[] = "A";
inline constexpr char kB[] = "B";
inline constexpr char kC[] = "C";
inline constexpr char kMask1[] = "Mask1";
inline constexpr char kMask2[] = "Mask2";
inline constexpr char kEmpty[] = "Empty";
inline constexpr char kAnim[] = "Anim";
using WinA = Probe<kA>;
using WinB = Probe<kB>;
using WinC = Probe<kC>;
using WinMask1 = Probe<kMask1>;
using WinMask2 = Probe<kMask2>;
using WinEmpty = Probe<kEmpty>;
using WinAnim = Probe<kAnim>;

class WindowFixture : public ::testing::Test {
protected:
    // The order matters: files are written before the resource root points at them, component
    // types are registered before anything is loaded, and the scene is active before the UI root
    // is created in it. The hook list is cleared last, so a test starts with none.
    void SetUp() override {
        // TapAt relies on this size: its 375 and 667 are half of these values.
        engine::Screen::width = 750;
        engine::Screen::height = 1334;
        const std::filesystem::path source = GAME_SOURCE_DATA_DIR;
        // Copies are used so that the probe windows can be written beside them without touching
        // the source data. copy_file needs no overwrite option because the folder is new for each
        // test.
        for (const char* file : {"ui/UIRoot.json", "ui/Prefab/WindowMask.json", "ui/Prefab/WindowClose.json"}) {
            std::filesystem::create_directories((root_.Path() / file).parent_path());
            std::filesystem::copy_file(source / file, root_.Path() / file);
        }
        // A and B share group 2, so opening one closes the other. A has a close animation and B
        // has none, which lets a test see A still shown while B is already open.
        WriteWindow("A", R"("group": 2, "closeAnimType": "Scale")");
        WriteWindow("B", R"("group": 2)");
        WriteWindow("C", "");
        WriteWindow("Mask1", R"("mask": true)");
        WriteWindow("Mask2", R"("mask": true, "windowType": "Modal")");
        WriteWindow("Empty", R"("closeOnEmpty": true, "windowType": "Tips")");
        WriteWindow("Anim", R"("openAnimType": "Scale", "closeAnimType": "Scale", "animTime": 0.3)");
        // Has a WindowInfo but no component named after the window, for the test of the missing
        // script.
        root_.Write("ui/Win_NoScript.json", R"({ "components": [ { "type": "WindowInfo" } ] })");
        engine::Resources::SetRoot(root_.Path());
        RegisterComponentTypes();
        auto& registry = engine::ComponentRegistry::Instance();
        registry.Register<WinA>("A");
        registry.Register<WinB>("B");
        registry.Register<WinC>("C");
        registry.Register<WinMask1>("Mask1");
        registry.Register<WinMask2>("Mask2");
        registry.Register<WinEmpty>("Empty");
        registry.Register<WinAnim>("Anim");
        engine::Scene::SetActive(&scene_);
        UIRootTwoD::Create(scene_);
        engine::PointerInput::Clear();
        hookCalls.clear();
    }
    // The time scale and the active scene outlive the fixture. The scene is detached here because
    // scene_ is destroyed right after.
    void TearDown() override {
        engine::Time::timeScale = 1;
        engine::Scene::SetActive(nullptr);
    }

    // A window asset: a full-screen root with its WindowInfo fields and a 300 x 300 panel "Root".
    void WriteWindow(const std::string& name, const std::string& infoFields) {
        // The separator is added only when there are fields, since an empty string would otherwise
        // leave a trailing comma and invalid JSON. The component named after the window is the
        // probe class registered in SetUp.
        root_.Write("ui/Win_" + name + ".json", R"({ "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "WindowInfo")" + (infoFields.empty() ? "" : ", " + infoFields) + R"( },
            { "type": ")" + name + R"(" } ],
          "children": [ { "name": "Root", "components": [
            { "type": "RectTransform", "sizeDelta": [300, 300] }, { "type": "Image" } ] } ] })");
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) driver_.StepFrame(engine::kFixedStep);
    }
    // Adding 0.5 before the cut rounds to the nearest frame. If the step were 0.03 s, 0.11 s would
    // give 3.67 + 0.5 = 4.17, so 4 frames.
    void Seconds(double seconds) { Step(static_cast<int>(seconds / engine::kFixedStep + 0.5)); }

    // A tap at canvas points (from the screen's centre, y up).
    void TapAt(engine::Vec2 points) {
        // Canvas points have y up from the centre, while pixels have y down from the top left, so
        // y is subtracted: {0, 500} becomes pixel {375, 167}. The frame that follows lets the tap
        // take effect before the call returns.
        engine::PointerInput::Tap({375 + points.x, 667 - points.y});
        Step();
    }

    static WindowMgr& Mgr() { return WindowMgr::Instance(); }
    // Hands over the list and leaves it empty, so each assertion sees only the hooks since the
    // last call. A bare call serves to discard them.
    static std::vector<std::string> Calls() {
        std::vector<std::string> out;
        out.swap(hookCalls);
        return out;
    }

    // driver_ is built from scene_ and must stay declared after it. Members are destroyed in
    // reverse order, so the folder goes last.
    TempDir root_;
    engine::Scene scene_;
    engine::FrameDriver driver_{scene_};
};
