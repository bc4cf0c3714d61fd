/*
 * Reads a label's template fields on top of those every Graphic has, with each current value
 * passed as the fallback.
 */
#include "engine/ui/Text.h"

#include "engine/core/ColorText.h"
#include "engine/core/FieldRead.h"

namespace engine {

namespace {
// Row by row, in the order of TextAlignment; keep both in step.
constexpr const char* kAlignments[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

void Text::ReadFields(const nlohmann::json& fields) {
    ReadGraphicFields(fields);
    text_ = FieldValue(fields, "text", text_);
    fontSize_ = FieldValue(fields, "fontSize", fontSize_);
    ReadChoice(fields, "alignment", kAlignments, alignment_, "Text");
    bold_ = FieldValue(fields, "bold", bold_);
    richText_ = FieldValue(fields, "richText", richText_);
    // Alpha 0 stands for no outline given, so such a colour leaves the present outline_ alone.
    if (const Color colour = ReadColor(fields, "outline", Color::Clear(), "Text"); colour.a > 0) outline_ = colour;
}

}  // namespace engine
