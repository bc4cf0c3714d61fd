/*
 * Exercises the Send message bus with listeners that write their names into one journal, so that
 * the handlers run by a message, and their order, can be compared as a list. Registering hands
 * back a connection that the listener stores, and the handler stays on the bus as long as that
 * connection does. The bus outlives each test, so handlers have to leave it together with their
 * owners. A last test covers typed reads of message arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/bus/Send.h"

namespace {

// Records its calls into a shared journal; optional actions let a handler change the bus mid-dispatch.
struct Listener {
    Listener(std::string name, std::vector<std::string>* journal) : name(std::move(name)), journal(journal) {}
    std::string name;
    std::vector<std::string>* journal;
    // A plain function pointer, so an action cannot capture anything: what it needs reaches it
    // through the listener, above all through other.
    void (*action)(Listener&) = nullptr;
    Listener* other = nullptr;
    // Declared last and so destroyed first: the handler leaves the bus while the other members
    // still exist.
    Send::Connection connection;

    void OnMsg(const Args&) {
        // The name is written before the action runs, so a handler that removes itself still shows
        // up in that dispatch.
        journal->push_back(name);
        if (action) action(*this);
    }
};

constexpr SendType kType = SendType::GoldChange;

// The bus is given the listener's address, so a registered listener must stay where it is.
// Registering again assigns over the earlier connection, and the handler has to survive that.
void Register(Listener& l) { l.connection = Send::RegisterMsg<&Listener::OnMsg>(kType, &l); }
void Unregister(Listener& l) { l.connection.Disconnect(); }

class SendTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    Listener a{"a", &journal}, b{"b", &journal}, c{"c", &journal}, d{"d", &journal};

    // Clears the journal first, so the result holds the calls of this one message.
    std::vector<std::string> Dispatch() {
        journal.clear();
        Send::SendMsg(kType, NoArgs());
        return journal;
    }
};

using Calls = std::vector<std::string>;

TEST_F(SendTest, DuplicateRegistrationIsIgnoredAndOneUnregistrationRemovesIt) {
    Register(a);
    Register(a);  // the same handler again: its connection keeps it
    EXPECT_EQ(Dispatch(), Calls{"a"});
    Unregister(a);
    EXPECT_EQ(Dispatch(), Calls{});
    Unregister(a);  // not registered: nothing happens
}

// A handler is identified by method and owner together. Registering b before a tells registration
// order apart from the order of names or declarations.
TEST_F(SendTest, SameMethodOfTwoOwnersRunsInRegistrationOrder) {
    Register(b);
    Register(a);
    EXPECT_EQ(Dispatch(), (Calls{"b", "a"}));
}

TEST_F(SendTest, HandlerLeavesTheBusWithItsConnection) {
    {
        Listener scoped{"scoped", &journal};
        Register(scoped);
        Register(a);
        EXPECT_EQ(Dispatch(), (Calls{"scoped", "a"}));
    }  // the owner goes first: its handler goes with it
    EXPECT_EQ(Dispatch(), Calls{"a"});
    EXPECT_EQ(Send::Instance().HandlerCount(kType), 1u);
}

// Removals during a dispatch: the rest of the walk is exactly the handlers still registered.
TEST_F(SendTest, HandlerRemovingItselfOrOthersDuringDispatch) {
    // The action is given to b, second of four, so it has handlers on both sides. When b removes
    // a, the handlers after it move up one place; a walk by plain index would then skip c. When b
    // removes itself and c, the walk must go straight on to d.
    struct Case {
        const char* what;
        void (*action)(Listener&);
        Listener* other;
        Calls first, second;
    };
    const Case cases[] = {
        {"itself", [](Listener& self) { Unregister(self); }, nullptr, {"a", "b", "c", "d"}, {"a", "c", "d"}},
        {"an earlier one", [](Listener& self) { Unregister(*self.other); }, &a, {"a", "b", "c", "d"}, {"b", "c", "d"}},
        {"itself and a later one",
         [](Listener& self) {
             Unregister(self);
             Unregister(*self.other);
         },
         &c,
         {"a", "b", "d"},
         {"a", "d"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        b.action = test.action;
        b.other = test.other;
        for (Listener* l : {&a, &b, &c, &d}) Register(*l);
        EXPECT_EQ(Dispatch(), test.first);
        // In the row that removes an earlier one, b acts again although a has already left, so a
        // repeated Disconnect must do nothing.
        EXPECT_EQ(Dispatch(), test.second);
        for (Listener* l : {&a, &b, &c, &d}) Unregister(*l);
        EXPECT_EQ(Send::Instance().HandlerCount(kType), 0u);
    }
}

TEST_F(SendTest, HandlerAddedDuringDispatchRunsInIt) {
    // The new handler goes to the end of the list being walked, so the same dispatch still reaches
    // c after b.
    a.action = [](Listener& self) { Register(*self.other); };
    a.other = &c;
    Register(a);
    Register(b);
    EXPECT_EQ(Dispatch(), (Calls{"a", "b", "c"}));
}

TEST_F(SendTest, AllHandlersGetTheSameArgumentsAndMessagesStayApart) {
    struct Reader {
        std::vector<const Args*> seen;
        void OnMsg(const Args& args) { seen.push_back(&args); }
    } first, second;
    // Declared after both readers and so destroyed before them: the handlers are gone before their
    // owners are.
    Send::Connections readers;
    readers.Add(Send::RegisterMsg<&Reader::OnMsg>(SendType::FloorUnlock, &first));
    readers.Add(Send::RegisterMsg<&Reader::OnMsg>(SendType::FloorUnlock, &second));
    // The same owner and method under another message is a registration of its own. It must stay
    // silent for FloorUnlock, which is why second is expected to see one call.
    readers.Add(Send::RegisterMsg<&Reader::OnMsg>(SendType::Merge, &second));

    const Args args{Arg{3}};
    Send::SendMsg(SendType::FloorUnlock, args);
    Send::SendMsg(SendType::ShowRate);  // no listener: silent
    ASSERT_EQ(first.seen.size(), 1u);
    ASSERT_EQ(second.seen.size(), 1u);
    // Comparing addresses shows that the handlers get the sender's own object and not a copy.
    EXPECT_EQ(first.seen[0], &args);
    EXPECT_EQ(second.seen[0], &args);
}

}  // namespace

namespace {

// A handler that reads an argument its message does not carry gets zero and a line, in every build.
TEST(ArgsTest, AMissingOrMistypedArgumentReadsAsZeroWithALine) {
    engine::LogCapture log;
    Args args;
    args.push_back(Arg{2.5});
    EXPECT_EQ(ArgAs<double>(args, 0), 2.5);
    // The double 2.5 is not converted to 2: a read with another type counts as a miss.
    EXPECT_EQ(ArgAs<int>(args, 0), 0);
    EXPECT_EQ(ArgAs<double>(args, 1), 0.0);
    EXPECT_EQ(ArgAs<engine::Node*>(NoArgs(), 0), nullptr);
    // One line for each failed read: the wrong type, the index past the end and the empty list.
    EXPECT_EQ(log.Count("is missing or of another type"), 3);
}

}  // namespace
