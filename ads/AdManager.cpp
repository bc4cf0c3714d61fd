#include "ads/AdManager.h"

#include "engine/core/Log.h"

void AdManager::Init() {}

bool AdManager::IsRewardADReady() { return false; }

void AdManager::ShowRewardAD(const std::string& name, Callback, Callback) {
    engine::Log::Info("reward ad {0} requested: no ad network yet", name);
}

void AdManager::ShowInterstitialAD() {}
