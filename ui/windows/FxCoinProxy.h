// One flying coin of the gold bar, on a pooled node: it bursts out to a random point around its start,
// then flies to the target at a steady speed and goes back to the pool.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

class FxCoinProxy : public engine::ComponentOf<FxCoinProxy> {
public:
    static constexpr const char* kTypeName = "FxCoinProxy";

    engine::Image* imgCoin = nullptr;  // child "imgIcon"
    engine::Vec3 spawnPos{};           // world space
    engine::Vec3 flyPos{};             // burst point around the start
    engine::Vec3 targetPos{};          // world space
    engine::Tween tweener;
    bool canCollect = false;           // the burst has finished
    float speed = 5.0f;                // world units per second toward the target

    void SetData(const std::string& iconStr);
    void Spawn(engine::Vec3 spawnPos, engine::Vec3 targetPos, float radius, float size);
    void Collect();
    void ClearData();
    void PointerEnter() {}
};
