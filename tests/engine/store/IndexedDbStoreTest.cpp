// The browser's database save behind its seam: what each commit sends, when, and what a failed,
// refused or held-back commit keeps; the move of an older localStorage save; damaged values set aside.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/store/IndexedDbStore.h"
#include "engine/store/Store.h"
#include "tests/engine/store/FakeStorageArea.h"

using namespace engine;

namespace {

// What one Send() carried. Maps and sets make repeated keys collapse, the last text winning, and
// let a test compare a whole transaction with == whatever order the store sent its keys in.
struct Transaction {
    std::uint64_t id = 0;
    std::map<std::string, std::string> puts, asides;
    std::set<std::string> removes;
};

// The database in memory: each Send() is one transaction, held until the test settles it; a committed
// one is applied to `values`/`asides` whole.
struct FakeDatabase {
    std::map<std::string, std::string> values, asides;
    std::vector<Transaction> sent;
    // Filled by Put, Remove and SetAside; Send() takes it whole and leaves it empty for the next
    // commit.
    Transaction building;
    bool mayWrite = true;
    const char* refuseStart = nullptr;  // Send() fails at once with this reason
    IndexedDbStore* store = nullptr;
    // Also the index of the oldest transaction still in flight: everything in `sent` before it has
    // been settled.
    int settled = 0;

    // Ends the oldest transaction not yet settled.
    void Settle(bool committed) {
        // With nothing in flight, at() throws, so a test that settles too often fails here. The
        // count moves on before the store is told, so InFlight() no longer includes this
        // transaction during the store's Settle().
        const Transaction& t = sent.at(settled++);
        // A failed transaction changes nothing here, not even in part, as a real one would roll
        // back. A committed one is applied before the store hears of it.
        if (committed) {
            for (const auto& [key, text] : t.puts) values[key] = text;
            for (const auto& key : t.removes) values.erase(key);
            for (const auto& [name, text] : t.asides) asides[name] = text;
        }
        store->Settle(t.id, committed, "QuotaExceededError");
    }
    bool InFlight() const { return settled < static_cast<int>(sent.size()); }
};

// The store owns this object, but all state lives in the FakeDatabase it refers to, so a test can
// inspect what was sent and settle it from outside.
class FakeSaveDatabase final : public SaveDatabase {
public:
    explicit FakeSaveDatabase(FakeDatabase& db) : db_(db) {}
    void Put(std::string_view key, std::string_view text) override { db_.building.puts[std::string(key)] = text; }
    void Remove(std::string_view key) override { db_.building.removes.emplace(key); }
    void SetAside(std::string_view name, std::string_view text) override {
        db_.building.asides[std::string(name)] = text;
    }
    bool Send(std::uint64_t id, std::string& problem) override {
        // Emptied even when the start is refused below: the keys of a refused commit are gone from
        // here, and a retry carries them only if the store puts them again.
        Transaction t = std::exchange(db_.building, {});
        if (db_.refuseStart) {
            problem = db_.refuseStart;
            // A refused transaction never enters `sent`, so there is nothing to settle for it; the
            // returned false is the store's only answer.
            return false;
        }
        t.id = id;
        db_.sent.push_back(std::move(t));
        return true;
    }
    bool MayWrite() const override { return db_.mayWrite; }

private:
    FakeDatabase& db_;
};

// One browser tab: database, localStorage and clock, with the store on top. `store` is declared
// last and so destroyed first, while what it refers to still lives. The clock captures `this`, so
// a Page must stay where it is once opened.
struct Page {
    FakeDatabase db;
    std::shared_ptr<FakeStorage> local = std::make_shared<FakeStorage>();
    double seconds = 100;
    std::unique_ptr<IndexedDbStore> store;

