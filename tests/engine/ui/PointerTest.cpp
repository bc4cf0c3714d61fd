// Pointer input and buttons: press captures, release clicks, layers by sorting order, and listeners
// that change the listener list while a click is dispatched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

namespace {

// Reports the last drawn graphic under the point.
class TopmostRaycaster : public ComponentOf<TopmostRaycaster, GraphicRaycaster> {
public:
    Graphic* Raycast(Vec2 point) override {
        Graphic* top = nullptr;
        UiHitTest::ForEach(*GetNode(), point, [&](Graphic& g, int) { top = &g; });
        return top;
    }
};

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 750;
        Screen::height = 1334;
        Scene::SetActive(&scene_);
        root_ = scene_.CreateNode("UIRoot");
        root_->AddComponent<CanvasScaler>();
        PointerInput::Clear();
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    Node* Layer(const char* name, int order) {
        Node* layer = root_->CreateChild(name);
        Stretch(layer);
        layer->AddComponent<Canvas>()->SetSortingOrder(order);
        layer->AddComponent<TopmostRaycaster>();
        return layer;
    }
    static RectTransform* Stretch(Node* node) {
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        return rect;
    }
    // A 200 x 200 button centred at `centre` (points from the canvas centre), counting its clicks.
    Button* AddButton(Node* parent, const char* name, Vec2 centre, int* clicks) {
        Node* node = parent->CreateChild(name);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetSizeDelta({200, 200});
        rect->SetAnchoredPosition(centre);
        node->AddComponent<Image>();
        auto* button = node->AddComponent<Button>();
        button->AddListener([clicks] { ++*clicks; });
        return button;
    }
    // Canvas points (from the centre, y up) to screen pixels on the 750 x 1334 screen.
    static Vec2 Px(Vec2 points) { return {375 + points.x, 667 - points.y}; }
    void Tap(Vec2 points) { TapPx(Px(points), Px(points)); }
    void TapPx(Vec2 press, Vec2 release) {
        UiLayout::ResolveAll();
        PointerInput::Push({PointerPhase::Press, press});
        PointerInput::Push({PointerPhase::Release, release});
        PointerInput::ProcessQueue();
    }

    Scene scene_;
    Node* root_ = nullptr;
};

TEST_F(PointerTest, ReleaseOnThePressedButtonClicksItOnlyWhenInteractable) {
    Node* layer = Layer("Normal", 0);
    int a = 0, b = 0, refusedA = 0;
    Button* buttonA = AddButton(layer, "A", {-200, 0}, &a);
    AddButton(layer, "B", {200, 0}, &b);
    buttonA->SetRefusal([&] { ++refusedA; });

    Tap({-200, 0});
    EXPECT_EQ(a, 1);
    TapPx(Px({-200, 0}), Px({200, 0}));  // dragged from A onto B
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    TapPx(Px({-200, 0}), Px({-150, 50}));  // moved but still on A
    EXPECT_EQ(a, 2);
    EXPECT_EQ(refusedA, 0);
    buttonA->SetInteractable(false);
    Tap({-200, 0});
    EXPECT_EQ(a, 2);
    EXPECT_EQ(refusedA, 1);  // a disabled button refuses the tap instead
    TapPx(Px({-200, 0}), Px({200, 0}));  // dragged off: neither a click nor a refusal
    EXPECT_EQ(refusedA, 1);
    Tap({0, 400});  // empty space
    EXPECT_EQ(a + b, 2);
    EXPECT_EQ(refusedA, 1);
    // A disabled Button component does neither, interactable or not.
    buttonA->SetEnabled(false);
    for (const bool interactable : {true, false}) {
        buttonA->SetInteractable(interactable);
        Tap({-200, 0});
    }
    EXPECT_EQ(a, 2);
    EXPECT_EQ(refusedA, 1);
}

// A finger that slides off a button cancels the press, even if it comes back; sliding within it does not.
TEST_F(PointerTest, APressThatMovesOffItsButtonIsCancelled) {
    Node* layer = Layer("Normal", 0);
    int a = 0;
    AddButton(layer, "A", {-200, 0}, &a);
    struct Case {
        const char* name;
        std::vector<Vec2> moves;  // canvas points, between the press and the release on A
        int clicks;
    };
    const Case cases[] = {
        {"no move", {}, 1},
        {"moves within the button", {{-150, 50}, {-250, -50}}, 1},
        {"off and back on", {{200, 0}, {-200, 0}}, 0},
        {"off into empty space and back", {{0, 400}, {-200, 0}}, 0},
    };
    for (const Case& c : cases) {
        a = 0;
        UiLayout::ResolveAll();
        PointerInput::Push({PointerPhase::Press, Px({-200, 0})});
        for (Vec2 move : c.moves) PointerInput::Push({PointerPhase::Move, Px(move)});
        PointerInput::Push({PointerPhase::Release, Px({-200, 0})});
        PointerInput::ProcessQueue();
        EXPECT_EQ(a, c.clicks) << c.name;
        EXPECT_EQ(PointerInput::Captured(), nullptr) << c.name;
    }
}

