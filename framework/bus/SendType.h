// Message ids of the bus. The numbers are a contract between the game's parts: never renumber.
#pragma once

#include <cstdint>

enum class SendType : std::int32_t {
    TimeUpdate = 1,
    LoadingProgress = 2,
    SignChane = 3,
    GradeChange = 4,
    ExpChange = 5,
    GoldChange = 6,         // [0] double: new gold balance
    ScoreChange = 7,
    RoleChange = 8,
    SignDayChange = 9,
    TryUnLockItem = 10,
    UnLockItemSuccess = 11,
    UseItemChange = 12,
    TaskComplete = 13,
    TaskValueChange = 14,
    LangChange = 15,        // none
    OfflineTimeGain = 16,
    WorldChange = 17,       // [0] int: id of the world that was left
    ShowRate = 18,          // none
    DiamondChange = 19,     // none
    ShowFlyCoin = 20,       // [0] CurrencyType, [1] Vec3 start in world space, [2] int coins
    ShowFlyReward = 21,     // none
    HideFlyReward = 22,     // none
    DoubleIncomeOpen = 23,  // [0] bool
    BoostOpen = 24,         // [0] bool
    OnStartADTime = 25,     // [0] ADType, optional [1] float extra seconds
    HideIncome = 26,        // [0] bool
    OnFloorNumChange = 27,  // none
    FloorUnlock = 28,       // none, or [0] int level
    OnUpgrade = 29,         // [0] UpgradeType
    Merge = 30,             // [0] int kept FloorID, [1] int consumed FloorID
    CreateProduct = 31,
    FreshMerge = 32,
    FreshMergeBtn = 33,     // none
    ADUnlock = 34,
    FreshItemClick = 35,    // [0] UpgradeType
    FreshADUnlock = 36,     // none, or [0] bool
    FreshFingerPos = 37,    // [0] Node* button, [1] UpgradeType
    ShoeFloorEarn = 38,
    OnFloorUpgrade = 39,
    FreshBackGround = 40,   // [0] int
    OnHoleUpgrade = 41,     // [0] int new Expand level
    ShowEarn = 42,          // [0] double base gain
    GetFX = 43,             // [0] FXType, [1] Node* where
};
