// LanguageMgr: the list of interface languages and the player's choice. Dormant in this game: nothing
// calls Init, so no language is ever set. Plain singleton.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/OrderedMap.h"
#include "framework/singleton/Singleton.h"
#include "refdata/SystemLanguage.h"

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    static constexpr const char* CURLANGUAGE = "CurLanguage";  // int: a SystemLanguage value

    SystemLanguage curLang = SystemLanguage::English;
    engine::OrderedMap<SystemLanguage, std::string> languageDic;  // language -> its own name, in menu order

    SystemLanguage CurLang() const { return curLang; }
    // Stores the language, writes CurLanguage and sends LangChange.
    void SetCurLang(SystemLanguage language);

    // Fills languageDic; takes the stored language, else the device language (plain Chinese read as
    // simplified) when it is offered, else English.
    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    void SwitchLanguage() {}

private:
    friend class Singleton<LanguageMgr>;
    LanguageMgr() = default;
};
