// The player's balances: gold (the working currency) and diamonds (kept, never earned or spent here).
// A plain singleton; Init reads both once at start-up, after which every change is stored at once
// ("Gold", "Diamond") and announced (GoldChange with the new balance, DiamondChange with none).
#pragma once

#include <string_view>

#include "framework/bus/Args.h"
#include "framework/singleton/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    // Where Init keeps a stored "Gold" text that is not a finite number before starting from 0.
    static constexpr std::string_view GOLD_BACKUP = "Gold_Damaged";

    void Init();
    void Clear() {}

    double Gold() const { return m_gold; }
    // Any finite value, negative included; a non-finite one is refused with an error line.
    void SetGold(double value);
    double Diamond() const { return m_diamond; }
    void SetDiamond(double value);  // rounded to a whole number, halves to even

    void AddCash(double value) { SetGold(Gold() + value); }
    void AddDiamond(double value) { SetDiamond(Diamond() + value); }

private:
    friend class Singleton<CurrencyMgr>;
    CurrencyMgr() = default;

    static double LoadGold();
    static double LoadDiamond();

    double m_gold = 0;
    Args goldChangeArgs_{Arg{0.0}};  // reused: a catch every frame must not allocate
    double m_diamond = 0;
};
