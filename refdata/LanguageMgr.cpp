/*
 * Holds the chosen interface language and announces each choice. Init builds the menu list, then
 * picks a language and passes it through SetCurLang, so even a default is saved and the next Init
 * finds it instead of asking the device.
 */
#include "refdata/LanguageMgr.h"

#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"

void LanguageMgr::SetCurLang(SystemLanguage language) {
    curLang = language;
    LocalSave::SetInt(CURLANGUAGE, static_cast<int>(language));
    // Sent last, so that handlers already see the new language; it goes out even when the language
    // is unchanged.
    Send::SendMsg(SendType::LangChange);
}

void LanguageMgr::Init() {
    using L = SystemLanguage;
    languageDic.clear();
    languageDic.InsertOrAssign(L::English, "English");
    languageDic.InsertOrAssign(L::ChineseSimplified, "简体中文");
    languageDic.InsertOrAssign(L::ChineseTraditional, "繁體中文");
    languageDic.InsertOrAssign(L::German, "Deutsch");
    languageDic.InsertOrAssign(L::Spanish, "Español");
    languageDic.InsertOrAssign(L::French, "français");
    languageDic.InsertOrAssign(L::Indonesian, "Bahasa Indonesia");
    languageDic.InsertOrAssign(L::Italian, "Italiano");
    languageDic.InsertOrAssign(L::Japanese, "日本語");
    languageDic.InsertOrAssign(L::Korean, "한국인");
    languageDic.InsertOrAssign(L::Portuguese, "português");
    languageDic.InsertOrAssign(L::Russian, "русский");
    languageDic.InsertOrAssign(L::Thai, "ไทย");
    languageDic.InsertOrAssign(L::Turkish, "Türk");
    languageDic.InsertOrAssign(L::Vietnamese, "Tiếng Việt");

    if (LocalSave::HasKey(CURLANGUAGE)) {
        SetCurLang(static_cast<L>(LocalSave::GetInt(CURLANGUAGE)));
        return;
    }
    L device = DeviceLanguage();
    // The list has no plain Chinese entry, so without this step such a device would fall back to
    // English.
    if (device == L::Chinese) device = L::ChineseSimplified;
    SetCurLang(languageDic.Contains(device) ? device : L::English);
}
