// The channels of the dungeon: which operation raises which channel, what a raise passes, and
// what a handler that changes the list during a raise does to it.

#include "dungeon/EnemyEvent.h"

#include "dungeon/StopEnemy.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Heard = std::vector<std::string>;

// Listens to every channel of the dungeon and writes down what it heard.
struct Recorder {
    // Entries stand in the order the channels were raised. The list grows until take() empties it,
    // so an expectation on take() covers only what was raised since the take before.
    Heard heard;

    void Enable() { heard.push_back("EnableEvent"); }
    void Wait() { heard.push_back("WaitEvent"); }
    void Attack() { heard.push_back("AttackEvent"); }
    void Disable() { heard.push_back("DisableEvent"); }
    void Damage() { heard.push_back("DamageEvent"); }
    void Dead() { heard.push_back("DeadEvent"); }
    void Left() { heard.push_back("LeftEnemies"); }
    // The argument goes into the entry, so a raise that reaches the right channel with the wrong
    // bool still fails the comparison.
    void Chests(bool b) { heard.push_back(b ? "CloseChestes true" : "CloseChestes false"); }
    void Door() { heard.push_back("CloseDoor"); }
    void Stop() { heard.push_back("StopEnemyEvent"); }
    void Go() { heard.push_back("GoEnemyEvents"); }

    void listenToAll() {
        EnemyEvent::EnableEvent.subscribe(this, &Recorder::Enable);
        EnemyEvent::WaitEvent.subscribe(this, &Recorder::Wait);
        EnemyEvent::AttackEvent.subscribe(this, &Recorder::Attack);
        EnemyEvent::DisableEvent.subscribe(this, &Recorder::Disable);
        EnemyEvent::DamageEvent.subscribe(this, &Recorder::Damage);
        EnemyEvent::DeadEvent.subscribe(this, &Recorder::Dead);
        EnemyEvent::LeftEnemies.subscribe(this, &Recorder::Left);
        EnemyEvent::CloseChestes.subscribe(this, &Recorder::Chests);
        EnemyEvent::CloseDoor.subscribe(this, &Recorder::Door);
        StopEnemy::StopEnemyEvent.subscribe(this, &Recorder::Stop);
        StopEnemy::GoEnemyEvents.subscribe(this, &Recorder::Go);
    }
    // Leaves an empty list behind, which lets one recorder serve several expectations in a row.
    Heard take() { return std::exchange(heard, {}); }
};

} // namespace

