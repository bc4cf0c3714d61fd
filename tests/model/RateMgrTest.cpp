// The rating prompt: asked for by the tenth Add purchase, opened in world 1 only, and the native
// rating call behind the window's "yes".
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "framework/save/LocalSave.h"
#include "tests/model/BusRecorder.h"
#include "tests/model/UpgradeWorldFixture.h"

namespace {

struct CountingOpener : RateWindowOpener {
    std::vector<int> atPurchase;
    int purchase = 0;
    void OpenRateWindow() override { atPurchase.push_back(purchase); }
};

struct RecordingPrompt : engine::RatingPrompt {
    std::vector<std::pair<std::string, std::string>>* calls;
    explicit RecordingPrompt(std::vector<std::pair<std::string, std::string>>* out) : calls(out) {}
    void Show(std::string_view nativeClass, std::string_view operation) override {
        calls->emplace_back(nativeClass, operation);
    }
};

class RateMgrTest : public UpgradeWorldFixture {
protected:
    void TearDown() override {
        RateMgr::Instance().SetWindowOpener(nullptr);
        engine::Services::UseRating(nullptr);
        UpgradeWorldFixture::TearDown();
    }

    // Starts the model and buys twelve Add upgrades; the purchases at which the window opened, and how
    // often ShowRate was sent.
    std::pair<std::vector<int>, int> BuyTwelveAdds() {
        StartModel();
        CountingOpener opener;
        RateMgr::Instance().SetWindowOpener(&opener);
        BusRecorder bus;
        bus.Listen<SendType::ShowRate>();
        for (opener.purchase = 1; opener.purchase <= 12; ++opener.purchase)
            Item(UpgradeType::Add).OnUpgrade(true);
        RateMgr::Instance().SetWindowOpener(nullptr);
        return {opener.atPurchase, bus.Count(SendType::ShowRate)};
    }
};

// The message goes out in every world; the world decides whether the window opens. Worlds are run in
// separate tests because the managers start once per process.
TEST_F(RateMgrTest, OnlyTheTenthAddPurchaseInWorldOneOpensTheWindow) {
    const auto [atPurchase, showRateCount] = BuyTwelveAdds();
    EXPECT_EQ(atPurchase, std::vector<int>{10});
    EXPECT_EQ(showRateCount, 1);
}

TEST_F(RateMgrTest, TheWindowIsNotOpenedInAnotherWorld) {
    LocalSave::SetInt("CurrentWorldID", 2);
    const auto [atPurchase, showRateCount] = BuyTwelveAdds();
    EXPECT_TRUE(atPurchase.empty());
    EXPECT_EQ(showRateCount, 1);
}

TEST_F(RateMgrTest, ShowRateCallsTheNativeOperationByItsNames) {
    std::vector<std::pair<std::string, std::string>> calls;
    engine::Services::UseRating(std::make_unique<RecordingPrompt>(&calls));
    RateMgr::Instance().ShowRate();
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{{"com.aar.rate.RateUtils", "ShowRate"}}));
}

TEST_F(RateMgrTest, OnTheDesktopThePromptOnlyLogsThatItWasAsked) {
    engine::LogCapture log;
    RateMgr::Instance().ShowRate();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("com.aar.rate.RateUtils.ShowRate"));
}

TEST_F(RateMgrTest, WithoutAWindowLayerTheRequestIsLoggedAndDropped) {
    StartModel();
    engine::LogCapture log;
    RateMgr::Instance().OnShowRate(NoArgs());
    EXPECT_TRUE(log.Contains("RateWindow"));
}

}  // namespace
