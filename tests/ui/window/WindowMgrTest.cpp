// The window manager: creation, opening, closing, groups, masks, the empty-area close and the texts of
// its failures.
#include "tests/ui/window/WindowFixture.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "ui/window/MaskItemView.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Node;
using Strings = std::vector<std::string>;

namespace {

using WindowMgrTest = WindowFixture;

// Instance() alone creates the window. It is called twice before the hooks are read, so the single
// InitCtrl shows that the second call reused the first window.
TEST_F(WindowMgrTest, CreationHappensOnceHiddenUnderTheLayerOfItsType) {
    WinMask2* modal = WinMask2::Instance();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(WinMask2::Instance(), modal);
    EXPECT_EQ(Calls(), Strings{"Mask2:InitCtrl"}) << "created, not opened";
    EXPECT_EQ(modal->GetNode()->Name(), "Win_Mask2");
    EXPECT_FALSE(modal->GetNode()->ActiveSelf());
    EXPECT_EQ(modal->GetNode()->Parent(), UIRootTwoD::Instance()->modalCanvas);
    EXPECT_NE(modal->canvasGroup, nullptr);
    // The rectangle is measured from the centre, so a full screen of 750 x 1334 starts at -375,
    // -667.
    EXPECT_EQ(modal->GetNode()->GetComponent<engine::RectTransform>()->LocalRect(),
              (engine::Rect{-375, -667, 750, 1334}))
        << "laid out at creation, before it is first shown";
    // The layer follows from windowType in the asset: Modal for Mask2 above, Tips for this one.
    EXPECT_EQ(WinEmpty::Instance()->GetNode()->Parent(), UIRootTwoD::Instance()->tipCanvas);
}

// Both calls fail with the same "open window fail" text, hence a count of 2, but the asset error
// appears once because the first failure is remembered.
TEST_F(WindowMgrTest, MissingAssetsAreReportedOnceAndRememberedAsMissing) {
    LogCapture log;
    Mgr().OpenWindow("Nowhere");
    Mgr().CloseWindow("Nowhere");
    EXPECT_EQ(log.Count("无法获得窗口Nowhere资源！"), 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "无法获得窗口Nowhere资源！"));
    EXPECT_EQ(log.Count("open window fail window is null Nowhere"), 2);
    // The name is kept in the list with a null window, and this entry is what stops a second
    // attempt to load.
    EXPECT_TRUE(Mgr().allList.contains("Nowhere"));
    EXPECT_EQ(Mgr().GetWindow("Nowhere"), nullptr);

    // Here the asset does load but has no script for its name, which is a different error. It is
    // also reported only on the first attempt.
    Mgr().OpenWindow("NoScript");
    EXPECT_TRUE(log.Has(LogLevel::Error, "预制上没有挂对应的脚本:NoScript"));
    Mgr().OpenWindow("NoScript");
    EXPECT_EQ(log.Count("预制上没有挂对应的脚本:NoScript"), 1);
    EXPECT_TRUE(Mgr().openList.empty());
}

// B is created first, then A is closed, and only then does B open. A's OnClose is missing from the
// list because it waits for the animation, while B opens without one and gets OnOpen at once.
TEST_F(WindowMgrTest, OpeningAGroupClosesTheOtherWindowOfThatGroupWithItsAnimation) {
    Mgr().OpenWindow<WinA>();
    Mgr().OpenWindow<WinC>();
    Calls();
    Mgr().OpenWindow<WinB>();
    EXPECT_EQ(Calls(), (Strings{"B:InitCtrl", "A:ClearMsg", "A:OnPreClose", "B:OnPreOpen", "B:InitMsg", "B:OnOpen"}));
    // A leaves openList when its close begins, not when its animation ends. The list keeps the
    // order of opening, so C comes before B.
    EXPECT_EQ(Mgr().openList, (std::vector<std::string_view>{"C", "B"}));
    EXPECT_FALSE(WinA::Instance()->hasOpen);
    EXPECT_TRUE(WinA::Instance()->GetNode()->ActiveSelf()) << "still playing its close animation";
    Node* layer = UIRootTwoD::Instance()->normalCanvas;
    EXPECT_EQ(WinB::Instance()->GetNode()->SiblingIndex(), layer->ChildCount() - 1) << "on top of its layer";

    // Long enough for A's close animation to end, which runs OnClose and hides the node.
    Seconds(0.35);
    EXPECT_EQ(Calls(), Strings{"A:OnClose"});
    EXPECT_FALSE(WinA::Instance()->GetNode()->ActiveSelf());
    EXPECT_TRUE(WinC::Instance()->hasOpen) << "group 0 is no group";
}

