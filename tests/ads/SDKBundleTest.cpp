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

// Checks how custom events turn into ids and records, and how the settings and publisher records
// are read from good, missing and damaged files. The event tests install a fresh in-memory log,
// call the static bundle and read the records back. The reading tests first point the global
// resource root at a folder, then start capturing log lines, and only then read, so that
// complaints are caught. The bundle owns the installed log; the reference is taken before the move
// empties the pointer, and is meant for use until another log is installed.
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
    // Plain gets no trailing colon, true is written as a word, and 2.5f and 0.25 keep just the
    // digits they need.
    const std::vector<Case> cases = {
        {"HoleUpgrade", {Arg{1}, Arg{2}}, "HoleUpgrade:1:2"},
        {"UnlockTentacle", {Arg{3}, Arg{8}}, "UnlockTentacle:3:8"},
        {"Plain", {}, "Plain"},
        {"Mixed", {Arg{-4}, Arg{true}, Arg{2.5f}, Arg{0.25}}, "Mixed:-4:true:2.5:0.25"},
    };
    // One log serves all the cases and its records pile up, so the checks look at the last record.
    Vexa::AnalyticsLog& log = InstallLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SDKBundle::EventId(c.name, c.args), c.id);
        SDKBundle::TrackCustomEvent(c.name, c.args);
        // Calling back() on an empty list is undefined, so a lost event has to stop the test here.
        ASSERT_FALSE(log.Records().empty());
        EXPECT_EQ(log.Records().back().event, c.id);
        EXPECT_EQ(log.Records().back().kind, "analytics");
        EXPECT_EQ(log.Records().back().args.size(), c.args.size());
    }
}

// Four arguments pass without a complaint and the fifth brings the error. The error does not hold
// the event back: Five arrives with all five arguments in its id.
TEST(SDKBundleTest, MoreThanFourArgumentsAreAnErrorAndStillSent) {
    Vexa::AnalyticsLog& log = InstallLog();
    engine::LogCapture capture;
    SDKBundle::TrackCustomEvent("Four", {Arg{1}, Arg{2}, Arg{3}, Arg{4}});
    EXPECT_EQ(capture.Count("events count"), 0);
    SDKBundle::TrackCustomEvent("Five", {Arg{1}, Arg{2}, Arg{3}, Arg{4}, Arg{5}});
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "Event Error: More than  4 events count, please use other methods!"));
    EXPECT_EQ(log.Count("analytics", "Five:1:2:3:4:5"), 1);
    EXPECT_EQ(log.Count("analytics", "Four:1:2:3:4"), 1);
}

TEST(SDKBundleTest, TheShippedSettingsAreRead) {
    engine::Resources::SetRoot(GAME_SOURCE_DATA_DIR);
    // Capturing starts before the read, so a single complaint about the shipped record fails the
    // test.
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
    // The wrong kinds record has two faults, a text where a flag belongs and a fillRate of 2. The
    // log is searched for the first; the comparison with the defaults covers the second.
    const std::vector<Case> cases = {
        {"missing", nullptr, "SDKBundle/Settings is missing"},
        {"not JSON", "{ enable", "is not a JSON object"},
        {"wrong kinds", R"({"enableOpenIntervalTime": "yes", "interstitialIntervalTime": 12, "localNetwork": {"fillRate": 2}})",
         "enableOpenIntervalTime is \"yes\""},
        {"negative seconds", R"({"interstitialIntervalTime": -5, "localNetwork": {}})", "interstitialIntervalTime = -5"},
    };
    // A default-constructed record is the yardstick, so changed defaults need no change here.
    const SDKBundle::Settings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        if (c.text) data.Write("SDKBundle/Settings.json", c.text);
        engine::Resources::SetRoot(data.Path());
        engine::LogCapture capture;
        const SDKBundle::Settings settings = SDKBundle::ReadSettings();
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_EQ(settings.enableOpenIntervalTime, defaults.enableOpenIntervalTime);
        EXPECT_EQ(settings.localNetwork.fillRate, defaults.localNetwork.fillRate);
        EXPECT_GE(settings.interstitialIntervalTime, 0);
    }
}

// The shipped publisher is none: every id empty, so the stand-ins run. A damaged file names what is
// wrong and keeps nothing that could load a script from a wrong address.
TEST(SDKBundleTest, ThePublisherFileIsReadAndCheckedFieldByField) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* logged;  // "": nothing
        bool placementAds;
        bool asksConsent;
    };
    // A missing publisher file is silent, unlike a missing settings record. A client id with its
    // script turns on both placement ads and consent, while a measurement id or a pixel id alone
    // only asks for consent. In the bad address row the script is dropped but the pixel id stays,
    // so consent is still asked.
    const std::vector<Case> cases = {
        {"shipped", "", "", false, false},
        {"missing", nullptr, "", false, false},
        {"not JSON", "[1", "SDKBundle/Publisher is not a JSON object", false, false},
        {"ads", R"({"adClientId": "client-1", "adScript": "https://ads.example/a.js"})", "", true, true},
        {"analytics only", R"({"measurementId": "M-1"})", "", false, true},
        {"wrong kinds", R"({"adClientId": 7, "testAds": "on"})", "SDKBundle/Publisher: adClientId is 7", false, false},
        {"bad address", R"({"pixelId": "p", "pixelScript": "javascript:void 0"})", "is not an http(s) address", false, true},
        {"long wait", R"({"consentWaitSeconds": 600})", "consentWaitSeconds = 600", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        if (c.text && *c.text) data.Write("SDKBundle/Publisher.json", c.text);
        // Empty text selects the shipped data, null leaves the temporary folder without a file,
        // and other text has just been written there.
        engine::Resources::SetRoot(c.text && !*c.text ? std::filesystem::path(GAME_SOURCE_DATA_DIR) : data.Path());
        engine::LogCapture capture;
        const SDKBundle::Publisher publisher = SDKBundle::ReadPublisher();
        if (*c.logged) {
            EXPECT_TRUE(capture.Contains(c.logged));
        } else {
            EXPECT_TRUE(capture.Lines().empty());
        }
        EXPECT_EQ(publisher.PlacementAds(), c.placementAds);
        EXPECT_EQ(publisher.AsksConsent(), c.asksConsent);
        EXPECT_TRUE(publisher.pixelScript.empty());
        // The 600 of the long wait row is logged and must come out as 30 seconds or less.
        EXPECT_LE(publisher.consentWaitSeconds, 30);
    }
}

}  // namespace
