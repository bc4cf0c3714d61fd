// Records the messages of chosen types, in the order the bus delivered them, with their arguments.
// Register it after the managers under test so it sees what every earlier handler has done; it
// leaves the bus when it dies.
#pragma once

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

    template <SendType... Types>
    void Listen() {
        (bus_.Add(Send::RegisterMsg<&BusRecorder::On<Types>>(Types, this)), ...);
    }
    void Unlisten() { bus_.Clear(); }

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
    template <SendType T>
    void On(const Args& args) {
        entries_.push_back({T, args});
    }

    std::vector<Entry> entries_;
    Send::Connections bus_;
};
