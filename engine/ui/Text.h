// Text: a label. Under a UI canvas it is laid out in its node's rect; elsewhere the renderer places it
// in the world at its node's projected position. Supports the rich-text subset <color=#RRGGBB>,
// <size=N> and <b> when richText is on. Not a raycast target by default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

// Rows Upper/Middle/Lower, columns Left/Center/Right, in that order.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public ComponentOf<Text, Graphic> {
public:
    Text() { SetRaycastTarget(false); }

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text); }  // into the kept buffer: no allocation once it fits
    void ReserveText(std::size_t length) { text_.reserve(length); }
    float FontSize() const { return fontSize_; }  // points
    void SetFontSize(float points) { fontSize_ = points; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool Bold() const { return bold_; }
    bool RichText() const { return richText_; }
    const std::optional<Color>& Outline() const { return outline_; }  // none: no outline
    void SetOutline(std::optional<Color> colour) { outline_ = colour; }

    void ReadFields(const nlohmann::json& fields) override;

private:
    std::string text_;
    float fontSize_ = 28;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool bold_ = false;
    bool richText_ = true;
    std::optional<Color> outline_;
};

}  // namespace engine
