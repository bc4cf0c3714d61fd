// Localised labels: with no language table loaded (as in this game) a label shows its key; with a
// table the current language picks the text.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "refdata/D2TableMgr.h"
#include "refdata/LangProxy.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Checks which text a label ends up showing, from the loaded table and the current language down
// to the Text component. MakeLabel builds a node with a Text and a keyed LangProxy, and the tests
// read the label as soon as it is in the scene. A later change of language reaches it through the
// LangChange message on the bus. Table, language, bus and LanguageMgr are shared by the tests, so
// those that depend on the table's content clear cacheMap first.
engine::Text* MakeLabel(engine::Scene& scene, const std::string& authored, const std::string& key) {
    auto node = std::make_unique<engine::Node>("label");
    auto* text = node->AddComponent<engine::Text>();
    text->SetText(authored);
    node->AddComponent<LangProxy>()->key = key;
    // The key is set before this call because the tests expect the label to be resolved once it
    // returns. Moving the pointer leaves the node where it is, so `text` stays valid.
    scene.AddRoot(std::move(node));
    return text;
}

TEST(LangProxy, ShowsItsKeyOrKeepsItsText) {
    RefLanguage::cacheMap.clear();
    engine::Scene scene;
    LogCapture log;
    // The literal holds a backslash and an n, two characters. They become a line break only when a
    // record is found.
    engine::Text* keyed = MakeLabel(scene, "authored", "Upgrade\\nNow");
    EXPECT_EQ(keyed->GetText(), "Upgrade\\nNow") << "no record: the key unchanged, no line break";
    EXPECT_TRUE(log.Has(LogLevel::Info, "error RefLanguage key:Upgrade\\nNow"));

    engine::Text* plain = MakeLabel(scene, "Tap to start", "");
    EXPECT_EQ(plain->GetText(), "Tap to start");

    engine::Text* empty = MakeLabel(scene, "", "");
    EXPECT_EQ(empty->GetText(), "");
}

TEST(LangProxy, NodeWithoutLabelDoesNothing) {
    engine::Scene scene;
    LogCapture log;
    auto node = std::make_unique<engine::Node>("bare");
    auto* proxy = node->AddComponent<LangProxy>();
    proxy->key = "Key";
    scene.AddRoot(std::move(node));
    EXPECT_EQ(proxy->txt, nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RefLanguage, TableTextFollowsTheLanguage) {
    RefLanguage::cacheMap.clear();
    LogCapture log;
    // After the title and field lines come two rows, hence the count of 2 below. Blank ends in a
    // tab, so its CN cell is empty.
    D2TableMgr::LoadByTable<RefLanguage>(
        RefLanguage::cacheMap,
        D2TableMgr::LoadTableByText("language", "lang\nKey\tCN\nHello\\nthere\t你好\\n朋友\nBlank\t\n"));
    EXPECT_EQ(log.Count("Set Language :"), 2) << "every row read sets the device language";

    // In English the key itself is the text, with its line break converted; Chinese takes the CN
    // cell.
    RefLanguage::SetCurLang(SystemLanguage::English);
    EXPECT_EQ(RefLanguage::GetValue("Hello\\nthere"), "Hello\nthere");
    RefLanguage::SetCurLang(SystemLanguage::ChineseSimplified);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Set Language :ChineseSimplified"));
    EXPECT_EQ(RefLanguage::GetValue("Hello\\nthere"), "你好\n朋友");
    log.Clear();
    EXPECT_EQ(RefLanguage::GetValue("Blank"), "Blank") << "an empty text falls back to the key";
    EXPECT_EQ(RefLanguage::GetValue(""), "");
    EXPECT_TRUE(log.Lines().empty()) << "only a missing record is reported";
    // Comes after the empty-log check because this format has no record, which is reported.
    EXPECT_EQ(RefLanguage::GetValueParam("{0} of {1}", 3, "five"), "3 of five");
}

TEST(LangProxy, RefreshesOnLangChangeAndLeavesTheBusWhenDestroyed) {
    RefLanguage::cacheMap.clear();
    engine::Scene scene;
    const std::size_t handlers = Send::Instance().HandlerCount(SendType::LangChange);
    // Created before the table is loaded, so only the LangChange refresh can turn "Hi" into the
    // Chinese text.
    engine::Text* label = MakeLabel(scene, "", "Hi");
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), handlers + 1);
    D2TableMgr::LoadByTable<RefLanguage>(RefLanguage::cacheMap,
                                         D2TableMgr::LoadTableByText("language", "l\nKey\tCN\nHi\t嗨\n"));
    RefLanguage::SetCurLang(SystemLanguage::Chinese);
    EXPECT_EQ(label->GetText(), "嗨");

    engine::Scene::Destroy(label->GetNode());
    scene.FlushDestroyed();
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), handlers) << "a destroyed label stays on the bus";
    Send::SendMsg(SendType::LangChange);  // would reach the freed label if it were still registered
}

TEST(LanguageMgr, InitOffersTheMenuAndFallsBackToEnglish) {
    engine::Store::Use(std::make_unique<engine::MemoryStore>());
    setenv("LANG", "xx_YY.UTF-8", 1);
    LanguageMgr& mgr = LanguageMgr::Instance();
    mgr.Init();
    // Must hold before begin() is dereferenced below.
    ASSERT_EQ(mgr.languageDic.size(), 15u);
    EXPECT_EQ(mgr.languageDic.begin()->second, "English");
    EXPECT_EQ(*mgr.languageDic.Find(SystemLanguage::ChineseSimplified), "简体中文");
    EXPECT_EQ(mgr.CurLang(), SystemLanguage::English);

    // The fresh store drops any choice kept by the first Init, so LANG decides again.
    setenv("LANG", "zh.UTF-8", 1);
    engine::Store::Use(std::make_unique<engine::MemoryStore>());
    mgr.Init();
    EXPECT_EQ(mgr.CurLang(), SystemLanguage::ChineseSimplified) << "plain Chinese reads as simplified";
    EXPECT_EQ(LocalSave::GetInt(LanguageMgr::CURLANGUAGE, -1), static_cast<int>(SystemLanguage::ChineseSimplified));

    // The store is kept this time, so the language saved by the previous Init wins over German.
    setenv("LANG", "de_DE.UTF-8", 1);
    mgr.Init();
    EXPECT_EQ(mgr.CurLang(), SystemLanguage::ChineseSimplified) << "a stored choice beats the device";
    engine::Store::Use(std::make_unique<engine::MemoryStore>());
    mgr.Init();
    EXPECT_EQ(mgr.CurLang(), SystemLanguage::German);
}

}  // namespace