TEST_F(WindowMgrTest, OpeningAnOpenWindowChangesNothing) {
    Mgr().OpenWindow<WinA>();
    Mgr().OpenWindow<WinC>();
    // Taken while C lies above A, so a second open that brought A to the front would change the
    // index.
    const int indexOfA = WinA::Instance()->GetNode()->SiblingIndex();
    Calls();
    Mgr().OpenWindow<WinA>();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(WinA::Instance()->GetNode()->SiblingIndex(), indexOfA) << "not brought to the front";
    EXPECT_EQ(Mgr().openList, (std::vector<std::string_view>{"A", "C"}));
}

// Closing looks the window up and so creates it, which explains the InitCtrl. As it was not open,
// neither ClearMsg nor OnPreClose follows.
TEST_F(WindowMgrTest, ClosingANeverOpenedWindowCreatesItHiddenAndNothingElse) {
    Mgr().CloseWindow<WinC>();
    EXPECT_EQ(Calls(), Strings{"C:InitCtrl"});
    EXPECT_TRUE(Mgr().allList.contains("C"));
    EXPECT_FALSE(WinC::Instance()->GetNode()->ActiveSelf());
    EXPECT_TRUE(Mgr().openList.empty());
}

TEST_F(WindowMgrTest, CloseGroupWindowClosesOnlyThatGroup) {
    Mgr().OpenWindow<WinA>();  // group 2
    Mgr().OpenWindow<WinC>();  // group 0
    Mgr().OpenWindow<WinMask1>();
    // C and Mask1 set no group and so count as group 0. Asked for by number, that group is closed
    // like any other, although opening one of its windows does not close the rest.
    Mgr().CloseGroupWindow(0);
    EXPECT_EQ(Mgr().openList, (std::vector<std::string_view>{"A"}));
    Mgr().CloseGroupWindow(2);
    EXPECT_TRUE(Mgr().openList.empty());
}

TEST_F(WindowMgrTest, MasksArePooledAndSitDirectlyBehindTheirWindow) {
    // Counts the masks in use and not the size of the pool, since a released mask stays in the
    // list for later. Each true comparison adds 1.
    const auto inUse = [] {
        int n = 0;
        for (const auto& mask : Mgr().maskItemViewList) n += mask->State == UIMaskState::Use;
        return n;
    };
    Mgr().OpenWindow<WinC>();
    Mgr().OpenWindow<WinMask1>();
    Node* window = WinMask1::Instance()->GetNode();
    // This pointer is kept to the end of the test, to follow the first mask of the pool as it
    // passes from one window to another.
    MaskItemView* mask = WinMask1::Instance()->mask;
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->ItemGO->Name(), "Mask");
    EXPECT_EQ(mask->ItemGO->Parent(), window->Parent());
    // One place below the window in the same parent: the mask is drawn over everything opened
    // earlier but under its own window.
    EXPECT_EQ(mask->ItemGO->SiblingIndex(), window->SiblingIndex() - 1);
    EXPECT_LT(WinC::Instance()->GetNode()->SiblingIndex(), mask->ItemGO->SiblingIndex()) << "above what came before";

    for (int round = 0; round < 2; ++round) {  // close and open again: still exactly one mask
        Mgr().CloseWindow<WinMask1>();
        // The mask is released and hidden within the close call, without waiting for a frame.
        EXPECT_EQ(inUse(), 0);
        EXPECT_FALSE(mask->ItemGO->ActiveSelf());
        Mgr().OpenWindow<WinMask1>();
        EXPECT_EQ(inUse(), 1);
        EXPECT_EQ(Mgr().maskItemViewList.size(), 1u);
    }

    // Mask1 is still open and holds the only mask, so the pool grows from 1 to 2.
    Mgr().OpenWindow<WinMask2>();  // a second masked window needs a second mask
    EXPECT_EQ(Mgr().maskItemViewList.size(), 2u);
    EXPECT_EQ(WinMask2::Instance()->mask->ItemGO->Parent(), UIRootTwoD::Instance()->modalCanvas);
    // Both masks are free after these two calls. The search starts at the front, so Mask2 now gets
    // the mask that served Mask1, which must move from the normal layer to the modal one.
    Mgr().CloseWindow<WinMask1>();
    Mgr().CloseWindow<WinMask2>();
    Mgr().OpenWindow<WinMask2>();  // the first free mask of the pool moves to its layer
    EXPECT_EQ(WinMask2::Instance()->mask, Mgr().maskItemViewList.front().get());
    EXPECT_EQ(mask->ItemGO->Parent(), UIRootTwoD::Instance()->modalCanvas);
    // The pool still holds two masks, but only one is in use.
    EXPECT_EQ(inUse(), 1);
}

