// The browser's save: what a commit stores and a reopen reads, damaged items set aside without
// losing the rest, and a storage that refuses writes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/store/FakeStorageArea.h"

using namespace engine;

namespace {

std::string Item(std::string_view key) { return std::string(LocalStorageStore::kPrefix) + std::string(key); }

// Each comparison adds 0 or 1, whatever the rest of the key is.
int DamagedItems(const FakeStorage& storage) {
    int count = 0;
    for (const auto& [key, value] : storage.items) count += key.starts_with(LocalStorageStore::kDamagedPrefix);
    return count;
}

}  // namespace

TEST(LocalStorageStore, ACommitStoresTheFramesChangesAndAReopenReadsThem) {
    auto storage = std::make_shared<FakeStorage>();
    storage->items["other-game/Gold"] = "mine";  // another page of the origin: never touched
    {
        auto store = OpenLocalStorage(storage);
        store->SetInt("Level", -7);
        store->SetFloat("Speed", 0.1f);
        store->SetString("Gold", "1234.5");
        store->SetString("Name", "黑洞 hole");
        store->SetString("Temp", "x");
        // Looked up with find, because operator[] would add the missing item and so change the
        // storage under test.
        EXPECT_TRUE(storage->items.find(Item("Level")) == storage->items.end()) << "stored before the commit";
        store->Commit();
        // A stored value is a type letter, a colon and the text, which is how a reopen tells the
        // int -7 from the string "-7".
        EXPECT_EQ(storage->items[Item("Level")], "i:-7");
        store->DeleteKey("Temp");
        store->Commit();
    }
    EXPECT_TRUE(storage->items.find(Item("Temp")) == storage->items.end());
    auto store = OpenLocalStorage(storage);
    EXPECT_EQ(store->GetInt("Level", 0), -7);
    EXPECT_EQ(store->GetFloat("Speed", 0), 0.1f);  // exact
    EXPECT_EQ(store->GetString("Gold", ""), "1234.5");
    EXPECT_EQ(store->GetString("Name", ""), "黑洞 hole");
    EXPECT_FALSE(store->HasKey("Temp"));
    EXPECT_FALSE(store->HasKey("other-game/Gold"));
    store->DeleteAll();
    store->Commit();
    // Only the other page's item is left: DeleteAll clears the keys under the store's own prefix,
    // not the whole storage.
    EXPECT_EQ(storage->items.size(), 1u);
    EXPECT_EQ(storage->items["other-game/Gold"], "mine");
}

TEST(LocalStorageStore, ADamagedItemIsSetAsideAndTheRestOfTheSaveStays) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Both a bad type tag and a bad number count as damage. 99999999999 is above the int maximum
    // of 2147483647, and 1e99 above the float maximum of about 3.4e38; neither may be clamped.
    const Case cases[] = {
        {"", "empty"},
        {"12", "no type"},
        {"x:12", "unknown type"},
        {"i:", "no number"},
        {"i:12abc", "trailing text"},
        {"i:99999999999", "beyond int"},
        {"f:nan", "not finite"},
        {"f:1e99", "beyond float"},
        {"f:0.5 ", "trailing blank"},
    };
    for (const Case& c : cases) {
        auto storage = std::make_shared<FakeStorage>();
        storage->items[Item("Gold")] = "s:900";
        storage->items[Item("World_1_Floor1_Level")] = c.text;
        LogCapture log;
        auto store = OpenLocalStorage(storage);
        EXPECT_FALSE(store->HasKey("World_1_Floor1_Level")) << c.why;
        EXPECT_EQ(store->GetString("Gold", ""), "900") << c.why;
        EXPECT_TRUE(log.Contains("Saved value of World_1_Floor1_Level cannot be read")) << c.why;
        // Kept whole under a name of its own, and gone from the save so the next start is clean.
        ASSERT_EQ(DamagedItems(*storage), 1) << c.why;
        for (const auto& [key, value] : storage->items)
            if (key.starts_with(LocalStorageStore::kDamagedPrefix)) {
                EXPECT_TRUE(key.ends_with("/World_1_Floor1_Level")) << key;
                EXPECT_EQ(value, c.text) << c.why;
            }
        EXPECT_TRUE(storage->items.find(Item("World_1_Floor1_Level")) == storage->items.end()) << c.why;
        store->SetInt("World_1_Floor1_Level", 2);  // the game's default goes on from there
        store->Commit();
        // Reads through a second store on the same storage, so the 2 must have been stored and not
        // just held in memory by `store`.
        EXPECT_EQ(OpenLocalStorage(storage)->GetInt("World_1_Floor1_Level", 0), 2) << c.why;
    }
}

TEST(LocalStorageStore, ASecondDamageOfTheSameKeyNeverOverwritesTheFirstSetAside) {
    auto storage = std::make_shared<FakeStorage>();
    // Has no type tag, so it counts as damaged.
    storage->items[Item("Gold")] = "first";
    // The returned store is dropped at once: opening alone sets the item aside, with no Commit.
    OpenLocalStorage(storage);
    storage->items[Item("Gold")] = "second";  // within the same second
    OpenLocalStorage(storage);
    // Both copies are there, so the name of an item set aside can't depend on the key and the
    // second alone.
    EXPECT_EQ(DamagedItems(*storage), 2);
}

TEST(LocalStorageStore, RefusedWritesKeepTheProgressInMemoryAndAreRetried) {
    auto storage = std::make_shared<FakeStorage>();
    auto store = OpenLocalStorage(storage);
    storage->refuseWrites = true;
    LogCapture log;
    for (int frame = 0; frame < 5; ++frame) {
        store->SetString("Gold", std::to_string(frame));
        store->Commit();
    }
    // The last of the frames 0 to 4, though none of them reached the storage.
    EXPECT_EQ(store->GetString("Gold", ""), "4");
    EXPECT_EQ(log.Count("cannot be written"), 1) << "one line, not one per frame";
    storage->refuseWrites = false;
    // A refused change must stay pending after its Commit, or this one would have nothing to write
    // and the 4 would be lost on a reopen.
    store->Commit();  // nothing changed this frame: the refused value is still written
    EXPECT_EQ(storage->items[Item("Gold")], "s:4");
    EXPECT_TRUE(log.Contains("written again"));
}

TEST(LocalStorageStore, EncodingRoundTripsEveryValue) {
    using Value = std::variant<int, float, std::string>;
    // The lowest int is spelled as a difference because 2147483648 doesn't fit an int and its
    // negation would have another type. 1e-45f rounds to the smallest float above zero, and "s:i:"
    // checks that only the first tag is taken off a string that looks tagged itself.
    const Value values[] = {0, -2147483647 - 1, 2147483647, 0.0f, -0.1f, 3.4028235e38f, 1e-45f,
                            std::string(), std::string("s:i:"), std::string("a\nb")};
    for (const Value& value : values) {
        const auto decoded = LocalStorageStore::Decode(LocalStorageStore::Encode(value));
        ASSERT_TRUE(decoded) << LocalStorageStore::Encode(value);
        // Variants are equal only if they hold the same type, so an int 0 that came back as 0.0f
        // would fail here.
        EXPECT_EQ(*decoded, value) << LocalStorageStore::Encode(value);
    }
}
