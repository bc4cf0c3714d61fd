/*
 * Settles the stored consent answer, then brings up advertising in a fixed order: the network gets
 * its ad units before the ad manager starts. A declined answer stops neither call.
 */
#include "ads/vexa/AdConsent.h"

#include <optional>

#include "ads/SDKBundle.h"
#include "ads/vexa/AdManager.h"
#include "engine/core/Log.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"

namespace Vexa {
namespace {

// Anything but a stored 0 or 1 (a hand-edited save) is asked again, which here means granted.
int StoredAnswer() {
    const std::optional<int> stored = LocalSave::TryGetInt(SaveKeys::AD_CONSENT);
    if (stored && (*stored == AdConsent::kGranted || *stored == AdConsent::kDeclined)) return *stored;
    // Separates a first start, which has no key and gets no warning, from an unusable value such
    // as 2; both are overwritten with kGranted.
    if (LocalSave::HasKey(SaveKeys::AD_CONSENT))
        engine::Log::Warning("stored {0} is not a consent answer; asking again", SaveKeys::AD_CONSENT);
    LocalSave::SetInt(SaveKeys::AD_CONSENT, AdConsent::kGranted);
    return AdConsent::kGranted;
}

}  // namespace

void AdConsent::Run(bool platformConsent) {
    // With platformConsent the stored answer is neither read nor written here; Record does the
    // writing.
    if (!platformConsent && StoredAnswer() == kDeclined)
        engine::Log::Info("ad consent declined: non-personalised advertisements");
    const SDKBundle::Settings& settings = SDKBundle::GetSettings();
    SDKBundle::Network().Initialize(settings.rewardedAdUnitId, settings.interstitialAdUnitId);
    AdManager::Instance().Init();
}

void AdConsent::Record(bool granted) {
    engine::Log::Info("the consent platform answered: {0}", granted ? "granted" : "not granted");
    LocalSave::SetInt(SaveKeys::AD_CONSENT, granted ? kGranted : kDeclined);
}

}  // namespace Vexa
