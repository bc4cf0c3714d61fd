// Gold and diamonds: write-through, the GoldChange/DiamondChange announcements, rounding, and what a
// damaged "Gold" turns into.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/CurrencyMgr.h"
#include "tests/model/BusRecorder.h"

namespace {

// Checks the balances of CurrencyMgr from three sides: the value in memory, the text under its
// save key and the messages on the bus. SetUp switches to a fresh in-memory store and then starts
// the recorder, so each message a test causes is counted. Tests either change a balance and read
// the stored text, or plant a stored value and call Init to load it.
class CurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Store::Use(nullptr);
        bus.Listen<SendType::GoldChange, SendType::DiamondChange>();
    }
    void TearDown() override { bus.Unlisten(); }

    // A singleton that SetUp does not reset. A test sets its starting point with Init or SetGold,
    // or relies on an untouched balance of 0, as the diamond test does.
    CurrencyMgr& currency = CurrencyMgr::Instance();
    BusRecorder bus;
};

TEST_F(CurrencyTest, EveryGoldChangeIsStoredAndAnnouncedEvenWhenUnchangedOrNegative) {
    currency.Init();
    currency.SetGold(250);
    currency.SetGold(250);
    currency.AddCash(-400);

    EXPECT_EQ(currency.Gold(), -150);
    EXPECT_EQ(LocalSave::GetString(SaveKeys::GOLD), "-150");
    // Three calls, three messages: the repeated 250 counts too, while Init, which ran with the
    // recorder already listening, sent none.
    ASSERT_EQ(bus.Count(SendType::GoldChange), 3);
    EXPECT_EQ(std::get<double>(bus.Entries()[2].args.at(0)), -150);
}

TEST_F(CurrencyTest, LargeBalancesRoundTripToFifteenDigits) {
    const struct {
        double value;
        const char* stored;
        double readBack;
    } cases[] = {
        {1e15, "1E+15", 1e15},
        {123456789012345678.0, "1.23456789012346E+17", 1.23456789012346e17},
        {0.5, "0.5", 0.5},
    };
    for (const auto& c : cases) {
        currency.SetGold(c.value);
        EXPECT_EQ(LocalSave::GetString(SaveKeys::GOLD), c.stored) << c.value;
        // Reloads from the stored text, so the check below sees what a restart would:
        // 123456789012345678 comes back as 123456789012346000.
        currency.Init();
        EXPECT_EQ(currency.Gold(), c.readBack) << c.value;
    }
}

TEST_F(CurrencyTest, DiamondsRoundHalvesToEvenAndAreStoredAsWholeNumbers) {
    const struct {
        double add;
        double balance;
        const char* stored;
    } cases[] = {{0.5, 0, "0"}, {1.5, 2, "2"}, {0.5, 2, "2"}, {1.5, 4, "4"}, {-6.5, -2, "-2"}, {1.6, 0, "0"}};
    // The cases build on each other, since rounding applies to the new balance and not to the
    // amount added: 0 + 0.5 gives 0, 0 + 1.5 gives 2, 2.5 gives 2, 3.5 gives 4, 4 - 6.5 = -2.5
    // gives -2, and -2 + 1.6 = -0.4 is stored as "0", without a minus sign.
    for (const auto& c : cases) {
        currency.AddDiamond(c.add);
        EXPECT_EQ(currency.Diamond(), c.balance) << c.add;
        EXPECT_EQ(LocalSave::GetString(SaveKeys::DIAMOND), c.stored) << c.add;
    }
    EXPECT_EQ(bus.Count(SendType::DiamondChange), 6);
    // Unlike GoldChange, this message carries no balance; a handler has to ask for it.
    EXPECT_TRUE(bus.Entries().back().args.empty());
}

TEST_F(CurrencyTest, FreshInstallStartsAtZeroWithoutComplaint) {
    const engine::LogCapture log;
    currency.Init();
    EXPECT_EQ(currency.Gold(), 0);
    EXPECT_EQ(currency.Diamond(), 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(LocalSave::HasKey(CurrencyMgr::GOLD_BACKUP));
}

// A bad balance is kept aside verbatim, the game starts from 0, and no NaN reaches a comparison.
TEST_F(CurrencyTest, StoredGoldThatIsNoFiniteNumberIsBackedUpAndReplacedByZero) {
    for (const char* text : {"lots", "NaN", "Infinity", "-Infinity", "1e999", "", "12abc"}) {
        LocalSave::SetString(SaveKeys::GOLD, text);
        // Created anew for each text, so the count of 1 below covers this Init alone.
        const engine::LogCapture log;
        currency.Init();
        EXPECT_EQ(currency.Gold(), 0) << text;
        // "?" is none of the texts tried, so a missing backup cannot pass for a copied one.
        EXPECT_EQ(LocalSave::GetString(CurrencyMgr::GOLD_BACKUP, "?"), text);
        EXPECT_EQ(LocalSave::GetString(SaveKeys::GOLD), "0") << text;
        EXPECT_EQ(log.Count("is not a finite number"), 1) << text;
    }
}

TEST_F(CurrencyTest, GoldStoredAsANumberInsteadOfTextKeepsItsValue) {
    LocalSave::SetInt(SaveKeys::GOLD, 4200);
    currency.Init();
    EXPECT_EQ(currency.Gold(), 4200);
}

TEST_F(CurrencyTest, NonFiniteGoldIsRefusedAndTheBalanceKept) {
    currency.SetGold(80);
    // Drops the message of the valid SetGold(80), so the count of 0 below speaks for the refused
    // calls only.
    bus.Clear();
    const engine::LogCapture log;
    currency.SetGold(std::numeric_limits<double>::quiet_NaN());
    // The sum is checked, not just a directly set value: 80 + infinity is infinite and is refused
    // as well.
    currency.AddCash(std::numeric_limits<double>::infinity());

    EXPECT_EQ(currency.Gold(), 80);
    EXPECT_EQ(LocalSave::GetString(SaveKeys::GOLD), "80");
    EXPECT_EQ(bus.Count(SendType::GoldChange), 0);
    EXPECT_EQ(log.Count("Gold cannot become"), 2);
}

}  // namespace
