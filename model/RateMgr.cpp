/*
 * Turns a bus message into a call on the installed window opener, while ShowRate goes straight to
 * the rating service and checks neither world nor opener.
 */
#include "model/RateMgr.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "framework/bus/Send.h"
#include "model/WorldMgr.h"

namespace {

constexpr int kRatingWorld = 1;

}  // namespace

void RateMgr::InitMsg() { bus_ = Send::RegisterMsg<&RateMgr::OnShowRate>(SendType::ShowRate, this); }

void RateMgr::ClearMsg() { bus_.Disconnect(); }

void RateMgr::OnShowRate(const Args&) {
    // In any other world the request is dropped, not kept for later.
    if (WorldMgr::Instance().GetCurWorldID() == kRatingWorld) ShowRateWindow();
}

void RateMgr::ShowRateWindow() {
    if (opener_) opener_->OpenRateWindow();
    else engine::Log::Warning("RateWindow requested, but no window layer is installed");
}

void RateMgr::ShowRate() { engine::Services::Rating().Show(kNativeClass, kNativeOperation); }
