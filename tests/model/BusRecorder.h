// Records the messages of chosen types, in the order the bus delivered them, with their arguments.
// Register it after the managers under test so it sees what every earlier handler has done; it
// unregisters itself when it dies.
#pragma once

#include <utility>
#include <vector>

#include "framework/bus/Send.h"

class BusRecorder {
public:
    struct Entry {
        SendType type;
        Args args;
    };

    BusRecorder() = default;
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;
    ~BusRecorder() {
        for (const auto& [type, handler] : handlers_) Send::UnregisterMsg(type, handler);
    }

    template <SendType... Types>
    void Listen() {
        (Add(Types, BroadcastCallBack::Of<&BusRecorder::On<Types>>(this)), ...);
    }
    template <SendType... Types>
    void Unlisten() {
        (Send::UnregisterMsg<&BusRecorder::On<Types>>(Types, this), ...);
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    int Count(SendType type) const {
        int n = 0;
        for (const auto& e : entries_) n += e.type == type;
        return n;
    }
    std::vector<SendType> Types() const {
        std::vector<SendType> out;
        for (const auto& e : entries_) out.push_back(e.type);
        return out;
    }
    void Clear() { entries_.clear(); }

private:
    void Add(SendType type, BroadcastCallBack handler) {
        Send::RegisterMsg(type, handler);
        handlers_.emplace_back(type, handler);
    }
    template <SendType T>
    void On(const Args& args) {
        entries_.push_back({T, args});
    }

    std::vector<Entry> entries_;
    std::vector<std::pair<SendType, BroadcastCallBack>> handlers_;
};
