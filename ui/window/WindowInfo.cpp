#include "ui/window/WindowInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kWindowTypes[] = {"Normal", "Modal", "Tips", "System"};
constexpr const char* kAnimTypes[] = {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};

// By name or by number, as an enumeration would be written; anything else keeps the default.
template <class E, std::size_t N>
void ReadEnum(const nlohmann::json& fields, const char* key, const char* const (&names)[N], E& value) {
    const auto it = fields.find(key);
    if (it == fields.end()) return;
    if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < static_cast<int>(N)) {
        value = static_cast<E>(it->get<int>());
        return;
    }
    if (it->is_string())
        for (std::size_t i = 0; i < N; ++i)
            if (it->get<std::string>() == names[i]) {
                value = static_cast<E>(i);
                return;
            }
    engine::Log::Error("WindowInfo: \"{0}\" has an unknown value {1}; default kept", key, it->dump());
}

}  // namespace

void WindowInfo::ReadFields(const nlohmann::json& fields) {
    ReadEnum(fields, "windowType", kWindowTypes, windowType);
    ReadEnum(fields, "openAnimType", kAnimTypes, openAnimType);
    ReadEnum(fields, "closeAnimType", kAnimTypes, closeAnimType);
    animTime = fields.value("animTime", animTime);
    closeOnEmpty = fields.value("closeOnEmpty", closeOnEmpty);
    mask = fields.value("mask", mask);
    defaultPos = engine::ReadVec3(fields, "defaultPos", defaultPos, "WindowInfo");
    openPos = engine::ReadVec3(fields, "openPos", openPos, "WindowInfo");
    group = fields.value("group", group);
}
