// The layout pass: anchors, pivots and the fit of the reference canvas to screens of other shapes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSpace.h"

using namespace engine;

namespace {

// Sets the global screen size for one scope and restores the old one at its end. It must be a
// named local: a temporary would restore the size at once.
struct ScreenSize {
    ScreenSize(int w, int h) : oldW(Screen::width), oldH(Screen::height) {
        Screen::width = w;
        Screen::height = h;
    }
    ~ScreenSize() {
        Screen::width = oldW;
        Screen::height = oldH;
    }
    int oldW, oldH;
};

// The setters only record the layout; the node gets its place at the next UiLayout::ResolveAll.
RectTransform* AddRect(Node* node, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetActive(&scene_);
        root_ = scene_.CreateNode("UIRoot");
        root_->AddComponent<CanvasScaler>();
    }
    // The scene dies with the fixture, so the global pointer to it is cleared first.
    void TearDown() override { Scene::SetActive(nullptr); }

    Scene scene_;
    Node* root_ = nullptr;
};

TEST_F(LayoutTest, AnchorsAndPivotPlaceTheRectInItsParent) {
    const ScreenSize phone(750, 1334);  // reference canvas 750 x 1334, centred on the root
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expectedLocal;   // LocalRect
        Vec2 expectedPosition;  // local position in the parent (points)
    };
    // LocalRect is measured from the node's own pivot, the position from the centre of the root.
    // For the bottom bar the parent's lower edge is at -667, so an offset of 20 puts the pivot at
    // -647, and the full width of 750 starts at -375. For the margins, a negative size shrinks the
    // stretched rect: 750-40=710 and 1334-100=1234.
    const Case cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50, 200, 100}, {0, 0}},
        {"stretch all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-375, -667, 750, 1334}, {0, 0}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {-355, -617, 710, 1234}, {0, 0}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 180}, {-375, 0, 750, 180}, {0, -647}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {0, -50, 100, 50},
         {-365, 657}},
        {"right edge, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 30}, {60, 60}, {-60, -30, 60, 60},
         {370, 30}},
    };
    for (const Case& c : cases) {
        Node* node = root_->CreateChild(c.what);
        RectTransform* rect = AddRect(node, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        UiLayout::ResolveAll();
        EXPECT_EQ(rect->LocalRect(), c.expectedLocal) << c.what;
        EXPECT_FLOAT_EQ(node->LocalPosition().x, c.expectedPosition.x) << c.what;
        EXPECT_FLOAT_EQ(node->LocalPosition().y, c.expectedPosition.y) << c.what;
    }
}

TEST_F(LayoutTest, ChildrenLayOutAgainstTheirParentsRectAndFollowItsChanges) {
    const ScreenSize phone(750, 1334);
    Node* panel = root_->CreateChild("Panel");
    RectTransform* panelRect = AddRect(panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200});
    Node* plain = panel->CreateChild("Group");  // no rect: passes the panel's rect on
    Node* button = plain->CreateChild("Button");
    // Anchor and pivot are both the top-right corner. The panel's pivot is the middle of its lower
    // edge, so that corner lies at half its width and its full height: (375, 200), then (375, 300)
    // once the panel grows.
    AddRect(button, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 40});
    UiLayout::ResolveAll();
    EXPECT_EQ(button->LocalPosition(), (Vec3{375, 200, 0}));

    panelRect->SetSizeDelta({0, 300});
    EXPECT_EQ(button->LocalPosition(), (Vec3{375, 200, 0})) << "setters only mark the layout dirty";
    UiLayout::ResolveAll();
    EXPECT_EQ(button->LocalPosition(), (Vec3{375, 300, 0}));
}

