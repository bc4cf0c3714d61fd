/*
 * Reads an image's template fields and looks its sprite up late: reading stores only the name, and
 * the first GetSprite call searches the atlas and keeps the answer. The name, the pointer and the
 * resolved flag form one state and must change together.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/ColorText.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
// Each table lists its names in the order of the matching enum in Image.h; keep the two in step.
constexpr const char* kShapes[] = {"rect", "rounded", "circle"};
constexpr const char* kTypes[] = {"simple", "filled", "sliced"};
constexpr const char* kFillMethods[] = {"horizontal", "vertical", "radial360"};
}  // namespace

const Sprite* Image::GetSprite() const {
    if (!spriteResolved_) {
        // Set before the search, so a name that fails is neither searched for nor logged again.
        spriteResolved_ = true;
        sprite_ = SpriteAtlas::Find(spriteName_);
        if (!sprite_)
            Log::Error("Image on {0}: sprite \"{1}\" not found; drawn as a plain shape",
                       GetNode() ? GetNode()->Name() : std::string("?"), spriteName_);
    }
    return sprite_;
}

void Image::SetSprite(const Sprite* sprite) {
    sprite_ = sprite;
    spriteResolved_ = true;
    spriteName_ = sprite ? sprite->pack + "/" + sprite->name : std::string();
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::ReadFields(const nlohmann::json& fields) {
    ReadGraphicFields(fields);
    if (const auto it = fields.find("sprite"); it != fields.end()) {
        spriteName_ = it->get<std::string>();
        sprite_ = nullptr;
        // An empty name counts as resolved: there is nothing to find and no error to log.
        spriteResolved_ = spriteName_.empty();
    }
    ReadChoice(fields, "shape", kShapes, shape_, "Image");
    radius_ = FieldValue(fields, "radius", radius_);
    ReadChoice(fields, "imageType", kTypes, type_, "Image");  // "type" names the component
    ReadChoice(fields, "fillMethod", kFillMethods, fillMethod_, "Image");
    fillOrigin_ = FieldValue(fields, "fillOrigin", fillOrigin_);
    SetFillAmount(FieldValue(fields, "fillAmount", fillAmount_));
}

}  // namespace engine
