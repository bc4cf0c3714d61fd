// RefLanguage: the two-column text table (a key and its simplified-Chinese text) and the current
// language. This game never loads the table, so GetValue hands back the key itself, with an info line.
// Main thread; the cache would be filled once at start-up.
#pragma once

#include <string>

#include "framework/tools/Util.h"
#include "refdata/RefBase.h"
#include "refdata/SystemLanguage.h"

class RefLanguage : public RefRecord<RefLanguage, std::string> {
public:
    static constexpr const char* kTypeName = "RefLanguage";

    std::string Key;  // the source text, shown for every language but Chinese
    std::string CN;   // simplified Chinese

    static inline SystemLanguage curLang = SystemLanguage::English;
    static SystemLanguage CurLang() { return curLang; }
    // Logs "Set Language :<name>", stores the language and sends LangChange.
    static void SetCurLang(SystemLanguage language);

    // The text of `key` in the current language ("\n" written as backslash-n becomes a line break);
    // the key itself when there is no text, logging "error RefLanguage key:<key>" when no row exists.
    static std::string GetValue(const std::string& key);
    template <class... A>
    static std::string GetValueParam(const std::string& key, const A&... args) {
        return Util::Format(GetValue(key), args...);
    }

    std::string GetFirstKeyName() const override { return "Key"; }
    bool LoadByLine(const TableRow& row, int lineNumber) override;
};
