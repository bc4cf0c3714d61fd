// BlobShadow: a soft dark disc lying flat at the node's world position (radius in world units at
// node scale 1). Cheaper and steadier than a real shadow for small objects on flat ground.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public ComponentOf<BlobShadow> {
public:
    void ReadFields(const nlohmann::json& fields) override;

    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }

private:
    float radius_ = 0.5f;
    float opacity_ = 0.35f;
};

}  // namespace engine
