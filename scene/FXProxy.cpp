#include "scene/FXProxy.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "framework/assets/InstantiateMgr.h"
#include "framework/bus/Send.h"
#include "framework/routine/CoDelegator.h"

namespace {

engine::Routine AfterThisFrame(FXProxy* fx, void (FXProxy::*step)()) {
    co_await engine::WaitFrame{};
    (fx->*step)();
}

}  // namespace

void FXProxy::Show(engine::Node* node) {
    auto* fx = node->GetComponent<FXProxy>();
    if (!fx) fx = node->AddComponent<FXProxy>();
    fx->OnShow();
}

void FXProxy::OnShow() {
    coFXDelay = kLifeTime;
    Subscribe();
}

void FXProxy::OnUpdate() {
    if (coFXDelay < 0) return;
    coFXDelay -= engine::Time::unscaledDeltaTime;
    if (coFXDelay > 0) return;
    ReturnToPool();
    Unsubscribe();
}

// A handler that leaves the bus during a delivery would make the bus skip the next one: another
// effect would stay on screen in the new world. So it leaves after this frame.
void FXProxy::OnWorldChange(const Args& /*args*/) {
    if (!InUse()) return;
    ReturnToPool();
    CoDelegator::Instance().StopRoutine(lateUnsubscribe_);
    lateUnsubscribe_ = CoDelegator::Instance().StartRoutine(AfterThisFrame(this, &FXProxy::Unsubscribe));
}

void FXProxy::ReturnToPool() {
    coFXDelay = -1;
    InstantiateMgr::Instance().RecoveryObject(GetNode());
}

void FXProxy::Subscribe() {
    if (lateUnsubscribe_) {
        CoDelegator::Instance().StopRoutine(lateUnsubscribe_);
        lateUnsubscribe_ = {};
    }
    if (bus_.Connected()) return;
    bus_ = Send::RegisterMsg<&FXProxy::OnWorldChange>(SendType::WorldChange, this);
}

void FXProxy::Unsubscribe() {
    lateUnsubscribe_ = {};
    bus_.Disconnect();
}

void FXProxy::OnDestroy() {
    if (lateUnsubscribe_ && CoDelegator::HasInstance()) CoDelegator::Instance().StopRoutine(lateUnsubscribe_);
    lateUnsubscribe_ = {};
    Unsubscribe();
}
