// Image: a coloured rectangle, rounded rectangle or circle, or a sprite from an atlas, optionally
// filled only in part (fill amount). Drawn by the renderer over its node's rect; a raycast target by
// default. Template fields as the UI components' list gives them, except the image type, which is
// "imageType" ("simple" | "filled" | "sliced"): "type" already names the component in a template.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageShape { Rect, Rounded, Circle };
enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public ComponentOf<Image, Graphic> {
public:
    // The sprite, resolved from its "Pack/Name" on first use; nullptr draws the plain shape. A name that
    // finds no sprite is logged once per image.
    const Sprite* GetSprite() const;
    void SetSprite(const Sprite* sprite);  // nullptr clears it
    const std::string& SpriteName() const { return spriteName_; }

    ImageShape Shape() const { return shape_; }
    void SetShape(ImageShape shape) { shape_ = shape; }
    float Radius() const { return radius_; }  // points, rounded corners
    void SetRadius(float points) { radius_ = points; }
    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to [0, 1]

    void ReadFields(const nlohmann::json& fields) override;

private:
    std::string spriteName_;  // "Pack/Name"
    mutable const Sprite* sprite_ = nullptr;
    mutable bool spriteResolved_ = true;
    ImageShape shape_ = ImageShape::Rect;
    float radius_ = 0;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
};

}  // namespace engine
