// Util: strict number parsing, the label setters and the control lookups of the windows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/tools/Util.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Node;
using engine::Text;

namespace {

// Drives the static helpers of Util with literal input and compares the returned value, the label
// text or the node found. Parsing and formatting also report trouble through the log, so those
// tests hold a LogCapture and check both that good input logs nothing and that bad input is named.
// The localisation hook outlives a single call, so the test that installs it removes it again.
TEST(TryDoubleParse, StrictWithAMessage) {
    LogCapture log;
    double value = -1;
    EXPECT_TRUE(Util::TryDoubleParse("1,234.5", value));
    EXPECT_EQ(value, 1234.5);
    EXPECT_TRUE(Util::TryDoubleParse(" 2.5E+3 ", value));
    EXPECT_EQ(value, 2500);
    EXPECT_TRUE(log.Lines().empty());
    for (const char* bad : {"", "abc", "1.2.3", "1,2"}) {
        // Reset to -1 so that the 0 expected below proves a failed parse overwrites the output.
        // "1,2" fails although "1,234.5" passes: a comma is not simply skipped.
        value = -1;
        EXPECT_FALSE(Util::TryDoubleParse(bad, value)) << bad;
        EXPECT_EQ(value, 0) << bad;
        EXPECT_TRUE(log.Contains(std::string(bad) + " Error:")) << bad;
    }
}

TEST(SetText, EveryForm) {
    Text label;
    Util::SetText(&label, 2.5f);
    EXPECT_EQ(label.GetText(), "2.5");
    // 0.1f widened to double is about 0.10000000149, so "0.1" requires the text to be made at
    // float precision.
    Util::SetText(&label, 0.1f);
    EXPECT_EQ(label.GetText(), "0.1");
    Util::SetText(&label, std::string("Collect"));
    EXPECT_EQ(label.GetText(), "Collect") << "without a localisation a key shows as written";
    Util::UseLocalisation([](const std::string& key) { return "<" + key + ">"; });
    Util::SetText(&label, std::string("Collect"));
    EXPECT_EQ(label.GetText(), "<Collect>");
    Util::UseLocalisation(nullptr);
    Util::SetText(&label, std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{3},
                                                      std::chrono::day{7}});
    EXPECT_EQ(label.GetText(), "2024-3-7");
    // Placeholders pick arguments by index, not by position: {1} is "3" and {0} is 10.
    Util::SetTextFormat(&label, "{1}/{0} x{2}", 10, std::string("3"), 1.5);
    EXPECT_EQ(label.GetText(), "3/10 x1.5");

    // No label: nothing happens.
    Util::SetText(nullptr, 1.0f);
    Util::SetText(nullptr, "key");
    Util::SetTextFormat(nullptr, "{0}", 1);
}

TEST(Format, PlaceholdersAndBraces) {
    LogCapture log;
    EXPECT_EQ(Util::Format("{0}+{0}={1}", 2, 4), "2+2=4");
    EXPECT_EQ(Util::Format("{{0}} {0}", "a"), "{0} a");
    EXPECT_EQ(Util::Format("no args"), "no args");
    EXPECT_TRUE(log.Lines().empty());
    // Placeholders that cannot be filled stay in the text as written, and the rest is still
    // formatted.
    EXPECT_EQ(Util::Format("{0} {1} {x}", "a"), "a {1} {x}");
    EXPECT_TRUE(log.Contains("no argument for {1}"));
}

TEST(Controls, ChildLookupAndMissingComponent) {
    Node root("Win");
    Node* button = root.CreateChild("Root")->CreateChild("btnClose");
    Text* caption = button->AddComponent<Text>();
    EXPECT_EQ(Util::GetChildControl<Text>(&root, "Root/btnClose"), caption);
    EXPECT_EQ(Util::GetChildControl<Text>(&root, "Root"), nullptr) << "node without the component";
    EXPECT_EQ(Util::GetChildControl<Text>(&root, "Root/none"), nullptr);
    EXPECT_EQ(Util::GetChildControl<Text>(nullptr, "Root"), nullptr);

    EXPECT_EQ(Util::AddMissingComponent<Text>(button), caption);
    Node* bare = root.CreateChild("bare");
    Text* added = Util::AddMissingComponent<Text>(bare);
    ASSERT_NE(added, nullptr);
    // The second call must find the component the first one added, not stack another on the node.
    EXPECT_EQ(Util::AddMissingComponent<Text>(bare), added);
}

}  // namespace
