/*
 * Tests Event, a list of handlers called in the order they subscribed, mostly by comparing what
 * the handlers append to the shared gCalls, which the fixture clears before each test. The first
 * tests use plain objects and functions; the later ones subscribe components of a World, which can
 * be destroyed during a raise or between two. raise() works on a snapshot, so subscribing or
 * leaving during a raise counts from the next one, but a component destroyed meanwhile is skipped.
 */
#include "platform/core/Event.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> gCalls;

struct Listener {
    std::string name;
    // Needed by the two handlers that change the subscriptions during a raise, which use it
    // without a null check. The others leave it null.
    Event<int>* channel = nullptr;
    void OnValue(int v) { gCalls.push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { gCalls.push_back(name + ".other:" + std::to_string(v)); }
    void LeaveDuringRaise(int v) {
        gCalls.push_back(name + ":leave:" + std::to_string(v));
        channel->unsubscribe(this, &Listener::LeaveDuringRaise);
    }
    void JoinAnother(int v) {
        gCalls.push_back(name + ":join:" + std::to_string(v));
        // Adds one more entry on each call, since subscribing the same handler twice keeps both.
        channel->subscribe(this, &Listener::OnValue);
    }
};

void FreeHandler(int v) {
    gCalls.push_back("free:" + std::to_string(v));
}

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
};

} // namespace

