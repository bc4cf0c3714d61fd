#include "model/CurrencyMgr.h"

#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "framework/tools/NumberText.h"
#include "framework/tools/Util.h"

namespace {

// The stored text of a balance key whatever its type, for the log and the backup.
std::string StoredText(std::string_view key) {
    if (auto text = LocalSave::TryGetString(key)) return *text;
    if (auto i = LocalSave::TryGetInt(key)) return std::to_string(*i);
    if (auto f = LocalSave::TryGetFloat(key)) return FormatGeneral(*f, 9);
    return {};
}

// A hand-edited store may hold the balance as a number instead of text; its value is the player's.
std::optional<double> StoredNumber(std::string_view key) {
    if (auto value = LocalSave::TryGetDouble(key)) return value;
    if (auto i = LocalSave::TryGetInt(key)) return *i;
    if (auto f = LocalSave::TryGetFloat(key)) return *f;
    return std::nullopt;
}

}  // namespace

void CurrencyMgr::Init() {
    m_gold = LoadGold();
    m_diamond = LoadDiamond();
}

// A Gold that is not a finite number must never reach prices or comparisons: the text is kept aside
// for whoever repairs the save, and the balance restarts from 0.
double CurrencyMgr::LoadGold() {
    if (!LocalSave::HasKey(SaveKeys::GOLD)) return 0;
    const std::optional<double> value = StoredNumber(SaveKeys::GOLD);
    if (value && std::isfinite(*value)) return *value;
    const std::string text = StoredText(SaveKeys::GOLD);
    engine::Log::Error("stored Gold \"{0}\" is not a finite number; kept under {1}, starting from 0", text,
                       GOLD_BACKUP);
    LocalSave::SetString(GOLD_BACKUP, text);
    engine::Store::NoteSetAside();
    LocalSave::SetDouble(SaveKeys::GOLD, 0);
    return 0;
}

double CurrencyMgr::LoadDiamond() {
    double value = 0;
    if (!Util::TryDoubleParse(LocalSave::GetString(SaveKeys::DIAMOND, "0"), value)) return 0;
    return std::nearbyint(value);
}

void CurrencyMgr::SetGold(double value) {
    if (!std::isfinite(value)) {
        engine::Log::Error("Gold cannot become {0}; the balance stays {1}", value, m_gold);
        return;
    }
    m_gold = value;
    LocalSave::SetDouble(SaveKeys::GOLD, value);
    goldChangeArgs_[0] = Arg{value};
    Send::SendMsg(SendType::GoldChange, goldChangeArgs_);
}

// nearbyint rounds in the default mode, to nearest with halves to even (2.5 -> 2, 3.5 -> 4).
void CurrencyMgr::SetDiamond(double value) {
    if (!std::isfinite(value)) {
        engine::Log::Error("Diamond cannot become {0}; the balance stays {1}", value, m_diamond);
        return;
    }
    m_diamond = std::nearbyint(value) + 0.0;  // + 0.0: no "-0" in the store
    LocalSave::SetString(SaveKeys::DIAMOND, fmt::format("{:.0f}", m_diamond));
    Send::SendMsg(SendType::DiamondChange);
}
