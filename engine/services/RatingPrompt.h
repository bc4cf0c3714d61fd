// The platform's store-rating prompt, reached the way a phone offers it: a static operation of a
// native class, called by name, without arguments or result. Owned by engine::Services.
// DesktopRatingPrompt is the local implementation: it logs that it was asked and does nothing else.
#pragma once

#include <string_view>

namespace engine {

class RatingPrompt {
public:
    virtual ~RatingPrompt() = default;
    virtual void Show(std::string_view nativeClass, std::string_view operation) = 0;
};

class DesktopRatingPrompt : public RatingPrompt {
public:
    void Show(std::string_view nativeClass, std::string_view operation) override;
};

}  // namespace engine
