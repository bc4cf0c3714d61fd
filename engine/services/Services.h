// Where the game finds what a phone would provide. Each service starts as its local implementation;
// a platform installs its own with the matching Use...() before the game starts, and tests install
// fakes. Main thread only. A reference returned here stays valid until the next Use...() of that kind.
#pragma once

#include <memory>

#include "engine/services/AudioOutput.h"
#include "engine/services/RatingPrompt.h"

namespace engine {

class Services {
public:
    static AudioOutput& Audio();
    static RatingPrompt& Rating();

    // nullptr puts the local implementation back.
    static void UseAudio(std::unique_ptr<AudioOutput> output);
    static void UseRating(std::unique_ptr<RatingPrompt> prompt);
};

}  // namespace engine