    // Opens the store on what the database holds now, as the page hands it over at start.
    IndexedDbStore& Open(std::vector<IndexedDbStore::Record> records = {}) {
        // No records given means a reload: the store starts from what was committed. Tests of
        // damaged values pass their own records, and `db.values` then plays no part.
        if (records.empty())
            for (const auto& [key, text] : db.values) records.push_back({key, text});
        store = std::make_unique<IndexedDbStore>(std::move(records), std::make_unique<FakeSaveDatabase>(db),
                                                 std::make_unique<FakeStorageArea>(local), [this] { return seconds; });
        // Settle() must reach the new store. The list of sent transactions starts over too, so
        // each test counts from its latest Open(), and a reference from an earlier Open() is dead.
        db.store = store.get();
        db.sent.clear();
        db.settled = 0;
        return *store;
    }
};

std::string Item(std::string_view key) { return std::string(LocalStorageStore::kPrefix) + std::string(key); }

}  // namespace

TEST(IndexedDbStore, ACommitSendsOnlyTheChangedKeysAsOneTransactionAtMostOnceASecond) {
    Page page;
    page.db.values = {{"Level", "i:3"}, {"Name", "s:hole"}, {"Speed", "f:0.5"}};
    IndexedDbStore& store = page.Open();
    EXPECT_EQ(store.GetInt("Level", 0), 3);
    // An empty commit does not use up the second: the clock still stands at 100 when the real
    // commit below is sent.
    store.Commit();
    EXPECT_TRUE(page.db.sent.empty()) << "nothing changed, nothing sent";

    store.SetInt("Level", 4);
    store.SetInt("Level", 5);
    store.DeleteKey("Name");
    store.SetString("Gold", "12.5");
    store.Commit();
    ASSERT_EQ(page.db.sent.size(), 1u);
    // Two sets of Level leave one put with the last value. The stored text carries its type in
    // front: i: for an int, s: for a string, f: for a float.
    EXPECT_EQ(page.db.sent[0].puts, (std::map<std::string, std::string>{{"Gold", "s:12.5"}, {"Level", "i:5"}}));
    EXPECT_EQ(page.db.sent[0].removes, (std::set<std::string>{"Name"}));
    page.db.Settle(true);

    // Every frame commits; within the second only what the page asks for at once is sent.
    store.SetString("Gold", "13");
    page.seconds += 0.5;
    store.Commit();
    EXPECT_EQ(page.db.sent.size(), 1u) << "half a second after the last";
    // The last send was at 100, the commit at 100.5 was held back, and this one at 101 is exactly
    // one second later, which is enough.
    page.seconds += 0.5;
    store.Commit();
    ASSERT_EQ(page.db.sent.size(), 2u);
    EXPECT_EQ(page.db.sent[1].puts, (std::map<std::string, std::string>{{"Gold", "s:13"}}));
    page.db.Settle(true);
    store.SetInt("Level", 6);  // a purchase
    // The clock still stands at 101, the time of the last send, so a plain Commit() would have
    // been held back.
    store.CommitNow();
    ASSERT_EQ(page.db.sent.size(), 3u);
    page.db.Settle(true);
    EXPECT_TRUE(store.Durable());
    EXPECT_EQ(page.db.values, (std::map<std::string, std::string>{{"Gold", "s:13"}, {"Level", "i:6"}, {"Speed", "f:0.5"}}));

    store.DeleteAll();
    store.CommitNow();
    page.db.Settle(true);
    EXPECT_TRUE(page.db.values.empty());
    EXPECT_TRUE(page.Open().Keys().empty());
}

