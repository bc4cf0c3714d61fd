#include "refdata/RefLanguage.h"

#include "framework/bus/Send.h"

namespace {

// Built by appending: GCC 12 warns falsely on std::string::replace at -O3.
std::string WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool escape = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
        out.push_back(escape ? '\n' : text[i]);
        i += escape ? 1 : 0;
    }
    return out;
}

}  // namespace

void RefLanguage::SetCurLang(SystemLanguage language) {
    engine::Log::Info("Set Language :{0}", SystemLanguageName(language));
    curLang = language;
    Send::SendMsg(SendType::LangChange);
}

std::string RefLanguage::GetValue(const std::string& key) {
    if (key.empty()) return {};
    const RefLanguage* ref = cacheMap.Find(key);
    std::string value;
    if (ref) {
        const bool chinese = curLang == SystemLanguage::Chinese || curLang == SystemLanguage::ChineseSimplified;
        value = WithLineBreaks(chinese ? ref->CN : ref->Key);
    }
    if (!value.empty()) return value;
    if (!ref) engine::Log::Info("error RefLanguage key:{0}", key);
    return key;
}

// Dormant path: the game never loads this table. When it is loaded, every row re-reads the device
// language first, as the framework always did.
bool RefLanguage::LoadByLine(const TableRow& row, int lineNumber) {
    RefBase::LoadByLine(row, lineNumber);
    SetCurLang(DeviceLanguage());
    Key = GetString("Key");
    CN = GetString("CN");
    return true;
}