TEST_F(EventTest, RaiseCallsInSubscriptionOrderAndNoneIsANoOp) {
    Event<int> ch;
    ch.raise(1); // nothing subscribed
    Listener a{"a"}, b{"b"};
    ch.subscribe(&a, &Listener::OnValue);
    // A free function takes its place in the same order as the handlers of objects.
    ch.subscribe(&FreeHandler);
    ch.subscribe(&b, &Listener::OnValue);
    ch.raise(2);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:2", "free:2", "b:2"}));
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentEqualHandlerOnly) {
    Event<int> ch;
    Listener a{"a"}, b{"b"};
    ch.subscribe(&a, &Listener::OnValue);
    ch.subscribe(&b, &Listener::OnValue);
    ch.subscribe(&a, &Listener::OnValue);
    ch.subscribe(&a, &Listener::Other);
    // The list is a, b, a, a.other and the third entry goes. Removing the first instead would give
    // b:1 before a:1.
    ch.unsubscribe(&a, &Listener::OnValue);
    ch.raise(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:1", "b:1", "a.other:1"}));
}

TEST_F(EventTest, UnsubscribeOfUnknownHandlerDoesNothing) {
    Event<int> ch;
    Listener a{"a"}, b{"b"};
    ch.subscribe(&a, &Listener::OnValue);
    // A handler is known by its object and its operation together, so a match on one of them
    // removes nothing.
    ch.unsubscribe(&b, &Listener::OnValue); // other object
    ch.unsubscribe(&a, &Listener::Other);   // other operation
    ch.unsubscribe(&FreeHandler);
    EXPECT_EQ(ch.count(), 1u);
}

TEST_F(EventTest, RaiseUsesASnapshotOfTheList) {
    Event<int> ch;
    Listener a{"a", &ch}, b{"b", &ch};
    ch.subscribe(&a, &Listener::LeaveDuringRaise);
    ch.subscribe(&b, &Listener::JoinAnother);
    ch.raise(1);
    // a left and b joined during the raise: neither changes this raise.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:leave:1", "b:join:1"}));
    gCalls.clear();
    // The list is now b's JoinAnother and one OnValue. The join adds a second OnValue, which this
    // raise does not call, so b:2 appears once.
    ch.raise(2);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b:join:2", "b:2"}));
}

TEST_F(EventTest, ChannelsWithSeveralArgumentsAndNone) {
    Event<> bare;
    int n = 0;
    // Static, so that the lambda can use it without a capture. Only a lambda that captures nothing
    // can be turned into a plain function pointer by the unary plus.
    static int* counter;
    counter = &n;
    bare.subscribe(+[] { ++*counter; });
    bare.raise();
    bare.raise();
    EXPECT_EQ(n, 2);

    Event<bool, int> pair;
    struct Sink {
        bool b = false;
        int v = 0;
        void Set(bool x, int y) { b = x, v = y; }
    } sink;
    pair.subscribe(&sink, &Sink::Set);
    pair.raise(true, 9);
    EXPECT_TRUE(sink.b);
    EXPECT_EQ(sink.v, 9);
}

namespace {

// Outlives the worlds and the tests that use it, so a test has to leave it empty.
Event<int> gAlarm;

// Listens while enabled, the way the game's components join static channels.
class AlarmListener : public Component {
public:
    Ref<GameObject> destroysOnAlarm;
    int heard = 0;
    void onEnable() override { gAlarm.subscribe(this, &AlarmListener::OnAlarm); }
    void onDisable() override { gAlarm.unsubscribe(this, &AlarmListener::OnAlarm); }
    void OnAlarm(int) {
        ++heard;
        if (GameObject* o = destroysOnAlarm.get()) world().destroyImmediate(*o);
    }
};

} // namespace

TEST_F(EventTest, HandlerWhoseObjectIsDestroyedDuringTheRaiseIsNotCalled) {
    World world;
    auto& first = world.createObject("first").addComponent<AlarmListener>();
    GameObject& second = world.createObject("second");
    second.addComponent<AlarmListener>();
    auto& third = world.createObject("third").addComponent<AlarmListener>();
    // The snapshot holds first, second and third. The handler of first destroys second while the
    // raise runs, so second is still in the snapshot when its turn comes and has to be passed
    // over.
    first.destroysOnAlarm = second;
    gAlarm.raise(1);
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(third.heard, 1); // the rest of the snapshot still runs
    EXPECT_EQ(gAlarm.count(), 2u);
    // first and third are still subscribed here, so the channel is emptied before the world that
    // owns them goes out of scope.
    gAlarm.clear();
}

namespace {

// A handler a base class defines, subscribed by the classes built on it.
class Hittable : public Component {
public:
    std::string label;
    void OnHit(int amount) { gCalls.push_back(label + ":hit:" + std::to_string(amount)); }
};
class Bat : public Hittable {
public:
    // The channel comes in through the constructor because onEnable runs inside addComponent;
    // setting it afterwards would be too late for the first subscription.
    explicit Bat(Event<int>& c) : channel(&c) { label = "bat"; }
    Event<int>* channel;
    // this is a Bat while the operation belongs to Hittable, so subscribe() has to accept an
    // object of a class derived from the handler's own.
    void onEnable() override { channel->subscribe(this, &Hittable::OnHit); }
    void onDisable() override { channel->unsubscribe(this, &Hittable::OnHit); }
};

// A listening interface mixed into a component at a place other than its start.
struct Listens {
    virtual ~Listens() = default;
    virtual void OnValue(int v) = 0;
};
class Guard : public Component, public Listens {
public:
    void OnValue(int v) override { gCalls.push_back("guard:" + std::to_string(v)); }
};

} // namespace

TEST_F(EventTest, DerivedClassesSubscribeTheHandlersTheirBaseDefines) {
    Event<int> channel;
    World world;
    GameObject& o = world.createObject("bat");
    Bat& bat = o.addComponent<Bat>(channel); // subscribes as it is enabled
    channel.raise(2);
    // The same handler, named through the base class, is the one removed.
    channel.unsubscribe(static_cast<Hittable*>(&bat), &Hittable::OnHit);
    channel.raise(3);
    // onDisable finds its handler already removed, which does nothing. onEnable then adds it once,
    // so the 4 is heard a single time.
    o.setActive(false);
    o.setActive(true); // onEnable subscribes again
    channel.raise(4);
    o.setActive(false);
    channel.raise(5);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"bat:hit:2", "bat:hit:4"}));
    EXPECT_TRUE(channel.empty());
}

TEST_F(EventTest, AComponentGoneIsSkippedWhenItsHandlerBelongsToAMixedInBase) {
    Event<int> channel;
    World world;
    GameObject& o = world.createObject("gate");
    Guard& guard = o.addComponent<Guard>();
    // Guard never unsubscribes itself, so after the object is destroyed it is up to the event to
    // notice that the handler's component is gone. The operation belongs to Listens, which is not
    // a Component, so that has to be learned from the guard passed in.
    channel.subscribe(&guard, &Listens::OnValue);
    channel.raise(1);
    world.destroyImmediate(o);
    channel.raise(2); // the guard is gone: skipped, not called through a freed object
    EXPECT_EQ(gCalls, (std::vector<std::string>{"guard:1"}));
}