TEST_F(PointerTest, HigherLayerWinsAndAGraphicWithoutButtonBlocksWhatIsBelow) {
    Node* normal = Layer("Normal", 0);
    Node* tips = Layer("Tips", 20);
    int under = 0, over = 0;
    AddButton(normal, "Under", {0, 0}, &under);
    Tap({0, 0});
    EXPECT_EQ(under, 1);

    Node* panel = tips->CreateChild("Panel");  // a plain image above the button
    panel->AddComponent<RectTransform>()->SetSizeDelta({300, 300});
    Image* panelImage = panel->AddComponent<Image>();
    Tap({0, 0});
    EXPECT_EQ(under, 1) << "the higher layer's panel takes the tap";

    panelImage->SetRaycastTarget(false);
    Tap({0, 0});
    EXPECT_EQ(under, 2) << "a graphic that is no raycast target lets it through";

    AddButton(panel, "Over", {0, 0}, &over);  // a button whose label-less image is on top
    Tap({0, 0});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 2);

    tips->SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(under, 3) << "a hidden layer is not hit";
}

TEST_F(PointerTest, AChildGraphicClicksTheButtonOfItsAncestor) {
    Node* layer = Layer("Normal", 0);
    int clicks = 0;
    Button* button = AddButton(layer, "Btn", {0, 0}, &clicks);
    Node* label = button->GetNode()->CreateChild("Icon");
    label->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
    label->AddComponent<Image>();
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AButtonDestroyedBetweenPressAndReleaseIsNotClicked) {
    Node* layer = Layer("Normal", 0);
    int clicks = 0;
    Button* button = AddButton(layer, "Btn", {0, 0}, &clicks);
    UiLayout::ResolveAll();
    PointerInput::Push({PointerPhase::Press, Px({0, 0})});
    PointerInput::ProcessQueue();
    EXPECT_EQ(PointerInput::Captured(), button);
    Scene::Destroy(button->GetNode());
    scene_.FlushDestroyed();
    EXPECT_EQ(PointerInput::Captured(), nullptr);
    PointerInput::Push({PointerPhase::Release, Px({0, 0})});
    PointerInput::ProcessQueue();
    EXPECT_EQ(clicks, 0);
}

struct Recorder {
    std::vector<std::string>* calls;
    Button* button;
    void First() { calls->push_back("first"); }
    void Second() { calls->push_back("second"); }
};

TEST(ButtonListeners, ChangesDuringAClickTakeEffectSafely) {
    std::vector<std::string> calls;
    Button button;
    Recorder rec{&calls, &button};
    Button::Handle late = 0;

    // A listener that removes itself and adds another: the new one waits for the next click.
    Button::Handle self = 0;
    self = button.AddListener([&] {
        calls.push_back("once");
        button.RemoveListener(self);
        late = button.AddListener([&] { calls.push_back("late"); });
    });
    button.AddListener<&Recorder::First>(&rec);
    // A listener that removes a later one: that one does not run.
    button.AddListener([&] { button.RemoveListener<&Recorder::Second>(&rec); });
    button.AddListener<&Recorder::Second>(&rec);

    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "first"}));
    calls.clear();
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
    EXPECT_EQ(button.ListenerCount(), 3);

    button.RemoveListener<&Recorder::First>(&rec);
    button.RemoveListener(late);
    button.RemoveListener(late);  // twice is harmless
    EXPECT_EQ(button.ListenerCount(), 1);
    button.RemoveAllListeners();
    calls.clear();
    button.Click();
    EXPECT_TRUE(calls.empty());
}

TEST(ButtonListeners, RemoveAllDuringAClickStopsTheRest) {
    Button button;
    int ran = 0;
    button.AddListener([&] { ++ran; button.RemoveAllListeners(); });
    button.AddListener([&] { ++ran; });
    button.Click();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(button.ListenerCount(), 0);
}

}  // namespace
