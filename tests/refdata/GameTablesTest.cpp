// The five game tables: record columns, rows that fail, lookups, the start-up load, and the rules the
// shipped files must keep for the economy and the world scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefFloor.h"
#include "refdata/RefLevel.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"
#include "tests/support/TableCaches.h"
#include "tests/support/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Fills the record type's static cacheMap from text. The table is called "t" here whatever the
// record, so the names the log checks expect, such as "world", come from the record type. Tests
// call ClearCaches() first because the cache outlives a single load.
template <class Record>
void LoadText(const char* text) {
    D2TableMgr::LoadByTable<Record>(Record::cacheMap, D2TableMgr::LoadTableByText("t", text));
}

constexpr const char* kWorlds =
    "worlds\n"
    "WorldID\tWorldName\tDesc\tGrindRate\tPrefab\tPrice\tIcon\n"
    "1\tCity\td\t2\tCity\t0\ti1\n"
    "2\tFarm\td\t1\tGrass\t1.5E+6\ti2\n"
    "3\tIce\td\t1\tIce\t\ti3\n"
    "4\tSea\td\t1\tSea\t1,500,000\ti4\n";

TEST(WorldTable, NumberFormatsAndAnEmptyPrice) {
    ClearCaches();
    LogCapture log;
    LoadText<RefWorld>(kWorlds);
    ASSERT_EQ(RefWorld::cacheMap.size(), 3u);
    EXPECT_EQ(RefWorld::GetRef(2)->Price, 1.5e6);
    EXPECT_EQ(RefWorld::GetRef(4)->Price, 1.5e6);
    const RefWorld& first = *RefWorld::GetRef(1);
    EXPECT_EQ(first.Rate, 2);
    EXPECT_EQ(first.Prefab, "City");
    EXPECT_EQ(first.Icon, "i1");
    // World 3 is dropped, reported with the row counter (the third stored row: 5).
    EXPECT_EQ(RefWorld::cacheMap.Find(3), nullptr);
    // A bad cell is reported twice: first with record, line and column (wrongly filled in), then
    // for the row as a whole. The end line counts only the rows that were kept, 3 of 4.
    EXPECT_TRUE(log.Has(LogLevel::Error, "表\"RefWorld\"：第5行第Price列数据填写错误: "));
    EXPECT_TRUE(log.Has(LogLevel::Error, "world表第5行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "LoadTable:<world> end !!! cnt:3"));
    // Walks keep file order.
    std::vector<int> ids;
    for (const auto& [id, ref] : RefWorld::cacheMap) ids.push_back(ref.WorldID);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4}));
}

TEST(WorldTable, GetRefOfAMissingKeyLogs) {
    ClearCaches();
    LogCapture log;
    // A missing key gives a null pointer and an error line, so a caller has to check before
    // reading a field.
    EXPECT_EQ(RefWorld::GetRef(9), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "error RefWorld key:9"));
}

// "7" and " 7" are two raw rows but one int key: the later row replaces the earlier in place.
TEST(FloorTable, KeysThatParseEqualCollapse) {
    ClearCaches();
    // Four raw rows become three records, with keys 7, 8 and 0. The leading space is ignored when
    // the key is read, and the replaced record keeps its place at the front.
    LoadText<RefFloor>("t\nItemID\tFloorID\n7\t1\n 7\t2\n8\t3\nx\t4\n");
    ASSERT_EQ(RefFloor::cacheMap.size(), 3u);
    EXPECT_EQ(RefFloor::GetRef(7)->FloorID, 2);
    EXPECT_EQ(RefFloor::cacheMap.begin()->first, 7);
    EXPECT_EQ(RefFloor::GetRef(0)->FloorID, 4) << "a key that is no integer reads as 0";
}

TEST(UpgradeTable, EveryNumberColumnIsRequired) {
    ClearCaches();
    LogCapture log;
    LoadText<RefUpgrade>(
        "t\nLevel\tIncome\tAddCost\tMergeCost\tIncomeCost\tSizeUpCost\tUnlockWorldCost\n"
        "1\t1\t2\t3\t4\t5\t6\n"
        "2\t1\t2\tthree\t4\t5\t6\n"
        "3\t1\t2\t3\t4\t5\n");
    ASSERT_EQ(RefUpgrade::cacheMap.size(), 1u);
    const RefUpgrade& one = *RefUpgrade::GetRef(1);
    EXPECT_EQ(one.Income, 1);
    EXPECT_EQ(one.SizeUpCost, 5);
    EXPECT_EQ(one.UnlockWorldCost, 6);
    EXPECT_TRUE(log.Contains("upgrade表第4行解析错误"));
    EXPECT_TRUE(log.Contains("upgrade表第5行解析错误"));
}

