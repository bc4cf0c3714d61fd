// Every window at the phone shapes players have: each shown button's hit area inside its window's card
// and the screen, a thumb's gap between two buttons, and every text readable on what is behind it.
// The tour opens each window in the state a player meets it in.
#include "tests/ui/windows/WindowsFixture.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiLayout.h"
#include "ui/windows/ADWindow.h"
#include "ui/windows/VexaMsgTipWindow.h"

using namespace windowtest;

namespace {

constexpr float kMinGap = 16;       // reference points between two buttons
constexpr float kMinContrast = 3;   // large bold text

struct Shape {
    int width, height;
};

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;  // pixels of rounding
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMax() <= outer.YMax() + kSlack;
}

float Gap(const engine::Rect& a, const engine::Rect& b) {
    const float dx = std::max({0.0f, a.x - b.XMax(), b.x - a.XMax()});
    const float dy = std::max({0.0f, a.y - b.YMax(), b.y - a.YMax()});
    return std::max(dx, dy);
}

float Luminance(engine::Color c) {
    const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color Over(engine::Color top, engine::Color under) {
    return engine::Color::Lerp(under, top, top.a);
}

// What a text is read against: the nearest plain, mostly opaque image at or above it (pictures and
// see-through panels let what is under them show); none when the world itself is behind it.
std::optional<engine::Color> Backdrop(const engine::Node& node) {
    for (const engine::Node* at = &node; at; at = at->Parent()) {
        const auto* image = at->GetComponent<engine::Image>();
        if (image && image->Enabled() && image->SpriteName().empty() && image->GetColor().a >= 0.5f)
            return image->GetColor();
    }
    return std::nullopt;
}

// Readable: its colour stands out from the backdrop, or its outline does (over the world, which can be
// any colour, only a solid outline will do).
bool Readable(const engine::Text& text, std::string& why) {
    const engine::Color fill = text.GetColor();
    const std::optional<engine::Color> back = Backdrop(*text.GetNode());
    if (back && Contrast(fill, *back) >= kMinContrast) return true;
    if (const auto& outline = text.Outline()) {
        if (back && Contrast(fill, Over(*outline, *back)) >= kMinContrast) return true;
        if (!back && outline->a >= 0.5f && Contrast(fill, Over(*outline, fill)) >= kMinContrast) return true;
    }
    why = back ? "contrast " + std::to_string(Contrast(fill, *back)) + " with its backdrop" : "no solid outline over the world";
    return false;
}

class WindowLayout : public WindowsTest, public ::testing::WithParamInterface<Shape> {
protected:
    WindowLayout() {
        engine::Screen::width = GetParam().width;
        engine::Screen::height = GetParam().height;
    }

    float PointsPerPixel() const { return 750.0f / static_cast<float>(GetParam().width); }

    // The rect a tap finds the button in: its own and every hit graphic below it that leads to it.
    static engine::Rect HitRect(const engine::Button& button) {
        engine::Rect hit = *UiQuery::ScreenRect(*button.GetNode());
        std::vector<const engine::Node*> open{button.GetNode()};
        while (!open.empty()) {
            const engine::Node* node = open.back();
            open.pop_back();
            for (const auto& component : node->Components()) {
                const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
                if (!graphic || !graphic->RaycastTarget() || engine::PointerInput::ButtonOf(graphic) != &button) continue;
                if (const auto rect = UiQuery::ScreenRect(*node)) hit = Union(hit, *rect);
            }
            for (int i = 0; i < node->ChildCount(); ++i)
                if (node->Child(i)->ActiveSelf()) open.push_back(node->Child(i));
        }
        return hit;
    }

    // `card`: the path of the node that frames the window's content (the screen for a full-screen one).
    void ExpectFits(const std::string& window, const std::string& card) {
        SCOPED_TRACE(window);
        engine::UiLayout::ResolveAll();
        const engine::Node* root = UiQuery::Find("Win_" + window);
        const engine::Node* frame = UiQuery::Find(card);
        ASSERT_TRUE(root && frame && frame->ActiveInHierarchy()) << card;
        const engine::Rect cardRect = *UiQuery::ScreenRect(*frame);
        const engine::Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};

        std::vector<engine::Button*> all;
        root->GetComponentsInChildren(all);
        std::vector<std::pair<std::string, engine::Rect>> buttons;
        for (const engine::Button* button : all) {
            const engine::Node* node = button->GetNode();
            if (!node->ActiveInHierarchy() || node->Name() == "EmptyClose") continue;  // the screen-wide close
            buttons.emplace_back(UiQuery::PathOf(*node), HitRect(*button));
        }
        EXPECT_FALSE(buttons.empty());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto& [path, rect] = buttons[i];
            EXPECT_TRUE(Inside(rect, cardRect)) << path << " sticks out of " << card;
            EXPECT_TRUE(Inside(rect, screen)) << path << " sticks out of the screen";
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_GE(Gap(rect, buttons[j].second) * PointsPerPixel(), kMinGap) << path << " and " << buttons[j].first;
        }

        std::vector<engine::Text*> texts;
        root->GetComponentsInChildren(texts);
        for (const engine::Text* text : texts) {
            if (!text->GetNode()->ActiveInHierarchy() || text->GetText().empty()) continue;
            std::string why;
            EXPECT_TRUE(Readable(*text, why)) << UiQuery::PathOf(*text->GetNode()) << ": " << why;
        }
    }

    void CloseByTap(const std::string& button, std::string_view window) {
        ASSERT_TRUE(game.Tap(button)) << button;
        ASSERT_TRUE(RunUntil([&] { return !IsOpen(window); }, 1)) << window;
        game.RunSeconds(0.4);
    }
    void Open(std::string_view window) {
        WindowMgr::Instance().OpenWindow(window);
        game.RunSeconds(0.5);
    }
};

