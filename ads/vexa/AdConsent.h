// The consent step of the bundle: records the player's consent to advertising under its own key,
// initialises the ad network with the build's ad units and then starts the ad manager. The local
// network gathers nothing personal, so a first start records consent to non-personalised ads
// without asking; a platform that must ask shows its dialog before Run.
#pragma once

namespace Vexa {

class AdConsent {
public:
    static constexpr int kGranted = 1;
    static constexpr int kDeclined = 0;  // non-personalised advertisements only

    static void Run();
};

}  // namespace Vexa