// Every number cell is gold: an amount that pays the player, or one no game reaches, leaves its row out.
TEST(UpgradeTable, AmountsBelowZeroOrBeyondReasonLeaveTheRowOut) {
    // A whole and a fractional negative, then two amounts that are too large. 1e308 is still a
    // finite double, so a test for infinity alone would let it through.
    for (const char* cell : {"-125", "-0.5", "1e308", "99999999999999999999"}) {
        ClearCaches();
        LogCapture log;
        // The temporary string lives until the end of this full expression, so the pointer from
        // c_str() stays valid for the whole call.
        LoadText<RefUpgrade>(
            (std::string("t\nLevel\tIncome\tAddCost\tMergeCost\tIncomeCost\tSizeUpCost\tUnlockWorldCost\n"
                         "1\t1\t2\t3\t4\t5\t6\n2\t1\t") +
             cell + "\t3\t4\t5\t6\n")
                .c_str());
        EXPECT_EQ(RefUpgrade::cacheMap.size(), 1u) << cell;
        // The message repeats the cell as it was written, not as a parsed number.
        EXPECT_TRUE(log.Has(LogLevel::Error, std::string("表\"RefUpgrade\"：第4行第AddCost列数据填写错误: ") + cell))
            << cell;
    }
}

TEST(LevelTable, TypeLineBecomesARowOfZeros) {
    ClearCaches();
    // The cells "int" read as 0 in these integer columns, the key included, so the line becomes
    // record 0. Compare the gold columns of the upgrade table, where a word drops the row.
    LoadText<RefLevel>("comment\nItemID\tLevel\tResourceNum\tWeight\nint\tint\tint\tint\n1\t1\t8\t5\n");
    ASSERT_EQ(RefLevel::cacheMap.size(), 2u);
    const RefLevel& typeRow = *RefLevel::GetRef(0);
    EXPECT_EQ(typeRow.Level, 0);
    EXPECT_EQ(typeRow.Weight, 0);
    // Line numbers count from 1 and include the title and the field line: the type line is 3 and
    // the first real row 4.
    EXPECT_EQ(typeRow.line, 3);
    EXPECT_EQ(RefLevel::GetRef(1)->ResourceNum, 8);
    EXPECT_EQ(RefLevel::GetRef(1)->line, 4);
}

TEST(LevelTable, OnlyTheFieldLineGivesNoRecords) {
    ClearCaches();
    LogCapture log;
    // A table with no data rows still ends normally with a count of 0.
    LoadText<RefLevel>("t\nItemID\tLevel\tResourceNum\tWeight\n");
    EXPECT_EQ(RefLevel::cacheMap.size(), 0u);
    EXPECT_TRUE(log.Has(LogLevel::Info, "LoadTable:<level> end !!! cnt:0"));
}

// Points Resources at a directory of its own, where a test writes just the tables it wants.
// TearDown() sets the root back to the game's data, since the root is global and would otherwise
// stay on the temporary directory.
class DataRoot : public testing::Test {
protected:
    void SetUp() override {
        ClearCaches();
        engine::Resources::SetRoot(root_.Path());
    }
    void TearDown() override { engine::Resources::SetRoot(GAME_SOURCE_DATA_DIR); }
    void Write(const char* name, const char* text) const { root_.Write(std::string("refdata/") + name, text); }

    // A member, so it exists before SetUp() and lasts until after TearDown() has moved the root
    // away from it.
    TempDir root_;
};

TEST_F(DataRoot, InitBasicLoadsInOrderAndSurvivesAMissingTable) {
    Write("units.txt", "u\nUnitsID\tPart\n0\tK\n1\tM\n");
    Write("world.txt", kWorlds);
    Write("level.txt", "l\nItemID\tLevel\tResourceNum\tWeight\n1\t1\t8\t5\n");
    // Two ways to end up without rows: upgrade.txt is there but empty, and floor.txt is never
    // written. Neither may stop the tables that come after it.
    Write("upgrade.txt", "");
    LogCapture log;
    RefDataMgr::Instance().InitBasic();

    std::vector<std::string> order;
    // Only the start and end lines are kept, so error lines between them do not disturb the
    // comparison. Each table must end before the next one starts.
    for (const auto& line : log.Lines())
        if (line.text.starts_with("LoadTable:")) order.push_back(line.text);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "LoadTable:<units> start ...", "LoadTable:<units> end !!! cnt:2",
                         "LoadTable:<world> start ...", "LoadTable:<world> end !!! cnt:3",
                         "LoadTable:<floor> start ...", "LoadTable:<floor> end !!! cnt:0",
                         "LoadTable:<level> start ...", "LoadTable:<level> end !!! cnt:1",
                         "LoadTable:<upgrade> start ...", "LoadTable:<upgrade> end !!! cnt:0"}));
    EXPECT_TRUE(log.Contains("Failed Load_RefData from refdata/floor"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Table RefFloor holds no rows; the game has nothing of what it describes"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Table RefUpgrade holds no rows; the game has nothing of what it describes"));
    // World lost one row of four but still has three, and only a table without any rows earns this
    // error.
    EXPECT_FALSE(log.Contains("Table RefWorld holds no rows"));
    // The count must stand at 0 even though one of the files could not be loaded.
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
}