// The recorder listens to every channel and the whole list is compared, so a case fails on a
// second channel or a repeated raise as well as on a missing one. Code 3 must give exactly one
// DisableEvent; codes 6 and -1, just outside the range, must give an empty list.
TEST(EnemyEvent, EachOperationRaisesItsOwnChannelAndCodesOutsideZeroToFiveNone) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        Heard heard;
    };
    const Case cases[] = {
        {"code 0", [] { EnemyEvent::EnemyEventSystem(0); }, {"EnableEvent"}},
        {"code 1", [] { EnemyEvent::EnemyEventSystem(1); }, {"WaitEvent"}},
        {"code 2", [] { EnemyEvent::EnemyEventSystem(2); }, {"AttackEvent"}},
        {"code 3", [] { EnemyEvent::EnemyEventSystem(3); }, {"DisableEvent"}},
        {"code 4", [] { EnemyEvent::EnemyEventSystem(4); }, {"DamageEvent"}},
        {"code 5", [] { EnemyEvent::EnemyEventSystem(5); }, {"DeadEvent"}},
        {"code 6", [] { EnemyEvent::EnemyEventSystem(6); }, {}},
        {"code -1", [] { EnemyEvent::EnemyEventSystem(-1); }, {}},
        {"ChestClose(true)", [] { EnemyEvent::ChestClose(true); }, {"CloseChestes true"}},
        {"ChestClose(false)", [] { EnemyEvent::ChestClose(false); }, {"CloseChestes false"}},
        {"DoorClose", [] { EnemyEvent::DoorClose(); }, {"CloseDoor"}},
        {"LeftEnemy", [] { EnemyEvent::LeftEnemy(); }, {"LeftEnemies"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise(); // with nobody listening: nothing happens
        Recorder r;
        r.listenToAll();
        c.raise();
        EXPECT_EQ(r.take(), c.heard);
        // Has to run while r still exists. The channels are static and hold its address, and the
        // next case begins with a raise that nobody may hear; a leftover subscription would call
        // into a destroyed recorder.
        engine::StaticState::resetAll();
    }
}

TEST(EnemyEvent, AHandlerThatChangesTheListMidRaiseChangesOnlyTheNextRaise) {
    Recorder first, second, late;
    // A local struct cannot use the test's local variables, so the recorders it works on are
    // handed in as pointers.
    struct Leaver {
        Recorder* first;
        Recorder* second;
        Recorder* late;
        int calls = 0;
        // Leaves, sends the next one away and brings a new one, all while the room disables.
        void Disable() {
            ++calls;
            // A subscription is named by object and method together, so the same pair that
            // subscribed is needed to take it off.
            EnemyEvent::DisableEvent.unsubscribe(this, &Leaver::Disable);
            EnemyEvent::DisableEvent.unsubscribe(second, &Recorder::Disable);
            EnemyEvent::DisableEvent.subscribe(late, &Recorder::Disable);
        }
    } leaver{&first, &second, &late};
    // The order matters: second stands behind leaver, so it is taken off the list before its own
    // turn comes, which is the case the test is after.
    EnemyEvent::DisableEvent.subscribe(&first, &Recorder::Disable);
    EnemyEvent::DisableEvent.subscribe(&leaver, &Leaver::Disable);
    EnemyEvent::DisableEvent.subscribe(&second, &Recorder::Disable);

    EnemyEvent::EnemyEventSystem(3);
    EXPECT_EQ(first.take(), Heard{"DisableEvent"});
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(second.take(), Heard{"DisableEvent"}) << "still called: it was listed when raised";
    EXPECT_TRUE(late.take().empty()) << "not called: it joined during the raise";

    // This raise goes by the changed list: first and late hear it once each, leaver stays at one
    // call and second hears nothing.
    EnemyEvent::EnemyEventSystem(3);
    EXPECT_EQ(first.take(), Heard{"DisableEvent"});
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_TRUE(second.take().empty());
    EXPECT_EQ(late.take(), Heard{"DisableEvent"});
}

// The box is 2 wide around the origin and the walker's sphere has radius 0.5. At x = -5 the sphere
// reaches only to -4.5, at 0 it is inside, and at 5 it is clear on the other side.
TEST(StopEnemy, AColliderEnteringAndLeavingTheZoneSignalsStopAndGo) {
    Recorder r; // outlives the world, which reports the last exits as it tears down
    engine::World world;
    world.addSystem<engine::PhysicsWorld>();
    r.listenToAll();

    world.beginBatch();
    engine::GameObject& zone = world.createObject("stop zone");
    auto& volume = zone.addComponent<engine::BoxCollider>();
    volume.size = {2, 2, 2};
    volume.isTrigger = true;
    zone.addComponent<StopEnemy>();
    engine::GameObject& walker = world.createObject("skeleton");
    walker.transform().setPosition({-5, 0, 0});
    walker.addComponent<engine::SphereCollider>().radius = 0.5f;
    world.endBatch();

    const float step = world.time().fixedDeltaTime;
    // A step with the walker outside comes first, to show that the zone is silent until something
    // enters it.
    world.step(step);
    EXPECT_TRUE(r.take().empty());
    walker.transform().setPosition({0, 0, 0});
    world.step(step);
    // The second step with the walker at rest inside must add nothing: the signal belongs to
    // entering, not to staying, so exactly one StopEnemyEvent is expected.
    world.step(step);
    EXPECT_EQ(r.take(), Heard{"StopEnemyEvent"});
    walker.transform().setPosition({5, 0, 0});
    world.step(step);
    EXPECT_EQ(r.take(), Heard{"GoEnemyEvents"});
}
