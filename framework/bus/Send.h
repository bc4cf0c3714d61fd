// The game's bus. Handlers are registered in InitMsg/OnOpen/SetData; the owner keeps each returned
// connection and ends it in the matching ClearMsg/OnClose/ClearData (or with itself):
//   worldChange_ = Send::RegisterMsg<&UpgradeMgr::OnWorldChange>(SendType::WorldChange, this);
//   Send::SendMsg(SendType::WorldChange, {Arg{oldId}});
#pragma once

#include "framework/bus/BaseSend.h"
#include "framework/bus/SendType.h"

class Send : public BaseSend<SendType, Send> {
public:
    static Connection RegisterMsg(SendType type, BroadcastCallBack callback) {
        return Instance().BaseRegisterMsg(type, callback);
    }
    static void SendMsg(SendType type, const Args& args) { Instance().BaseSendMsg(type, args); }
    static void SendMsg(SendType type) { Instance().BaseSendMsg(type, NoArgs()); }

    template <auto Method, class Owner>
    static Connection RegisterMsg(SendType type, Owner* owner) {
        return RegisterMsg(type, BroadcastCallBack::Of<Method>(owner));
    }

private:
    friend class Singleton<Send>;
    Send() = default;
};
