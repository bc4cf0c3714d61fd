// The world scene's vocabulary: object kinds, walking directions, spawn lanes, landscapes and the
// effect names. Effect and landscape values are also parts of asset names, so they never change.
#pragma once

#include <string_view>

enum class ObjectType { Static = 0, Plane = 1, Move = 2, Traffic = 3 };
enum class MoveDir { Front = 0, Static = 1, Back = 2 };
enum class Dir { Left = 0, Right = 1 };
enum class EnvType { City = 1, Grass = 2, Ice = 3, Sea = 4 };
enum class FXType { HurtFX = 0, SignFX = 1, BrokenFX = 2, UnlockFX = 3 };
enum class ItemState { None = 0, InUse = 1 };

constexpr std::string_view FXTypeName(FXType type) {
    switch (type) {
        case FXType::HurtFX: return "HurtFX";
        case FXType::SignFX: return "SignFX";
        case FXType::BrokenFX: return "BrokenFX";
        case FXType::UnlockFX: return "UnlockFX";
    }
    return "";
}
