// The hole: its size and reach by Expand level, the gold it credits and the earn text it shows.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/look/Camera.h"
#include "engine/ui/UiSpace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Text.h"
#include "model/ADTimeMgr.h"
#include "model/CurrencyMgr.h"
#include "scene/FxEarnProxy.h"
#include "scene/HoleCreate.h"
#include "tests/scene/SceneFixture.h"

TEST_F(SceneTest, TheHoleGrowsAndReachesFurtherWithEachExpandLevel) {
    struct Case {
        int level;
        float scale, reach;
    };
    HoleView& hole = *View().holeView;
    // The scale is 0.8 * 1.15^level and the reach is 18 + 0.5 * level: level 10 gives 3.2364 and
    // 23. Level 1 comes last so that shrinking is covered as well as growing.
    for (const Case c : {Case{0, 0.8f, 18}, Case{10, 3.2364f, 23}, Case{1, 0.92f, 18.5f}}) {
        hole.FreshScale(c.level);
        RunSeconds(1);  // after the pop
        EXPECT_NEAR(hole.blackHole->LocalScale().x, c.scale, 1e-3f) << c.level;
        EXPECT_NEAR(hole.blackHole->LocalScale().z, c.scale, 1e-3f);
        // The black hole widens in x and z only, whereas the hole node checked next also scales in
        // y.
        EXPECT_FLOAT_EQ(hole.blackHole->LocalScale().y, 1);
        EXPECT_NEAR(hole.hole->LocalScale().y, c.scale, 1e-3f);
        EXPECT_FLOAT_EQ(hole.col->Size().z, c.reach);
        // The ground collider has the hole cut out of it.
        EXPECT_EQ(hole.ground2DColider->PathCount(), 2);
        // Stops here on a null mesh, because the comparison below would also hold for two null
        // pointers.
        ASSERT_NE(hole.generateMesh, nullptr);
        EXPECT_EQ(hole.generateMeshColider->SharedMesh(), hole.generateMesh.get());
    }
}

TEST_F(SceneTest, ACatchCreditsTwiceItsGainAndTwiceMoreWithDoubleIncome) {
    struct Case {
        bool doubleIncome;
        double credited;
        const char* text;
    };
    // A gain of 100 is credited as 200, and as 400 with double income. The text keeps +200 in both
    // cases and shows the second doubling only as the x2 suffix.
    const Case cases[] = {{false, 200, "+200"}, {true, 400, "+200<color=#00FF0C><size=40>x2</size></color>"}};
    for (const Case& c : cases) {
        ADTimeMgr::Instance().DoubleIncome = c.doubleIncome;
        // Read anew for each case, since the gold of the first case stays in the balance.
        const double before = CurrencyMgr::Instance().Gold();
        Send::SendMsg(SendType::ShowEarn, {Arg{100.0}});
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - before, c.credited);
        ASSERT_FALSE(View().holeView->earnProxyList.empty());
        // The newest text is at the back; the one from the previous case may still be in the list,
        // as no frame has run since.
        FxEarnProxy* text = View().holeView->earnProxyList.back();
        EXPECT_EQ(text->State, ItemState::InUse);
        EXPECT_EQ(text->txtEarn->GetText(), c.text);
    }
    EXPECT_EQ(FxEarnProxy::EarnText(1200, 2, 40), "+1.2K<color=#00FF0C><size=40>x2</size></color>");
    RunSeconds(2.1);
    EXPECT_TRUE(View().holeView->earnProxyList.empty());
}

