// A list of handlers called in the order they connected, each held by the `Connection` its `Connect`
// returned: the handler leaves when that connection is destroyed or disconnected, so a handler that
// captures its owner ends with its owner. Either side may go first: a connection that outlives its
// signal does nothing. A handler may disconnect itself or any other during a call: the removed ones
// leave holes that are skipped and closed after the outermost call, so no handler is skipped or called
// twice. One connected during a call runs from the next call on. Calling allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace signal_detail {
class Slots {
public:
    virtual ~Slots() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace signal_detail

class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<signal_detail::Slots> slots, std::uint64_t id) : slots_(std::move(slots)), id_(id) {}
    Connection(Connection&& other) noexcept : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slots_ = std::move(other.slots_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (const auto slots = slots_.lock()) slots->Remove(id_);
        slots_.reset();
        id_ = 0;
    }
    bool Connected() const { return id_ != 0 && !slots_.expired(); }

private:
    std::weak_ptr<signal_detail::Slots> slots_;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection Connect(Handler handler) {
        const std::uint64_t id = ++slots_->lastId;
        slots_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
        return Connection(slots_, id);
    }

    void operator()(Args... args) const {
        Table& table = *slots_;
        const std::size_t count = table.entries.size();  // the ones connected during the call wait
        ++table.depth;
        for (std::size_t i = 0; i < count; ++i) {
            // In place (a copy would allocate): each entry has its own address, and one removed
            // during the walk is only marked, so the handler running stays alive until it returns.
            Entry& entry = *table.entries[i];
            if (entry.id != 0) entry.handler(args...);
        }
        if (--table.depth == 0 && table.holes) table.Compact();
    }

    std::size_t Count() const {
        std::size_t live = 0;
        for (const auto& entry : slots_->entries) live += entry->id != 0;
        return live;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    struct Table final : signal_detail::Slots {
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t lastId = 0;
        int depth = 0;
        bool holes = false;

        void Remove(std::uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->id != id) continue;
                if (depth > 0) {
                    (*it)->id = 0;
                    holes = true;
                } else {
                    entries.erase(it);
                }
                return;
            }
        }
        void Compact() {
            std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return entry->id == 0; });
            holes = false;
        }
    };

    std::shared_ptr<Table> slots_ = std::make_shared<Table>();
};

}  // namespace engine
