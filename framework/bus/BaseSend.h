// The message bus: message id -> handlers in registration order. Delivery is synchronous and
// re-entrant. The dispatch walks the list by index and re-reads its length before every step, so a
// handler added during a dispatch runs in it, and when a handler removes itself (or one before it)
// the handler that moves into its place is skipped this time. A list once created stays, even empty.
#pragma once

#include <unordered_map>
#include <vector>

#include "framework/bus/BroadcastCallBack.h"
#include "framework/singleton/Singleton.h"

template <class TKey, class TSelf>
class BaseSend : public Singleton<TSelf> {
public:
    // Appends callback unless an equal handler is registered already.
    void BaseRegisterMsg(TKey type, BroadcastCallBack callback) {
        auto& list = broadcastTable[type];
        for (const auto& cb : list)
            if (cb == callback) return;
        list.push_back(callback);
    }

    // Removes the first equal handler, if any.
    void BaseUnregisterMsg(TKey type, BroadcastCallBack callback) {
        const auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        for (auto h = list.begin(); h != list.end(); ++h)
            if (*h == callback) { list.erase(h); return; }
    }

    void BaseSendMsg(TKey type, const Args& args) {
        const auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        const std::vector<BroadcastCallBack>& list = it->second;  // stays valid: map nodes are stable
        for (std::size_t i = 0; i < list.size(); ++i) {
            const BroadcastCallBack handler = list[i];
            handler(args);
        }
    }

    std::size_t HandlerCount(TKey type) const {
        const auto it = broadcastTable.find(type);
        return it == broadcastTable.end() ? 0 : it->second.size();
    }

protected:
    std::unordered_map<TKey, std::vector<BroadcastCallBack>> broadcastTable;
};
