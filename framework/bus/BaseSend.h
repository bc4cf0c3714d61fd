// The message bus: message id -> handlers in registration order. Delivery is synchronous and
// re-entrant. Every registration returns a `Connection` that unregisters its handler when it ends, so
// a handler leaves the bus with the owner that holds its connection. The dispatch walks the list by
// index and re-reads its length before every step, so a handler added during a dispatch runs in it; a
// handler removed during a dispatch leaves a hole that the walk steps over and the outermost dispatch
// of that list closes, so removing itself or any other never makes the walk skip one.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/bus/BroadcastCallBack.h"
#include "framework/singleton/Singleton.h"

template <class TKey, class TSelf>
class BaseSend : public Singleton<TSelf> {
public:
    // Holds one registration. Ending it (its destructor, `Disconnect`, or assigning another) removes
    // the handler. Assigning a connection of the same handler keeps it registered. A copy starts
    // empty, so a cloned component registers for itself.
    class [[nodiscard]] Connection {
    public:
        Connection() = default;
        Connection(TKey type, BroadcastCallBack callback) : type_(type), callback_(callback) {}
        Connection(Connection&& other) noexcept
            : type_(other.type_), callback_(std::exchange(other.callback_, BroadcastCallBack())) {}
        Connection& operator=(Connection&& other) noexcept {
            if (this == &other) return *this;
            const bool same = type_ == other.type_ && callback_ == other.callback_;
            if (!same) Disconnect();
            type_ = other.type_;
            callback_ = std::exchange(other.callback_, BroadcastCallBack());
            return *this;
        }
        Connection(const Connection&) {}
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Disconnect(); }

        void Disconnect() {
            if (callback_) Bus().BaseUnregisterMsg(type_, std::exchange(callback_, BroadcastCallBack()));
        }
        bool Connected() const { return static_cast<bool>(callback_); }

    private:
        static BaseSend& Bus() { return TSelf::Instance(); }
        TKey type_{};
        BroadcastCallBack callback_;
    };

    // The registrations of one owner, ended together (`Clear`, or with the owner).
    class Connections {
    public:
        Connections() = default;
        Connections(const Connections&) {}  // a copy starts empty, as a copied connection does
        Connections& operator=(const Connections&) = delete;
        void Add(Connection connection) { held_.push_back(std::move(connection)); }
        void Clear() { held_.clear(); }
        bool Empty() const { return held_.empty(); }

    private:
        std::vector<Connection> held_;
    };

    // Appends callback unless an equal handler is registered already (then the connection is to it).
    Connection BaseRegisterMsg(TKey type, BroadcastCallBack callback) {
        auto& list = broadcastTable[type].handlers;
        bool registered = false;
        for (const auto& cb : list) registered |= cb == callback;
        if (!registered) list.push_back(callback);
        return Connection(type, callback);
    }

    void BaseSendMsg(TKey type, const Args& args) {
        const auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        HandlerList& list = it->second;  // stays valid: map nodes are stable
        ++list.delivering;
        for (std::size_t i = 0; i < list.handlers.size(); ++i) {
            const BroadcastCallBack handler = list.handlers[i];
            if (handler) handler(args);
        }
        if (--list.delivering == 0 && list.holes) list.CloseHoles();
    }

    std::size_t HandlerCount(TKey type) const {
        const auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return 0;
        std::size_t count = 0;
        for (const auto& cb : it->second.handlers) count += static_cast<bool>(cb);
        return count;
    }

private:
    struct HandlerList {
        std::vector<BroadcastCallBack> handlers;  // an empty one is a hole left during a dispatch
        int delivering = 0;
        bool holes = false;

        void CloseHoles() {
            std::erase_if(handlers, [](const BroadcastCallBack& cb) { return !cb; });
            holes = false;
        }
    };

    // Removes the equal handler, if any.
    void BaseUnregisterMsg(TKey type, BroadcastCallBack callback) {
        const auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        HandlerList& list = it->second;
        for (auto h = list.handlers.begin(); h != list.handlers.end(); ++h) {
            if (*h != callback) continue;
            if (list.delivering > 0) {
                *h = BroadcastCallBack();
                list.holes = true;
            } else {
                list.handlers.erase(h);
            }
            return;
        }
    }

    std::unordered_map<TKey, HandlerList> broadcastTable;
};
