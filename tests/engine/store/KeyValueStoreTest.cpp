/*
 * Runs the same checks against three KeyValueStore backends, so that code using the interface
 * can't tell them apart. The fixture builds a new store from the backend's factory for each test,
 * and the tests touch it only through the interface. A last test, outside the fixture, covers the
 * process-wide Store::Current and its reset through Store::Use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/engine/store/FakeStorageArea.h"
#include "tests/support/TempDir.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

using namespace engine;

namespace {

// Every backend must behave the same through the interface.
struct Backend {
    const char* name;
    // Gets the fixture's directory, which only the Sqlite backend uses.
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
};

const Backend kBackends[] = {
    {"Memory", [](const TempDir&) { return std::make_unique<MemoryStore>(); }},
    {"Sqlite", [](const TempDir& dir) { return SqliteStore::Open(dir / "save.db"); }},
    {"LocalStorage", [](const TempDir&) -> std::unique_ptr<KeyValueStore> {
         // A new FakeStorage per call, so no test sees another's items.
         return OpenLocalStorage(std::make_shared<FakeStorage>());
     }},
};

class KeyValueStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        store = GetParam().make(dir);
        // A fatal failure in SetUp keeps the test body from running, so the bodies use `store`
        // unchecked.
        ASSERT_NE(store, nullptr);
    }
    // Declared before `store` and so destroyed after it: the store closes while its directory is
    // still there.
    TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(KeyValueStoreTest, ReadsBackEachTypeAndDefaultsOtherwise) {
    store->SetInt("level", -7);
    store->SetFloat("speed", 0.1f);
    store->SetString("name", "黑洞 hole");
    store->SetString("empty", "");
    store->SetString("", "empty key");
    EXPECT_EQ(store->GetInt("level", 0), -7);
    EXPECT_EQ(store->GetFloat("speed", 0.0f), 0.1f);  // exact: floats survive the round trip
    EXPECT_EQ(store->GetString("name", ""), "黑洞 hole");
    EXPECT_EQ(store->FindString("empty"), std::optional<std::string>(""));
    EXPECT_EQ(store->GetString("", "x"), "empty key");
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    // A key read as another type is not there for that type.
    EXPECT_EQ(store->GetInt("name", 5), 5);
    // No conversion even where one would be exact: -7 as an int is not found as a float.
    EXPECT_EQ(store->FindFloat("level"), std::nullopt);
    EXPECT_EQ(store->FindString("level"), std::nullopt);
}

TEST_P(KeyValueStoreTest, SetReplacesValueAndType) {
    store->SetInt("k", 1);
    store->SetInt("k", 2);
    EXPECT_EQ(store->GetInt("k", 0), 2);
    store->SetString("k", "two");
    EXPECT_EQ(store->FindInt("k"), std::nullopt);
    EXPECT_EQ(store->GetString("k", ""), "two");
}

TEST_P(KeyValueStoreTest, HasDeleteAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetString("b", "2");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    store->DeleteKey("a");
    store->DeleteKey("c");  // deleting a missing key is harmless
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    // Committed first, so DeleteAll has to clear values already stored and not just pending ones.
    store->Commit();
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("a", 3);  // usable after DeleteAll
    EXPECT_EQ(store->GetInt("a", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreTest, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Store, CurrentIsMemoryUntilReplacedAndUseNullRestoresAFreshOne) {
    Store::Current().SetInt("a", 1);
    // The pointer form of dynamic_cast gives null for another type instead of throwing.
    EXPECT_NE(dynamic_cast<MemoryStore*>(&Store::Current()), nullptr);
    Store::Use(nullptr);
    EXPECT_FALSE(Store::Current().HasKey("a"));
}

}  // namespace
