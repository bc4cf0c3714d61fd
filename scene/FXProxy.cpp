/*
 * Runs the life of a shown effect as a countdown that ends by time or by a change of world,
 * whichever comes first; both ways return the node and drop the bus registration.
 */
#include "scene/FXProxy.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "framework/assets/InstantiateMgr.h"
#include "framework/bus/Send.h"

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
    // Unscaled time, so a slowed or paused game doesn't hold the effect back.
    coFXDelay -= engine::Time::unscaledDeltaTime;
    if (coFXDelay > 0) return;
    ReturnToPool();
    Unsubscribe();
}

void FXProxy::OnWorldChange(const Args& /*args*/) {
    if (!InUse()) return;
    ReturnToPool();
    Unsubscribe();
}

void FXProxy::ReturnToPool() {
    coFXDelay = -1;
    InstantiateMgr::Instance().RecoveryObject(GetNode());
}

void FXProxy::Subscribe() {
    // An effect shown again while still in use keeps its one registration.
    if (bus_.Connected()) return;
    bus_ = Send::RegisterMsg<&FXProxy::OnWorldChange>(SendType::WorldChange, this);
}

void FXProxy::Unsubscribe() { bus_.Disconnect(); }

void FXProxy::OnDestroy() { Unsubscribe(); }
