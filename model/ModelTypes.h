// The economy's shared vocabulary. Value names are part of stored keys ("World_1_Expand_Level") and of
// ad placement names, so they never change.
#pragma once

#include <string_view>

enum class UpgradeType { Add = 0, Merge = 1, Income = 2, Expand = 3 };
enum class ADType { FreeCash = 0, Boost = 1, DoubleProfit = 2, Offline = 3, ADUnlock = 4 };
enum class CurrencyType { Cash = 0, Diamond = 1 };

constexpr std::string_view UpgradeTypeName(UpgradeType type) {
    switch (type) {
        case UpgradeType::Add: return "Add";
        case UpgradeType::Merge: return "Merge";
        case UpgradeType::Income: return "Income";
        case UpgradeType::Expand: return "Expand";
    }
    return "";
}

constexpr std::string_view ADTypeName(ADType type) {
    switch (type) {
        case ADType::FreeCash: return "FreeCash";
        case ADType::Boost: return "Boost";
        case ADType::DoubleProfit: return "DoubleProfit";
        case ADType::Offline: return "Offline";
        case ADType::ADUnlock: return "ADUnlock";
    }
    return "";
}
