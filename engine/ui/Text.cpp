#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace engine {

void Text::ReadFields(const nlohmann::json& fields) {
    text_ = fields.value("text", text_);
}

}  // namespace engine
