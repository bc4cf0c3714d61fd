#include "engine/ui/Text.h"

#include "engine/ui/UiFields.h"

namespace engine {

namespace {
constexpr const char* kAlignments[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

void Text::ReadFields(const nlohmann::json& fields) {
    ReadGraphicFields(fields);
    text_ = fields.value("text", text_);
    fontSize_ = fields.value("fontSize", fontSize_);
    uifields::ReadChoice(fields, "alignment", kAlignments, alignment_);
    bold_ = fields.value("bold", bold_);
    richText_ = fields.value("richText", richText_);
    if (fields.contains("outline")) {
        Color colour = Color::Clear();
        uifields::ReadColor(fields, "outline", colour);
        if (colour.a > 0) outline_ = colour;
    }
}

}  // namespace engine
