/*
 * Pins down the order in which the message bus calls its handlers, above all when a handler
 * changes the list while a message is being sent. Listeners write their names into one journal,
 * Dispatch sends a message and returns the journal, and the tests compare it with the expected
 * order. The bus walks the live list by position, so removals shift later handlers forward and
 * additions at the end are still reached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bus/Send.h"

namespace {

// Records its calls into a shared journal; optional actions let a handler change the bus mid-dispatch.
struct Listener {
    std::string name;
    std::vector<std::string>* journal;
    // Runs after the name is recorded, so a listener that removes itself still shows up in the
    // journal.
    void (*action)(Listener&) = nullptr;
    Listener* other = nullptr;

    void OnMsg(const Args&) {
        journal->push_back(name);
        if (action) action(*this);
    }
};

constexpr SendType kType = SendType::GoldChange;

void Register(Listener& l) { Send::RegisterMsg<&Listener::OnMsg>(kType, &l); }
void Unregister(Listener& l) { Send::UnregisterMsg<&Listener::OnMsg>(kType, &l); }

class SendTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    Listener a{"a", &journal}, b{"b", &journal}, c{"c", &journal}, d{"d", &journal};

    // Clears the journal first, so the result holds the calls of this one message only.
    std::vector<std::string> Dispatch() {
        journal.clear();
        Send::SendMsg(kType, NoArgs());
        return journal;
    }
};

using Calls = std::vector<std::string>;

// A registration is identified by method and owner together, with no count kept, so a single
// Unregister undoes both calls.
TEST_F(SendTest, DuplicateRegistrationIsIgnoredAndOneUnregistrationRemovesIt) {
    Register(a);
    Register(a);
    EXPECT_EQ(Dispatch(), Calls{"a"});
    Unregister(a);
    EXPECT_EQ(Dispatch(), Calls{});
    Unregister(a);  // not registered: nothing happens
}

TEST_F(SendTest, SameMethodOfTwoOwnersRunsInRegistrationOrder) {
    Register(b);
    Register(a);
    EXPECT_EQ(Dispatch(), (Calls{"b", "a"}));
}

// From [a, b, c], a at position 0 removes itself and the list becomes [b, c]. The walk goes on at
// position 1, which is c, so b misses this message but gets the next one.
TEST_F(SendTest, HandlerRemovingItselfSkipsTheOneBehindIt) {
    a.action = [](Listener& self) { Unregister(self); };
    for (Listener* l : {&a, &b, &c}) Register(*l);
    EXPECT_EQ(Dispatch(), (Calls{"a", "c"}));
    EXPECT_EQ(Dispatch(), (Calls{"b", "c"}));
}

// Here b at position 1 removes a, which leaves [b, c, d]. Position 2 is now d, so c is skipped
// although it was never removed.
TEST_F(SendTest, HandlerRemovingAnEarlierOneSkipsTheNext) {
    b.action = [](Listener& self) { Unregister(*self.other); };
    b.other = &a;
    for (Listener* l : {&a, &b, &c, &d}) Register(*l);
    EXPECT_EQ(Dispatch(), (Calls{"a", "b", "d"}));
}

// The end of the list is checked again after each handler, so c, appended by a, is reached in the
// same dispatch.
TEST_F(SendTest, HandlerAddedDuringDispatchRunsInIt) {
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
    Send::RegisterMsg<&Reader::OnMsg>(SendType::FloorUnlock, &first);
    Send::RegisterMsg<&Reader::OnMsg>(SendType::FloorUnlock, &second);
    Send::RegisterMsg<&Reader::OnMsg>(SendType::Merge, &second);

    const Args args{Arg{3}};
    Send::SendMsg(SendType::FloorUnlock, args);
    Send::SendMsg(SendType::ShowRate);  // no listener: silent
    ASSERT_EQ(first.seen.size(), 1u);
    ASSERT_EQ(second.seen.size(), 1u);
    // Comparing addresses shows that the sender's own object is passed by reference, not a copy
    // for each handler. A handler that needs the arguments later must copy them.
    EXPECT_EQ(first.seen[0], &args);
    EXPECT_EQ(second.seen[0], &args);
}

}  // namespace
