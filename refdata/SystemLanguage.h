// SystemLanguage: the interface languages a device can report, with their stored numbers (the
// CurLanguage key holds them: never renumber). DeviceLanguage reads the process locale.
#pragma once

#include <string_view>

enum class SystemLanguage {
    English = 0,
    Chinese = 1,  // plain Chinese, as some devices report it
    ChineseSimplified = 2,
    ChineseTraditional = 3,
    German = 4,
    Spanish = 5,
    French = 6,
    Indonesian = 7,
    Italian = 8,
    Japanese = 9,
    Korean = 10,
    Portuguese = 11,
    Russian = 12,
    Thai = 13,
    Turkish = 14,
    Vietnamese = 15,
    Unknown = 99,
};

std::string_view SystemLanguageName(SystemLanguage language);  // "ChineseSimplified"
// From LC_ALL, LC_MESSAGES or LANG ("zh_CN.UTF-8" -> ChineseSimplified); Unknown when none fits.
SystemLanguage DeviceLanguage();
