// The consent step of the bundle: records the player's consent to advertising under its own key,
// initialises the ad network with the build's ad units and then starts the ad manager. The local
// network gathers nothing personal, so a first start records consent to non-personalised ads
// without asking. A platform with a consent platform of its own (the browser with a publisher) asks
// there and records the answer when it comes; until then nothing personal is allowed.
#pragma once

namespace Vexa {

class AdConsent {
public:
    static constexpr int kGranted = 1;
    static constexpr int kDeclined = 0;  // non-personalised advertisements only

    static void Run(bool platformConsent = false);
    static void Record(bool granted);  // the consent platform's answer
};

}  // namespace Vexa