// Catches that land together: each text keeps to the hole's spread, the next of the same moment on the
// other side and lifted a row clear of the others; once they have faded, the next starts low again.
TEST_F(SceneTest, EarnTextsOfOneMomentStandApartWithinTheHolesSpread) {
    HoleView& hole = *View().holeView;
    const engine::Vec3 anchor = hole.coinCount->Position();
    for (int round = 0; round < 20; ++round) {
        std::vector<const FxEarnProxy*> moment;
        for (int i = 0; i < 3; ++i) {
            Send::SendMsg(SendType::ShowEarn, {Arg{100.0}});
            const FxEarnProxy* text = hole.earnProxyList.back();
            const float x = text->GetNode()->Position().x - anchor.x;
            EXPECT_LE(std::abs(x), 0.3f + 1e-5f);
            EXPECT_FLOAT_EQ(text->GetNode()->Find(FxEarnProxy::kRowChild)->LocalPosition().y, text->Lift());
            for (const FxEarnProxy* other : moment)
                EXPECT_GE(std::abs(text->Height() - other->Height()), 0.98f * text->RowHeight()) << "a row apart";
            if (!moment.empty()) {
                const float before = moment.back()->GetNode()->Position().x - anchor.x;
                EXPECT_LT(x * before, 0) << "the other side of the hole";
                EXPECT_GE(std::abs(x), 0.12f - 1e-5f) << "clear of the middle";
            }
            moment.push_back(text);
        }
        EXPECT_FLOAT_EQ(moment.front()->Lift(), 0) << "the first of a moment starts low";
        RunSeconds(1.3);  // all faded
        Send::SendMsg(SendType::ShowEarn, {Arg{100.0}});
        EXPECT_FLOAT_EQ(hole.earnProxyList.back()->Lift(), 0) << "room again at the start";
        RunSeconds(1.3);
    }
}

// More catches in one moment than there are rows: each takes a free row while there is one, and the
// one that finds none starts from row 0, where its jump soonest carries it off, not from the top.
TEST_F(SceneTest, AnEarnTextWithNoRowFreeStartsFromRowZero) {
    HoleView& hole = *View().holeView;
    std::vector<float> lifts;
    for (int i = 0; i < FxEarnProxy::kMaxRows + 2; ++i) {
        Send::SendMsg(SendType::ShowEarn, {Arg{100.0}});
        lifts.push_back(hole.earnProxyList.back()->Lift());
    }
    EXPECT_EQ(lifts[0], 0);
    for (int i = 1; i <= FxEarnProxy::kMaxRows; ++i)
        EXPECT_GT(lifts[static_cast<size_t>(i)], lifts[static_cast<size_t>(i) - 1]) << "row " << i << " is above the last";
    EXPECT_EQ(lifts.back(), 0) << "no row was free";
}

// A row is a label high as the player sees it: kRowPoints of the screen's reference height, whatever
// the camera's distance (here the camera looks straight at the text from 10 and then 20 units).
TEST_F(SceneTest, AnEarnRowLooksOneLabelHighOnScreen) {
    Send::SendMsg(SendType::ShowEarn, {Arg{100.0}});
    const FxEarnProxy& text = *View().holeView->earnProxyList.back();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
    const engine::Vec3 at = text.GetNode()->Position();
    for (const float distance : {10.0f, 20.0f}) {
        camera->GetNode()->SetPosition(at - engine::Vec3{0, 0, distance});
        camera->GetNode()->SetRotation(engine::Quat::Identity());
        const auto bottom = camera->WorldToViewportPoint(at, aspect);
        const auto top = camera->WorldToViewportPoint(at + engine::Vec3{0, text.RowHeight(), 0}, aspect);
        ASSERT_TRUE(bottom && top);
        ASSERT_NEAR(bottom->y, 0.5f, 1e-3f) << "the camera looks at the text";
        EXPECT_NEAR((top->y - bottom->y) * engine::UiSpace::ReferenceHeight(), FxEarnProxy::kRowPoints, 0.5f)
            << distance;
    }
}

// At the busiest, catches come faster than rows free up: a text that finds no row adds its gain to the
// one it would run into, so no text shown covers another and every gain is still shown in some sum.
TEST_F(SceneTest, EarnTextsThatFindNoRowJoinTheOneTheyWouldRunInto) {
    HoleView& hole = *View().holeView;
    const auto shown = [](const FxEarnProxy& text) {
        const std::string& label = text.txtEarn->GetText();
        return label.empty() ? 0 : std::stoi(label.substr(1));
    };
    int sent = 0;
    for (int frame = 0; frame < 90; ++frame) {  // within one text's life: none has gone back yet
        for (int i = 0; i < 2; ++i) {
            Send::SendMsg(SendType::ShowEarn, {Arg{1.0}});
            sent += 2;  // the fixture's income multiplier
        }
        Step();
        std::vector<const FxEarnProxy*> showing;
        for (const FxEarnProxy* text : hole.earnProxyList)
            if (text->Showing()) showing.push_back(text);
        for (std::size_t a = 0; a < showing.size(); ++a)
            for (std::size_t b = a + 1; b < showing.size(); ++b)
                ASSERT_GE(std::abs(showing[a]->Height() - showing[b]->Height()),
                          0.95f * std::min(showing[a]->RowHeight(), showing[b]->RowHeight()))
                    << "frame " << frame;
    }
    int total = 0;
    for (const FxEarnProxy* text : hole.earnProxyList) total += shown(*text);
    EXPECT_EQ(total, sent);
    EXPECT_LT(std::count_if(hole.earnProxyList.begin(), hole.earnProxyList.end(),
                            [&](const FxEarnProxy* text) { return shown(*text) > 0; }),
              static_cast<long>(hole.earnProxyList.size()))
        << "some gains were joined";
}

