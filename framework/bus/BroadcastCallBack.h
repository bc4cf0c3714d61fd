// One registered handler: an owner and one of its methods taking the argument array. Two handlers are
// equal when owner and method are the same; a default one is empty (no handler). Two words, trivially
// copyable; the bus copies one before calling it, so a handler may register or unregister while it runs.
#pragma once

#include "framework/bus/Args.h"

class BroadcastCallBack {
public:
    BroadcastCallBack() = default;
    template <auto Method, class Owner>
    static BroadcastCallBack Of(Owner* owner) {
        return BroadcastCallBack(owner, &Call<Method, Owner>);
    }

    void operator()(const Args& args) const { invoke_(owner_, args); }
    explicit operator bool() const { return invoke_ != nullptr; }
    bool operator==(const BroadcastCallBack&) const = default;

private:
    using Invoke = void (*)(void*, const Args&);
    BroadcastCallBack(void* owner, Invoke invoke) : owner_(owner), invoke_(invoke) {}

    template <auto Method, class Owner>
    static void Call(void* owner, const Args& args) {
        (static_cast<Owner*>(owner)->*Method)(args);
    }

    void* owner_ = nullptr;
    Invoke invoke_ = nullptr;  // one function per (Owner, Method): it identifies the method
};
