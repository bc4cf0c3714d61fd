#include "engine/core/Signal.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Journal {
    std::vector<std::string> calls;
};

TEST(SignalTest, HandlersRunInConnectionOrderUntilTheirConnectionEnds) {
    Signal<int> signal;
    std::vector<int> heard;
    Connection first = signal.Connect([&](int v) { heard.push_back(v); });
    {
        Connection scoped = signal.Connect([&](int v) { heard.push_back(v * 10); });
        signal(1);
    }
    signal(2);
    first.Disconnect();
    signal(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(signal.Count(), 0u);
}

// A handler that ends its own connection and the next one's during a call: the walk goes on with the
// one after, nobody is skipped or called twice, and the holes are gone after the call.
TEST(SignalTest, HandlerRemovingItselfAndAnotherDuringACall) {
    Signal<> signal;
    Journal journal;
    Connection a, b, c, d;
    a = signal.Connect([&] { journal.calls.push_back("a"); });
    b = signal.Connect([&] {
        journal.calls.push_back("b");
        b.Disconnect();
        c.Disconnect();
    });
    c = signal.Connect([&] { journal.calls.push_back("c"); });
    d = signal.Connect([&] { journal.calls.push_back("d"); });
    signal();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(signal.Count(), 2u);
    journal.calls.clear();
    signal();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"a", "d"}));
}

// One connected during a call waits for the next call; the table growing under the running handler
// must not move it.
TEST(SignalTest, HandlerConnectedDuringACallRunsFromTheNextOne) {
    Signal<> signal;
    std::vector<Connection> added;
    int lateCalls = 0;
    const std::string captured = "a capture too long for any small buffer, so a moved handler would lose it";
    std::string seen;
    Connection grower = signal.Connect([&] {
        for (int i = 0; i < 64; ++i) added.push_back(signal.Connect([&] { ++lateCalls; }));
        seen = captured;  // read after the table grew
    });
    signal();
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(seen, captured);
    grower.Disconnect();
    signal();
    EXPECT_EQ(lateCalls, 64);
}

TEST(SignalTest, EitherSideMayBeDestroyedFirst) {
    int calls = 0;
    auto signal = std::make_unique<Signal<>>();
    {
        struct Observer {
            int& calls;
            Connection connection;
        };
        auto observer = std::make_unique<Observer>(Observer{calls, {}});
        observer->connection = signal->Connect([&calls] { ++calls; });
        observer.reset();  // the observer goes before its subject
    }
    (*signal)();
    EXPECT_EQ(calls, 0);

    Connection outliving = signal->Connect([&calls] { ++calls; });
    signal.reset();  // the subject goes first: the connection is left with nothing to end
    EXPECT_FALSE(outliving.Connected());
    outliving.Disconnect();
}

TEST(SignalTest, AMovedConnectionKeepsItsHandler) {
    Signal<> signal;
    int calls = 0;
    Connection moved;
    {
        Connection original = signal.Connect([&] { ++calls; });
        moved = std::move(original);
    }
    signal();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(moved.Connected());
}

}  // namespace
}  // namespace engine
