/*
 * Turns a language into its name and the process locale into a language. Both lookups scan
 * constant tables and end in Unknown when no row matches. A locale is matched by its first two
 * letters, and only the zh row goes on to look at the region.
 */
#include "refdata/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

using L = SystemLanguage;

// The entry count is part of the type, so it must grow with the list.
constexpr std::array<std::pair<L, std::string_view>, 17> kNames{{
    {L::English, "English"},
    {L::Chinese, "Chinese"},
    {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"},
    {L::German, "German"},
    {L::Spanish, "Spanish"},
    {L::French, "French"},
    {L::Indonesian, "Indonesian"},
    {L::Italian, "Italian"},
    {L::Japanese, "Japanese"},
    {L::Korean, "Korean"},
    {L::Portuguese, "Portuguese"},
    {L::Russian, "Russian"},
    {L::Thai, "Thai"},
    {L::Turkish, "Turkish"},
    {L::Vietnamese, "Vietnamese"},
    {L::Unknown, "Unknown"},
}};

constexpr std::array<std::pair<std::string_view, L>, 14> kLocales{{
    {"en", L::English},    {"de", L::German},     {"es", L::Spanish},  {"fr", L::French},
    {"id", L::Indonesian}, {"it", L::Italian},    {"ja", L::Japanese}, {"ko", L::Korean},
    {"pt", L::Portuguese}, {"ru", L::Russian},    {"th", L::Thai},     {"tr", L::Turkish},
    {"vi", L::Vietnamese}, {"zh", L::Chinese},
}};

SystemLanguage Chinese(std::string_view locale) {
    // Offset 3 skips the two letters and the separator: zh_TW.UTF-8 gives TW, while plain zh is
    // too short and stays Chinese. The length test also keeps substr from throwing on a short
    // text.
    const std::string_view region = locale.size() >= 5 ? locale.substr(3, 2) : std::string_view();
    if (region == "CN" || region == "SG") return L::ChineseSimplified;
    if (region == "TW" || region == "HK" || region == "MO") return L::ChineseTraditional;
    return L::Chinese;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& [value, name] : kNames)
        if (value == language) return name;
    return "Unknown";
}

SystemLanguage DeviceLanguage() {
    const char* locale = nullptr;
    // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=de_DE gives
    // Unknown, not German.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) {
            locale = value;
            break;
        }
    if (!locale) return L::Unknown;
    const std::string_view text(locale);
    const std::string_view code = text.substr(0, 2);
    for (const auto& [prefix, language] : kLocales)
        if (code == prefix) return language == L::Chinese ? Chinese(text) : language;
    return L::Unknown;
}
