/*
 * Gives a bus message id its text by using the id's number as an index, so the names must stay in
 * the numeric order of the enum.
 */
#include "framework/bus/SendType.h"

#include <array>

std::string_view SendTypeName(SendType type) {
    // Ids start at 1, so slot 0 is a blank filler and TimeUpdate (1) finds names[1].
    static constexpr std::array<std::string_view, kSendTypeCount + 1> names = {
        "",
        "TimeUpdate", "LoadingProgress", "SignChane", "GradeChange", "ExpChange", "GoldChange",
        "ScoreChange", "RoleChange", "SignDayChange", "TryUnLockItem", "UnLockItemSuccess",
        "UseItemChange", "TaskComplete", "TaskValueChange", "LangChange", "OfflineTimeGain",
        "WorldChange", "ShowRate", "DiamondChange", "ShowFlyCoin", "ShowFlyReward", "HideFlyReward",
        "DoubleIncomeOpen", "BoostOpen", "OnStartADTime", "HideIncome", "OnFloorNumChange",
        "FloorUnlock", "OnUpgrade", "Merge", "CreateProduct", "FreshMerge", "FreshMergeBtn",
        "ADUnlock", "FreshItemClick", "FreshADUnlock", "FreshFingerPos", "ShoeFloorEarn",
        "OnFloorUpgrade", "FreshBackGround", "OnHoleUpgrade", "ShowEarn", "GetFX",
    };
    // A negative id turns into a huge unsigned number, so the single upper bound check covers both
    // ends and yields an empty view.
    const auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : std::string_view{};
}