TEST(IndexedDbStore, ACommitWhileOneIsInFlightCarriesItsKeysSoAFailureLeavesNoMix) {
    Page page;
    IndexedDbStore& store = page.Open();
    store.SetInt("Add", 1);
    store.SetString("Gold", "10");
    store.CommitNow();
    store.SetInt("Merge", 1);
    store.CommitNow();
    ASSERT_EQ(page.db.sent.size(), 2u);
    EXPECT_EQ(page.db.sent[1].puts.size(), 3u) << "the second holds the first's keys too";
    // The first transaction fails and the second commits. Had the second held only Merge, the
    // database would now have the merge without the Add and Gold set before it.
    page.db.Settle(false);
    page.db.Settle(true);
    EXPECT_TRUE(store.Durable());
    EXPECT_EQ(page.db.values, (std::map<std::string, std::string>{{"Add", "i:1"}, {"Gold", "s:10"}, {"Merge", "i:1"}}));
}

TEST(IndexedDbStore, AFailedOrRefusedCommitKeepsTheProgressInMemoryAndIsRetried) {
    for (const bool refusedAtStart : {false, true}) {
        SCOPED_TRACE(refusedAtStart ? "refused at start" : "failed on completion");
        Page page;
        page.db.values = {{"Gold", "s:5"}};
        IndexedDbStore& store = page.Open();
        LogCapture log;
        page.db.refuseStart = refusedAtStart ? "QuotaExceededError" : nullptr;
        for (int second = 0; second < 4; ++second) {
            store.SetString("Gold", std::to_string(second));
            store.Commit();
            // Only the run that fails on completion has something to settle; a refused start
            // leaves nothing in flight.
            if (page.db.InFlight()) page.db.Settle(false);
            page.seconds += 1;
        }
        EXPECT_EQ(store.GetString("Gold", ""), "3");
        EXPECT_EQ(page.db.values["Gold"], "s:5") << "what is stored stays";
        EXPECT_EQ(log.Count("cannot be written"), 1) << "one line, not one per try";
        EXPECT_TRUE(log.Contains("QuotaExceededError"));

        page.db.refuseStart = nullptr;
        // The tries ran at 100 to 103 and the clock is now 104, so the one-second limit does not
        // hold this commit back.
        store.Commit();  // nothing changed this second: the failed change is sent again
        ASSERT_TRUE(page.db.InFlight());
        page.db.Settle(true);
        EXPECT_EQ(page.db.values["Gold"], "s:3");
        EXPECT_TRUE(log.Contains("written again"));
    }
}

TEST(IndexedDbStore, ATabThatMayNotWriteSendsNothingUntilItMay) {
    Page page;
    page.db.mayWrite = false;
    IndexedDbStore& store = page.Open();
    store.SetInt("Add", 2);
    store.CommitNow();
    // Well past the one-second limit, so only the missing permission can explain that nothing is
    // sent.
    page.seconds += 5;
    store.Commit();
    EXPECT_TRUE(page.db.sent.empty());
    EXPECT_EQ(store.GetInt("Add", 0), 2);
    page.db.mayWrite = true;
    store.Commit();
    ASSERT_EQ(page.db.sent.size(), 1u);
    EXPECT_EQ(page.db.sent[0].puts.at("Add"), "i:2");
}

TEST(IndexedDbStore, AnOlderLocalStorageSaveMovesInAndItsItemsGoOnlyOnceTheMoveCommitted) {
    Page page;
    // Three items carry the store's prefix. The fourth does not, so it must be neither read, moved
    // nor removed.
    page.local->items = {{Item("Gold"), "s:1000"}, {Item("World_1_Add_Level"), "i:8"}, {Item("Speed"), "f:0.25"},
                         {"other-game/Gold", "mine"}};
    IndexedDbStore& store = page.Open();
    EXPECT_EQ(store.GetString("Gold", ""), "1000");
    EXPECT_EQ(store.GetInt("World_1_Add_Level", 0), 8);
    EXPECT_EQ(store.GetFloat("Speed", 0), 0.25f);
    EXPECT_FALSE(store.HasKey("other-game/Gold"));
    // No value was set: the move alone makes this commit send something.
    store.Commit();
    ASSERT_EQ(page.db.sent.size(), 1u);
    EXPECT_EQ(page.db.sent[0].puts.size(), 3u);
    page.db.Settle(false);
    EXPECT_EQ(page.local->items.size(), 4u) << "a failed move removes nothing";
    page.seconds += 1;
    store.Commit();
    EXPECT_EQ(page.local->items.size(), 4u) << "nothing is removed before the move committed";
    page.db.Settle(true);
    EXPECT_EQ(page.local->items, (std::map<std::string, std::string, std::less<>>{{"other-game/Gold", "mine"}}));
    EXPECT_EQ(page.db.values, (std::map<std::string, std::string>{
                                  {"Gold", "s:1000"}, {"Speed", "f:0.25"}, {"World_1_Add_Level", "i:8"}}));
}

