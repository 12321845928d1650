/*
 * Checks the order, identity and lifetime of event subscriptions by letting handlers write to one
 * shared log. Tests subscribe methods and free functions, raise the event and compare the whole
 * log, so a missing, extra or misplaced call fails alike. The log is cleared before each test, and
 * tests that raise more than once clear it in between. Some listeners change the subscriptions
 * from inside a handler, to pin down what a running raise still calls.
 */
#include "engine/event/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the free function has no object through which it could reach a log.
std::vector<std::string> calls;

struct Listener {
    std::string name;
    // Needed only by the handlers that change subscriptions. Listeners that leave it null must not
    // subscribe those.
    engine::Event<int>* event = nullptr;
    engine::Event<int>* other = nullptr;
    // The listener that RemoveVictim takes out or AddLate puts in.
    Listener* victim = nullptr;

    void OnValue(int v) { calls.push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { calls.push_back(name + "/other:" + std::to_string(v)); }
    void OnValueConst(int v) const { calls.push_back(name + " const:" + std::to_string(v)); }
    // Logs first, which shows that the handler ran in the same raise in which it removes itself.
    void UnsubscribeSelf(int v) {
        calls.push_back(name + " leaves:" + std::to_string(v));
        event->Unsubscribe(this, &Listener::UnsubscribeSelf);
    }
    // This handler and the next log nothing, so the log shows only their effect on others.
    void RemoveVictim(int) { event->Unsubscribe(victim, &Listener::OnValue); }
    void AddLate(int) { event->Subscribe(victim, &Listener::OnValue); }
};

void FreeHandler(int v) {
    calls.push_back("free:" + std::to_string(v));
}

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
};

TEST_F(EventTest, RaisesInSubscriptionOrderAndNothingWithoutHandlers) {
    engine::Event<int> event;
    event.Raise(1); // no handlers: nothing to do, nothing fails
    Listener a{"a"}, b{"b"};
    // b goes first although a is declared first, so the expected log can only come from the order
    // of subscription.
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(FreeHandler);
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnValueConst);
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:7", "free:7", "a:7", "a const:7"}));
    EXPECT_EQ(event.HandlerCount(), 4u);
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentSameObjectAndMethod) {
    engine::Event<int> event;
    Listener a{"a"}, b{"b"};
    event.Subscribe(&a, &Listener::OnValue); // first registration
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnOther); // same object, other method: a different handler
    event.Subscribe(&a, &Listener::OnValue); // second registration, the one removed
    // Of a, b, a/other, a the last entry goes, which leaves a, b, a/other. Removing the first one
    // instead would log b, a/other, a.
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Unsubscribe(&b, &Listener::OnOther); // never subscribed: ignored
    event.Unsubscribe(FreeHandler);            // never subscribed: ignored
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a/other:1"}));

    calls.clear();
    // Takes out the first registration, which the earlier call had left in place.
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Unsubscribe(&a, &Listener::OnValue); // nothing left to remove
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:2", "a/other:2"}));
}

TEST_F(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    engine::Event<int> event;
    Listener leaver{"leaver", &event}, remover{"remover", &event}, adder{"adder", &event};
    Listener victim{"victim"}, late{"late"};
    remover.victim = &victim;
    adder.victim = &late;
    event.Subscribe(&leaver, &Listener::UnsubscribeSelf);
    event.Subscribe(&remover, &Listener::RemoveVictim);
    event.Subscribe(&adder, &Listener::AddLate);
    event.Subscribe(&victim, &Listener::OnValue);

    // remover runs before victim, yet victim:1 is logged: a removal does not reach into the raise
    // that is under way.
    event.Raise(1); // everyone registered at the start is called, the late one is not
    EXPECT_EQ(calls, (std::vector<std::string>{"leaver leaves:1", "victim:1"}));

    calls.clear();
    // Leaves remover and late. remover then unsubscribes a victim that is already gone, which does
    // nothing, so late:2 is the whole log.
    event.Unsubscribe(&adder, &Listener::AddLate);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late:2"}));
}

struct Base {
    void OnBase(int v) { calls.push_back("base:" + std::to_string(v)); }
};
struct Derived : Base {
    void OnDerived(int v) { calls.push_back("derived:" + std::to_string(v)); }
};

TEST_F(EventTest, HandlersAreToldApartByObjectAndMethod) {
    engine::Event<int> event;
    Derived d;
    Listener x{"x"}, y{"y"};
    // The object pointer is a Derived* while the method belongs to Base, so Subscribe must accept
    // two different class types.
    event.Subscribe(&d, &Base::OnBase); // a base class method on a derived object
    event.Subscribe(&d, &Derived::OnDerived);
    event.Subscribe(&x, &Listener::OnValue);
    event.Subscribe(&y, &Listener::OnValue);
    event.Unsubscribe(&x, &Listener::OnValue);
    event.Unsubscribe(&d, &Derived::OnDerived);
    // The pointer type differs from the one used to subscribe, but it names the same object and
    // method and must match that entry.
    event.Unsubscribe(static_cast<Base*>(&d), &Base::OnBase); // the same handler either way
    // After the removals only y is left, so this entry lands behind it.
    event.Subscribe(&d, &Base::OnBase);
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"y:3", "base:3"})); // base came back last
}

TEST_F(EventTest, PassesReferencesAndSeveralArguments) {
    engine::Event<const std::vector<int>&, bool> event;
    struct Keeper {
        const std::vector<int>* seen = nullptr;
        bool flag = false;
        void On(const std::vector<int>& list, bool f) {
            // Keeps the address, which equals that of the caller's list only if the argument is
            // passed on by reference all the way.
            seen = &list;
            flag = f;
        }
    } keeper;
    event.Subscribe(&keeper, &Keeper::On);
    std::vector<int> list{1, 2};
    event.Raise(list, true);
    EXPECT_EQ(keeper.seen, &list); // the object itself, not a copy
    EXPECT_TRUE(keeper.flag);
}

TEST_F(EventTest, AFailingHandlerStopsTheRaiseAndReachesTheRaiser) {
    engine::Event<int> event;
    struct Thrower {
        void On(int) { throw std::runtime_error("handler failed"); }
    } thrower;
    Listener after{"after"};
    event.Subscribe(&thrower, &Thrower::On);
    event.Subscribe(&after, &Listener::OnValue);
    // The exception ends the raise at the first handler, so the second one logs nothing.
    EXPECT_THROW(event.Raise(1), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    // The event stays usable after the exception: a handler can be removed and the remaining one
    // is still called.
    event.Unsubscribe(&thrower, &Thrower::On);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"after:2"}));
}

} // namespace
