// The bundle's custom events and its settings record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/SDKBundle.h"
#include "ads/vexa/AnalyticsLog.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

// The reference is taken before the move because the pointer is empty afterwards, while the log
// object itself stays where it is. Each test that counts records installs its own log, so nothing
// sent by an earlier test is in it.
Vexa::AnalyticsLog& InstallLog() {
    auto log = std::make_unique<Vexa::AnalyticsLog>();
    Vexa::AnalyticsLog& kept = *log;
    SDKBundle::UseAnalytics(std::move(log));
    return kept;
}

TEST(SDKBundleTest, CustomEventIdsJoinTheNameAndArgumentsWithColons) {
    struct Case {
        std::string name;
        Args args;
        std::string id;
    };
    // An event without arguments has no trailing colon, a bool is spelled out, and a float or
    // double is written without padding zeros: the fourth case must give exactly
    // Mixed:-4:true:2.5:0.25.
    const std::vector<Case> cases = {
        {"HoleUpgrade", {Arg{1}, Arg{2}}, "HoleUpgrade:1:2"},
        {"UnlockTentacle", {Arg{3}, Arg{8}}, "UnlockTentacle:3:8"},
        {"Plain", {}, "Plain"},
        {"Mixed", {Arg{-4}, Arg{true}, Arg{2.5f}, Arg{0.25}}, "Mixed:-4:true:2.5:0.25"},
    };
    Vexa::AnalyticsLog& log = InstallLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SDKBundle::EventId(c.name, c.args), c.id);
        SDKBundle::TrackCustomEvent(c.name, c.args);
        // One log serves all the cases, so the newest record is the one just sent. The assertion
        // stops the test first when there is none, since back() of an empty list is undefined.
        ASSERT_FALSE(log.Records().empty());
        EXPECT_EQ(log.Records().back().event, c.id);
        EXPECT_EQ(log.Records().back().kind, "analytics");
        EXPECT_EQ(log.Records().back().args.size(), c.args.size());
    }
}

// Four arguments are the most that pass without an error. A fifth is reported, yet the event still
// goes out with all five in its id.
TEST(SDKBundleTest, MoreThanFourArgumentsAreAnErrorAndStillSent) {
    Vexa::AnalyticsLog& log = InstallLog();
    engine::LogCapture capture;
    SDKBundle::TrackCustomEvent("Four", {Arg{1}, Arg{2}, Arg{3}, Arg{4}});
    // Counted before the second event, whose error contains these very words.
    EXPECT_EQ(capture.Count("events count"), 0);
    SDKBundle::TrackCustomEvent("Five", {Arg{1}, Arg{2}, Arg{3}, Arg{4}, Arg{5}});
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "Event Error: More than  4 events count, please use other methods!"));
    EXPECT_EQ(log.Count("analytics", "Five:1:2:3:4:5"), 1);
    EXPECT_EQ(log.Count("analytics", "Four:1:2:3:4"), 1);
}

TEST(SDKBundleTest, TheShippedSettingsAreRead) {
    engine::Resources::SetRoot(GAME_SOURCE_DATA_DIR);
    // Opened before the read so that a complaint about the shipped file is caught.
    engine::LogCapture capture;
    const SDKBundle::Settings settings = SDKBundle::ReadSettings();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(settings.enableOpenIntervalTime);
    EXPECT_GT(settings.interstitialIntervalTime, 0);
    EXPECT_FALSE(settings.rewardedAdUnitId.empty());
    EXPECT_EQ(settings.localNetwork.fillRate, 1);
}

// Whatever is wrong in the record is logged and replaced by its default; the rest is read.
TEST(SDKBundleTest, ADamagedSettingsRecordFallsBackFieldByField) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* logged;
    };
    // The third case also holds a fill rate of 2, which must come out as the default although only
    // the other field's message is looked for.
    const std::vector<Case> cases = {
        {"missing", nullptr, "SDKBundle/Settings is missing"},
        {"not JSON", "{ enable", "is not a JSON object"},
        {"wrong kinds", R"({"enableOpenIntervalTime": "yes", "interstitialIntervalTime": 12, "localNetwork": {"fillRate": 2}})",
         "enableOpenIntervalTime is \"yes\""},
        {"negative seconds", R"({"interstitialIntervalTime": -5, "localNetwork": {}})", "interstitialIntervalTime = -5"},
    };
    const SDKBundle::Settings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        // Without text the folder stays empty, which makes the missing-file case.
        if (c.text) data.Write("SDKBundle/Settings.json", c.text);
        engine::Resources::SetRoot(data.Path());
        engine::LogCapture capture;
        const SDKBundle::Settings settings = SDKBundle::ReadSettings();
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_EQ(settings.enableOpenIntervalTime, defaults.enableOpenIntervalTime);
        EXPECT_EQ(settings.localNetwork.fillRate, defaults.localNetwork.fillRate);
        // Only the sign is checked: the third case supplies a valid 12, which need not equal the
        // default.
        EXPECT_GE(settings.interstitialIntervalTime, 0);
    }
}

}  // namespace