TEST_F(LayoutTest, AChangeAfterAQuietFrameIsLaidOut) {
    // Also undoes the height of 1500 that one of the cases below sets.
    const ScreenSize phone(750, 1334);
    Node* panel = root_->CreateChild("Panel");
    AddRect(panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200});  // a bottom bar
    Node* badge = panel->CreateChild("Badge");
    RectTransform* badgeRect = AddRect(badge, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 40});
    Node* hidden = panel->CreateChild("Hidden");
    AddRect(hidden, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 40});
    hidden->SetActive(false);
    // Built and given its rect outside the tree, so that adding it to the panel is the only change
    // in its case.
    auto loose = std::make_unique<Node>("Loose");
    AddRect(loose.get(), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {10, 10});
    Node* group = nullptr;
    struct Case {
        const char* what;
        std::function<Node*()> change;  // returns the node to look at
        Vec3 expected;
    };
    // The cases run in order on the same nodes, and each change stays for the next ones. A height
    // of 1500 at width 750 puts the canvas's lower edge, and the panel with it, at -750.
    const Case cases[] = {
        {"a rect's setter", [&] { badgeRect->SetAnchoredPosition({-10, 0}); return badge; }, {365, 200, 0}},
        {"shown", [&] { hidden->SetActive(true); return hidden; }, {-375, 200, 0}},
        {"added", [&] { return panel->AddChild(std::move(loose)); }, {375, 0, 0}},
        {"another screen", [] { Screen::height = 1500; return nullptr; }, {0, -750, 0}},  // the panel
        {"a node without a rect moved", [&] {
             group = panel->CreateChild("Group");
             Node* inside = group->CreateChild("Inside");
             AddRect(inside, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 40});
             // The new nodes need a layout of their own. Resolving twice here gets that done, so
             // the move below is the only thing left that can trigger another.
             UiLayout::ResolveAll();
             UiLayout::ResolveAll();
             // The group passes on the panel's rect, whose right edge lies at 375. Seen from a
             // group moved 50 to the right, that edge is at 325.
             group->SetLocalPosition({50, 0, 0});
             return inside;
         }, {325, 200, 0}},
    };
    for (const Case& c : cases) {
        UiLayout::ResolveAll();
        // The first pass takes in what the previous case left; this one has nothing new, so a
        // change missed after an idle pass would show.
        UiLayout::ResolveAll();  // a quiet frame
        Node* node = c.change();
        UiLayout::ResolveAll();
        EXPECT_EQ((node ? node : panel)->LocalPosition(), c.expected) << c.what;
    }
}

TEST_F(LayoutTest, MatchWidthScalesTheRootSoTheScreenIsTenUnitsTall) {
    struct Case {
        int width, height;
        float referenceHeight;
    };
    // The reference width stays 750 and the height follows the screen's shape: 750 * 1300 / 600 =
    // 1625, and 750 for a square screen.
    for (const Case c : {Case{750, 1334, 1334}, Case{1080, 1920, 1333.3334f}, Case{1000, 1000, 750},
                         Case{600, 1300, 1625}}) {
        const ScreenSize screen(c.width, c.height);
        Node* corner = root_->CreateChild("Corner");
        AddRect(corner, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});  // pivot at the top-right corner
        UiLayout::ResolveAll();
        EXPECT_FLOAT_EQ(UiSpace::ReferenceHeight(), c.referenceHeight);
        // The root's scale turns the reference height into 10 world units, whatever the screen.
        EXPECT_NEAR(root_->LocalScale().y, 10 / c.referenceHeight, 1e-6f);
        // Screen y counts down from the top edge, so the top-right corner must land on (width, 0).
        const Vec2 px = UiSpace::WorldToScreen(corner->Position());
        EXPECT_NEAR(px.x, c.width, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(px.y, 0, 0.01f) << c.width << "x" << c.height;
        Scene::Destroy(corner);
        // The corner has to be gone before the next size adds its own to the same root.
        scene_.FlushDestroyed();
    }
}

TEST_F(LayoutTest, AMovedNodeKeepsItsPlaceUntilItsLayoutChanges) {
    const ScreenSize phone(750, 1334);
    Node* window = root_->CreateChild("Window");
    RectTransform* rect = AddRect(window, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiLayout::ResolveAll();
    // Unlike the group without a rect above, a node placed by its own rect may be moved by hand
    // without being laid out again.
    window->SetLocalPosition({0, -900, 0});  // a slide-in animation's start
    UiLayout::ResolveAll();
    EXPECT_EQ(window->LocalPosition(), (Vec3{0, -900, 0}));
    // A setter makes the layout take over again: the slide's -900 is dropped, and the position is
    // the anchored offset alone.
    rect->SetAnchoredPosition({0, 10});
    UiLayout::ResolveAll();
    EXPECT_EQ(window->LocalPosition(), (Vec3{0, 10, 0}));
}

}  // namespace
