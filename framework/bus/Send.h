// The game's bus. Handlers are registered in InitMsg/OnOpen/SetData and removed in the matching
// ClearMsg/OnClose/ClearData; an owner must unregister before it dies.
//   Send::RegisterMsg<&UpgradeMgr::OnWorldChange>(SendType::WorldChange, this);
//   Send::SendMsg(SendType::WorldChange, {Arg{oldId}});
#pragma once

#include "framework/bus/BaseSend.h"
#include "framework/bus/SendType.h"

class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, BroadcastCallBack callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    static void UnregisterMsg(SendType type, BroadcastCallBack callback) {
        Instance().BaseUnregisterMsg(type, callback);
    }
    static void SendMsg(SendType type, const Args& args) { Instance().BaseSendMsg(type, args); }
    static void SendMsg(SendType type) { Instance().BaseSendMsg(type, NoArgs()); }

    template <auto Method, class Owner>
    static void RegisterMsg(SendType type, Owner* owner) {
        RegisterMsg(type, BroadcastCallBack::Of<Method>(owner));
    }
    template <auto Method, class Owner>
    static void UnregisterMsg(SendType type, Owner* owner) {
        UnregisterMsg(type, BroadcastCallBack::Of<Method>(owner));
    }

private:
    friend class Singleton<Send>;
    Send() = default;
};
