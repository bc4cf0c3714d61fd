/*
 * Holds the current sound output and rating prompt in one replaceable slot each. The slots are
 * function-local statics, built with the local implementation on first use, so static
 * initialisation order does not matter.
 */
#include "engine/services/Services.h"

namespace engine {
namespace {

std::unique_ptr<AudioOutput>& AudioSlot() {
    static std::unique_ptr<AudioOutput> slot = std::make_unique<SilentAudioOutput>();
    return slot;
}

std::unique_ptr<RatingPrompt>& RatingSlot() {
    static std::unique_ptr<RatingPrompt> slot = std::make_unique<DesktopRatingPrompt>();
    return slot;
}

}  // namespace

AudioOutput& Services::Audio() { return *AudioSlot(); }
RatingPrompt& Services::Rating() { return *RatingSlot(); }

void Services::UseAudio(std::unique_ptr<AudioOutput> output) {
    // The assignment destroys the previous output.
    AudioSlot() = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

void Services::UseRating(std::unique_ptr<RatingPrompt> prompt) {
    RatingSlot() = prompt ? std::move(prompt) : std::make_unique<DesktopRatingPrompt>();
}

}  // namespace engine