TEST(IndexedDbStore, ALocalStorageSaveBesideTheDatabasesIsKeptAsideNotPlayed) {
    Page page;  // a kill between the move's commit and the removal of the old items
    page.db.values = {{"Gold", "s:2000"}};
    page.local->items = {{Item("Gold"), "s:1000"}};
    IndexedDbStore& store = page.Open();
    EXPECT_EQ(store.GetString("Gold", ""), "2000");
    store.Commit();
    ASSERT_EQ(page.db.sent.size(), 1u);
    // The database's 2000 is the newer play, so the old 1000 must not be written over it; it
    // travels only as an aside.
    EXPECT_TRUE(page.db.sent[0].puts.empty());
    page.db.Settle(true);
    ASSERT_EQ(page.db.asides.size(), 1u);
    EXPECT_TRUE(page.db.asides.begin()->first.starts_with("localStorage-"));
    // One JSON object holds the whole old save, its keys without the prefix and its texts still
    // with their type.
    EXPECT_EQ(page.db.asides.begin()->second, R"({"Gold":"s:1000"})");
    EXPECT_TRUE(page.local->items.empty());
}

TEST(IndexedDbStore, ADamagedValueIsSetAsideInTheFirstCommitAndTheRestStays) {
    struct Case {
        IndexedDbStore::Record record;
        const char* why;
    };
    // Only the first case sets the record's third field, to false, for a value that was not text;
    // the others leave it at its default.
    const Case cases[] = {{{"World_1_Floor1_Level", "[3]", false}, "not text"},
                          {{"World_1_Floor1_Level", ""}, "empty"},
                          {{"World_1_Floor1_Level", "12"}, "no type"},
                          {{"World_1_Floor1_Level", "i:1x"}, "trailing text"},
                          {{"World_1_Floor1_Level", "f:nan"}, "not finite"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Page page;
        LogCapture log;
        IndexedDbStore& store = page.Open({{"Gold", "s:900"}, c.record});
        EXPECT_FALSE(store.HasKey("World_1_Floor1_Level"));
        EXPECT_EQ(store.GetString("Gold", ""), "900");
        EXPECT_TRUE(log.Contains("Saved value of World_1_Floor1_Level cannot be read"));
        EXPECT_TRUE(Store::SetAsideAtStart());
        store.Commit();
        ASSERT_EQ(page.db.sent.size(), 1u);
        const Transaction& t = page.db.sent[0];
        // The removal and the copy travel in one transaction, so a failure cannot remove the
        // damaged value without keeping it aside.
        EXPECT_EQ(t.removes, (std::set<std::string>{"World_1_Floor1_Level"}));
        ASSERT_EQ(t.asides.size(), 1u);
        EXPECT_TRUE(t.asides.begin()->first.starts_with("damaged-"));
        EXPECT_TRUE(t.asides.begin()->first.ends_with("/World_1_Floor1_Level"));
        EXPECT_EQ(t.asides.begin()->second, c.record.text);
        page.db.Settle(true);
        // A second on, the limit no longer holds a commit back: silence now means nothing is left
        // to send.
        page.seconds += 1;
        store.Commit();
        EXPECT_EQ(page.db.sent.size(), 1u) << "set aside once";
    }
}
