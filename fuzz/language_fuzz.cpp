// libFuzzer entry for the localisation table: any bytes through the table parser into RefLanguage,
// then every key's text looked up in both languages. Nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefLanguage.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RawTable raw = D2TableMgr::LoadTableByText("language", text);
    RefLanguage::cacheMap.clear();
    D2TableMgr::LoadByTable<RefLanguage>(RefLanguage::cacheMap, raw);
    std::vector<std::string> keys;
    for (const auto& [key, record] : RefLanguage::cacheMap) {
        if (RefLanguage::GetRef(key) != &record) __builtin_trap();
        keys.push_back(key);
    }
    keys.emplace_back("no such key");
    for (const SystemLanguage language : {SystemLanguage::ChineseSimplified, SystemLanguage::English}) {
        RefLanguage::curLang = language;
        for (const std::string& key : keys) (void)RefLanguage::GetValue(key);
    }
    return 0;
}