// ToolMgr takes the suffixes by rank: entry k is the row with id k, wherever it stands in the file.
TEST_F(DataRoot, UnitSuffixesByIdWithAGapLeftEmpty) {
    // The file order is 1, 0, 3. Three rows make a list of three entries, for ids 0, 1 and 2: K, M
    // and an empty one for the gap. Id 3 lies past the end, so T does not appear.
    Write("units.txt", "u\nUnitsID\tPart\n1\tM\n0\tK\n3\tT\n");
    RefDataMgr::Instance().InitBasic();
    // Opened after the load, so the line about key 2 can only come from Suffixes().
    LogCapture log;
    EXPECT_EQ(RefUnits::Suffixes(), (std::vector<std::string>{"K", "M", ""}));
    EXPECT_TRUE(log.Contains("error RefUnits key:2"));
}

// What the economy and the world scene rely on in the tables as shipped.
TEST(ShippedTables, KeepTheRulesOfTheGame) {
    ClearCaches();
    engine::Resources::SetRoot(GAME_SOURCE_DATA_DIR);
    LogCapture log;
    RefDataMgr::Instance().InitBasic();
    // One error line from any table fails the test and prints its text, which covers bad cells,
    // dropped rows and empty tables alike.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    ASSERT_GE(RefWorld::cacheMap.size(), 5u);
    // Scene assets are checked once the world scenes have been authored.
    const bool scenesAuthored = std::filesystem::is_directory(GAME_SOURCE_DATA_DIR "/Prefab/World");
    // Starts below 0 so that the free first world passes the strict comparison. Walks follow file
    // order, so the worlds must be listed by rising price.
    double lastPrice = -1;
    for (const auto& [id, world] : RefWorld::cacheMap) {
        EXPECT_GT(world.Price, lastPrice) << "world " << id;
        lastPrice = world.Price;
        if (scenesAuthored) {
            EXPECT_TRUE(engine::Resources::Exists("Prefab/World/" + world.Prefab, engine::ResourceKind::Template))
                << world.Prefab;
        }
    }
    // begin() is the first row of the file. It must be world 1 and free, as it is the world a new
    // game starts in.
    EXPECT_EQ(RefWorld::cacheMap.begin()->second.WorldID, 1);
    EXPECT_EQ(RefWorld::cacheMap.begin()->second.Price, 0);

    // Counts distinct FloorIDs, because a repeated one gives no further slot. 18 is what the hole
    // holds at Expand level 8: 2 x (8 + 1).
    std::set<int> slots;
    for (const auto& [id, floor] : RefFloor::cacheMap) slots.insert(floor.FloorID);
    EXPECT_GE(slots.size(), 18u);

    ASSERT_EQ(RefLevel::cacheMap.size(), 5u);
    // Levels must run 1 to 5 in file order without a gap, with weights that start above 0 and keep
    // rising. A type line left in the file would fail here too, as a row of level 0.
    int level = 0, weight = 0;
    for (const auto& [id, row] : RefLevel::cacheMap) {
        EXPECT_EQ(row.Level, ++level);
        EXPECT_GT(row.Weight, weight);
        EXPECT_GE(row.ResourceNum, 1);
        weight = row.Weight;
    }
    EXPECT_LE(RefLevel::cacheMap.begin()->second.Weight, 5) << "one level-1 tentacle must catch a level-1 object";
    EXPECT_GE(RefLevel::cacheMap.begin()->second.ResourceNum, 8) << "variants 7 and 8 are the traffic formations";

    // Levels are fetched by key, so their order in the file is free, but each of the 8 must exist
    // and cost more than the one before, the first more than 0.
    double lastCost = 0;
    for (int l = 1; l <= 8; ++l) {
        const RefUpgrade* up = RefUpgrade::GetRef(l);
        ASSERT_NE(up, nullptr) << "Expand level " << l;
        EXPECT_GT(up->SizeUpCost, lastCost);
        lastCost = up->SizeUpCost;
    }
    EXPECT_GE(RefUnits::cacheMap.size(), 30u);
    // An empty suffix would look the same as the gap that Suffixes() leaves for a missing id.
    for (const auto& [id, unit] : RefUnits::cacheMap) EXPECT_FALSE(unit.Part.empty()) << id;
}

}  // namespace
