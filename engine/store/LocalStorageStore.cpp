/*
 * Keeps each value as one localStorage item whose text starts with a type letter and a colon, for
 * example i:12. Load decodes the items under kPrefix at construction and puts unreadable ones
 * aside; afterwards reads and sets touch only memory, and Commit writes the entries whose change
 * number is not 0. Items are written one by one, so a refused one stays pending while others land.
 * IndexedDbStore uses the same encoding.
 */
#include "engine/store/LocalStorageStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace engine {
namespace {

// The whole text must be the number: a hand-edited "12abc" is damage, not 12.
std::optional<long long> ParseInteger(const std::string& text) {
    // Without this an empty text could pass as 0: nothing is converted, yet *end is the
    // terminator.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    // ERANGE also flags a tiny (subnormal) float, which is a value we wrote ourselves; only overflow is damage.
    if (*end || !std::isfinite(value) || (errno == ERANGE && std::fabs(value) >= 1.0f)) return std::nullopt;
    return value;
}

}  // namespace

LocalStorageStore::LocalStorageStore(std::unique_ptr<StorageArea> area) : area_(std::move(area)) { Load(); }

// Writes the last changes; area_ still exists here, as members are destroyed after this body.
LocalStorageStore::~LocalStorageStore() { Commit(); }

void LocalStorageStore::EncodeInto(const Value& value, std::string& out) {
    char number[32];
    if (const int* i = std::get_if<int>(&value)) {
        std::snprintf(number, sizeof number, "i:%d", *i);
        out.assign(number);
    } else if (const float* f = std::get_if<float>(&value)) {
        std::snprintf(number, sizeof number, "f:%.9g", static_cast<double>(*f));  // 9 digits: exact for any float
        out.assign(number);
    } else {
        out.assign("s:").append(std::get<std::string>(value));
    }
}

std::string LocalStorageStore::Encode(const Value& value) {
    std::string text;
    EncodeInto(value, text);
    return text;
}

std::optional<LocalStorageStore::Value> LocalStorageStore::Decode(std::string_view text) {
    // Two characters are enough: s: alone is the empty string, while i: and f: alone fail in the
    // parsers.
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string body(text.substr(2));
    switch (text[0]) {
        case 'i':
            // The parser works in long long, so 2147483648 parses but is rejected here instead of
            // being cut to fit an int.
            if (const auto i = ParseInteger(body); i && *i >= INT32_MIN && *i <= INT32_MAX)
                return Value(static_cast<int>(*i));
            return std::nullopt;
        case 'f':
            if (const auto f = ParseFloat(body)) return Value(*f);
            return std::nullopt;
        case 's':
            return Value(body);
        default:
            return std::nullopt;
    }
}

void LocalStorageStore::Load() {
    for (const std::string& item : area_->Keys()) {
        if (item.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        const std::optional<std::string> text = area_->GetItem(item);
        if (!text) continue;
        if (auto value = Decode(*text)) {
            KeepAsStored(item.substr(kPrefix.size()), std::move(*value));
        } else {
            SetAside(item, *text, text->empty() ? "empty" : "not a value of the game");
        }
    }
}

void LocalStorageStore::SetAside(const std::string& item, const std::string& text, std::string_view problem) {
    Store::NoteSetAside();
    const std::string key = item.substr(kPrefix.size());
    std::string aside;
    // Tries names until one is free, so no earlier set-aside text is overwritten: the first has no
    // suffix, the next adds .1 after the time, then .2.
    for (int n = 0; aside.empty() || area_->GetItem(aside); ++n)
        aside = std::string(kDamagedPrefix) + std::to_string(std::time(nullptr)) + (n ? "." + std::to_string(n) : "") +
                "/" + key;
    // Copy first, remove second: a kill in between leaves the value twice, not lost. If the copy
    // is refused, the item stays where it is.
    if (area_->SetItem(aside, text)) {
        area_->RemoveItem(item);
        Log::Warning("Saved value of {0} cannot be read ({1}); kept it as {2} and using the default", key, problem,
                     aside);
    } else {
        Log::Warning("Saved value of {0} cannot be read ({1}); using the default", key, problem);
    }
}

bool LocalStorageStore::Write(const std::string& key, const Entry& entry) {
    item_.assign(kPrefix).append(key);
    if (!entry.present) {
        area_->RemoveItem(item_);
        return true;
    }
    EncodeInto(entry.value, text_);
    return area_->SetItem(item_, text_);
}

void LocalStorageStore::Commit() {
    bool refused = false;
    for (auto& [key, entry] : entries_) {
        if (entry.changed == 0) continue;
        if (Write(key, entry)) {
            // 0 marks the entry as written; a deleted one stays in the map, not present, and is
            // not removed again by later commits.
            entry.changed = 0;
        } else {
            refused = true;  // stays changed: written when the browser has room again
        }
    }
    if (refused && !refusedLogged_)
        Log::Error("Save in the browser's storage cannot be written (it refused, likely full); this run keeps its "
                   "progress in memory and tries again every frame");
    if (!refused && refusedLogged_) Log::Info("Save in the browser's storage is written again");
    refusedLogged_ = refused;
}

}  // namespace engine