TEST_P(WindowLayout, EveryWindowFitsItsCardAndTheScreen) {
    const std::string main = "Win_MainWindow/Root";
    BootToMain();
    ExpectFits("MainWindow", main);

    Buy(kAdd);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("NewTentacleWindow"); }, 3));
    game.RunSeconds(1.5);  // the close button pops in
    ExpectFits("NewTentacleWindow", "Win_NewTentacleWindow/Root/BG");
    CloseNewTentacleWindow();

    SetGold(2000);
    for (int i = 0; i < 3; ++i) Buy(kAdd);
    ExpectFits("MainWindow", main);  // the Merge card shows
    Buy(kMerge);
    CloseNewTentacleWindow();
    SetGold(3);
    game.Step();
    ASSERT_TRUE(Shown(kAddAD)) << "the free levels for an ad show above the cards";
    ExpectFits("MainWindow", main);

    SetGold(1e6);
    ASSERT_TRUE(game.Tap(kMapButton));
    game.RunSeconds(0.5);
    ExpectFits("MapWindow", "Win_MapWindow/Root/outline");
    CloseByTap("Win_MapWindow/Root/outline/btnClose", "MapWindow");

    ADWindow::Instance()->OpenADWindow(ADType::FreeCash);
    game.RunSeconds(0.5);
    ExpectFits("ADWindow", "Win_ADWindow/Root/BG");
    CloseByTap("Win_ADWindow/Root/BG/btnClose", "ADWindow");

    Open("ADFreeWindow");
    ExpectFits("ADFreeWindow", "Win_ADFreeWindow/Root/BG");
    CloseByTap("Win_ADFreeWindow/Root/BG/btnClose", "ADFreeWindow");

    Open("RateWindow");
    ExpectFits("RateWindow", "Win_RateWindow/Root/BG");
    CloseByTap("Win_RateWindow/Root/BG/btnNo", "RateWindow");

    VexaMsgTipWindow::Instance()->ShowTip("Please wait, AD not ready");
    game.RunSeconds(0.3);
    ExpectFits("VexaMsgTipWindow", "Win_VexaMsgTipWindow/Root");
}

INSTANTIATE_TEST_SUITE_P(Phones, WindowLayout,
                         ::testing::Values(Shape{375, 667}, Shape{390, 844}, Shape{430, 932}), ShapeName);

}  // namespace
