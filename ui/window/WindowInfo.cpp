/*
 * Fills a window's settings from its asset's JSON. Enumerated fields go through ReadEnum, which
 * takes a number itself and leaves the rest to the name lookup; each other field passes its
 * current value as the fallback.
 */
#include "ui/window/WindowInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"

namespace {

// The array's length also bounds the numbers ReadEnum accepts, so a new enumerator needs its name
// here.
constexpr const char* kWindowTypes[] = {"Normal", "Modal", "Tips", "System"};
constexpr const char* kAnimTypes[] = {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};

// By name or by number, as an enumeration would be written; anything else keeps the default.
template <class E, std::size_t N>
void ReadEnum(const nlohmann::json& fields, const char* key, const char* const (&names)[N], E& value) {
    const auto it = fields.find(key);
    // -1 stands for a missing or non-integer entry and fails the range test below. For windowType,
    // 1 gives Modal directly, while "Modal" or 7 goes on to ReadChoice.
    const int number = it != fields.end() && it->is_number_integer() ? it->get<int>() : -1;
    if (number >= 0 && number < static_cast<int>(N)) {
        value = static_cast<E>(number);
        return;
    }
    engine::ReadChoice(fields, key, names, value, "WindowInfo");
}

}  // namespace

void WindowInfo::ReadFields(const nlohmann::json& fields) {
    ReadEnum(fields, "windowType", kWindowTypes, windowType);
    ReadEnum(fields, "openAnimType", kAnimTypes, openAnimType);
    ReadEnum(fields, "closeAnimType", kAnimTypes, closeAnimType);
    animTime = engine::FieldValue(fields, "animTime", animTime);
    closeOnEmpty = engine::FieldValue(fields, "closeOnEmpty", closeOnEmpty);
    mask = engine::FieldValue(fields, "mask", mask);
    defaultPos = engine::ReadVec3(fields, "defaultPos", defaultPos, "WindowInfo");
    openPos = engine::ReadVec3(fields, "openPos", openPos, "WindowInfo");
    group = engine::FieldValue(fields, "group", group);
}