TEST_F(WindowMgrTest, ATapOnEmptySpaceClosesACloseOnEmptyWindowButATapOnItsContentDoesNot) {
    Mgr().OpenWindow<WinEmpty>();
    Node* emptyClose = WinEmpty::Instance()->emptyClose;
    ASSERT_NE(emptyClose, nullptr);
    EXPECT_EQ(emptyClose->Name(), "EmptyClose");
    EXPECT_EQ(emptyClose->SiblingIndex(), 0) << "drawn behind the content";
    Step();
    // The panel covers -150 to 150 both ways, so its image takes this tap and the close button
    // behind it gets nothing. At y 500 the tap misses the panel and reaches the button.
    TapAt({0, 0});  // on the 300 x 300 panel
    EXPECT_TRUE(WinEmpty::Instance()->hasOpen);
    TapAt({0, 500});
    EXPECT_FALSE(WinEmpty::Instance()->hasOpen);
    // Opening again must leave the button working. The second tap is near the bottom left corner,
    // at pixel {75, 1267}, to show that the button covers the whole screen.
    Mgr().OpenWindow<WinEmpty>();
    Step();
    TapAt({-300, -600});
    EXPECT_FALSE(WinEmpty::Instance()->hasOpen) << "the one close button keeps working";
}

TEST_F(WindowMgrTest, ASecondUiRootDestroysItself) {
    LogCapture log;
    UIRootTwoD* first = UIRootTwoD::Instance();
    // SetUp has already created the first root, so this one logs the text and gives way. The root
    // count is read after a frame and must be back at 1.
    UIRootTwoD::Create(scene_);
    EXPECT_TRUE(log.Has(LogLevel::Info, " UIRoot2D Already Awaked !!! "));
    Step();
    EXPECT_EQ(UIRootTwoD::Instance(), first);
    EXPECT_EQ(scene_.RootCount(), 1);
}

// The window's only button is the one for closing on empty space; the panel "Root" is a plain
// image and is not listed.
TEST_F(WindowMgrTest, ReportListsOpenWindowsWithTheScreenRectsOfTheirButtons) {
    Mgr().OpenWindow<WinEmpty>();
    Step();
    const nlohmann::json report = UiQuery::ReportOpenWindows();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0]["name"], "Empty");
    ASSERT_EQ(report[0]["buttons"].size(), 1u);
    EXPECT_EQ(report[0]["buttons"][0]["path"], "Win_Empty/EmptyClose");
    // The order is x, y, width, height. The values are floats worked out from the layout, so they
    // are compared with a tolerance of 0.01.
    const float expected[] = {0, 0, 750, 1334};  // the full screen, in pixels
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(report[0]["buttons"][0]["rect"][i].get<float>(), expected[i], 0.01f);
    // Paths start with the node name "Win_Empty", whereas the report's "name" field holds the bare
    // window name "Empty".
    EXPECT_EQ(UiQuery::Find("Win_Empty/Root"), WinEmpty::Instance()->GetNode()->Find("Root"));
}

}  // namespace
