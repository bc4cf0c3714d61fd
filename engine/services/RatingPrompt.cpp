/*
 * Answers a rating request on desktop by logging the class and operation asked for.
 */
#include "engine/services/RatingPrompt.h"

#include "engine/core/Log.h"

namespace engine {

void DesktopRatingPrompt::Show(std::string_view nativeClass, std::string_view operation) {
    Log::Info("rating prompt asked ({0}.{1}): no store on this platform", nativeClass, operation);
}

}  // namespace engine
