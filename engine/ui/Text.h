// Text: a label's string. Layout, font and drawing arrive with the UI renderer; for now the text is
// what the game reads and writes.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Text : public ComponentOf<Text> {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::string text_;
};

}  // namespace engine
