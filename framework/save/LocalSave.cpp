/*
 * Forwards each read and write to the current key-value store and maps two types onto simpler
 * ones: booleans onto int and doubles onto text. Plain getters fall back to a default, while the
 * TryGet forms return nullopt so that the caller can tell a failed read from a real value.
 */
#include "framework/save/LocalSave.h"

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "framework/tools/NumberText.h"

namespace {

// Looked up on every call and not kept, so these methods follow a change of the current store.
engine::KeyValueStore& Current() { return engine::Store::Current(); }

}  // namespace

bool LocalSave::HasKey(std::string_view key) { return Current().HasKey(key); }

int LocalSave::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
void LocalSave::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}
void LocalSave::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void LocalSave::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    // The default applies only to an absent key. A stored 0 or 2, or a text value, reads false
    // even when the default is true.
    const auto stored = Current().FindInt(key);
    if (!stored) return HasKey(key) ? false : defaultValue;  // a value of another type is not 1
    return *stored == 1;
}
void LocalSave::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

std::optional<int> LocalSave::TryGetInt(std::string_view key) { return Current().FindInt(key); }
std::optional<float> LocalSave::TryGetFloat(std::string_view key) { return Current().FindFloat(key); }
std::optional<std::string> LocalSave::TryGetString(std::string_view key) { return Current().FindString(key); }

void LocalSave::SetDouble(std::string_view key, double value) {
    // Digits past the 15th are lost: 0.1 + 0.2, held in memory as 0.30000000000000004, reads back
    // as 0.3.
    SetString(key, FormatGeneralText(value, 15).View());
}

std::optional<double> LocalSave::TryGetDouble(std::string_view key) {
    const auto text = TryGetString(key);
    // Absent key, value of another type and unparsable text all end as nullopt here; GetDouble
    // asks HasKey to separate the first from the others.
    return text ? ParseDecimal(*text) : std::nullopt;
}

double LocalSave::GetDouble(std::string_view key, double defaultValue) {
    if (const auto value = TryGetDouble(key)) return *value;
    // An absent key is normal and stays silent. A present one that gave no number is reported,
    // including a value stored as another type.
    if (HasKey(key)) WarnUndecodable(key, "it is not a number");
    return defaultValue;
}

void LocalSave::DeleteAll() { Current().DeleteAll(); }
void LocalSave::SaveAll() { Current().Commit(); }

// Only logs: the stored value stays in place until something sets the key again. GetList reports
// its decoding failures here too.
void LocalSave::WarnUndecodable(std::string_view key, std::string_view problem) {
    engine::Log::Warning("Saved value of {0} cannot be read ({1}); using the default", key, problem);
}