TEST_F(SceneTest, TheCatchEffectIsNeverSmallerThanOne) {
    struct Case {
        int level;
        float scale;
    };
    // The effect takes the hole's scale but at least 1: levels 0 and 1 would give 0.8 and 0.92 and
    // are raised to 1, while level 5 gives about 1.61.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{5, 0.8f * std::pow(1.15f, 5.0f)}}) {
        View().holeView->FreshScale(c.level);
        engine::Node* where = session_->Scene().CreateNode("Where");
        where->SetPosition({1, 3, 2});
        Send::SendMsg(SendType::GetFX, {EnumArg(FXType::HurtFX), Arg{where}});
        // A new effect is added as the last child of FX, so this picks the one just requested and
        // not one from an earlier case.
        engine::Node* fx = View().holeView->FX->Child(View().holeView->FX->ChildCount() - 1);
        EXPECT_NEAR(fx->LocalScale().x, c.scale, 1e-4f) << c.level;
        // The effect takes x and z from the node but lies on the ground, so the height of 3 is
        // dropped.
        EXPECT_EQ(fx->Position(), (engine::Vec3{1, 0, 2}));
    }
}

TEST_F(SceneTest, AMovingHoleCutsTheGroundAgainWhereverItGoes) {
    engine::Node* root = session_->Scene().CreateNode("Mover");
    engine::Node* holeNode = root->CreateChild("HolePolygon");
    holeNode->AddComponent<engine::PolygonCollider2D>()->SetPath(
        0, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    engine::Node* ground = root->CreateChild("Ground");
    ground->AddComponent<engine::PolygonCollider2D>()->SetPath(0, {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
    auto* collider = root->CreateChild("Mesh")->AddComponent<engine::MeshCollider>();
    auto detached = std::make_unique<engine::Node>("Hole");  // fields read before it is created, as from a template
    auto* create = detached->AddComponent<HoleCreate>();
    // The values are node paths, so they must match the names of the root and the children created
    // above.
    create->ReadFields({{"hole", "Mover/HolePolygon"}, {"ground", "Mover/Ground"}, {"meshCollider", "Mover/Mesh"}});
    engine::Node* mover = root->AddChild(std::move(detached));
    Step();
    ASSERT_NE(create->generateMesh, nullptr);
    EXPECT_EQ(collider->SharedMesh(), create->generateMesh.get());
    const auto* groundPolygon = ground->GetComponent<engine::PolygonCollider2D>();
    // Path 0 is the ground's outline and path 1 is the hole cut out of it.
    ASSERT_EQ(groundPolygon->PathCount(), 2);
    mover->SetPosition({3, 0, 4});
    Step();
    // The hole polygon follows in the ground's plane: x stays x, the road's z becomes y.
    EXPECT_EQ(holeNode->Position(), (engine::Vec3{3, 4, 0}));
    // The hole's first corner (-0.5, -0.5) moved by (3, 4) gives (2.5, 3.5). The path count alone
    // would not show that the cut had moved.
    const engine::Vec2 corner = groundPolygon->GetPath(1).front();
    EXPECT_FLOAT_EQ(corner.x, 2.5f);
    EXPECT_FLOAT_EQ(corner.y, 3.5f);
    // Checked again after the move, because the collider has to hold the mesh of the latest cut.
    EXPECT_EQ(collider->SharedMesh(), create->generateMesh.get());
}
