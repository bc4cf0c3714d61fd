// The world's frequent messages, sent from argument arrays kept for reuse, so that a catch allocates
// nothing. The handlers never send the same message again while it is delivered.
#pragma once

#include "framework/bus/Send.h"
#include "scene/SceneTypes.h"

namespace scenemsg {

inline void SendGetFX(FXType type, engine::Node* where) {
    static Args args(2);
    args[0] = EnumArg(type);
    args[1] = Arg{where};
    Send::SendMsg(SendType::GetFX, args);
}

inline void SendShowEarn(double gain) {
    static Args args(1);
    args[0] = Arg{gain};
    Send::SendMsg(SendType::ShowEarn, args);
}

}  // namespace scenemsg
