// An enemy's wake-up, turning, decisions and the room's wait and chase channels, and a standing
// fire, on a small scene stepped frame by frame. Every roll is forced.

#include "combat/EnemyAttack.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyScript.h"
#include "combat/EnemyState.h"
#include "combat/Fire.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "shell/GameController.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 0.02f;

// No transitions are listed, so setting a bool does not by itself change the state; a state shows
// because something played it. Idle and run loop, and the others last one second.
constexpr const char* kEnemyController = R"({
  "parameters": [ {"name": "run", "type": "bool", "default": false},
                  {"name": "hit", "type": "bool", "default": false},
                  {"name": "knock", "type": "bool", "default": false} ],
  "states": [ {"name": "idle", "length": 1.0, "loop": true},
              {"name": "run", "length": 1.0, "loop": true},
              {"name": "hit", "length": 1.0},
              {"name": "knock", "length": 1.0},
              {"name": "attack", "length": 1.0},
              {"name": "skill", "length": 1.0} ]
})";

class EnemyBehaviourTest : public ::testing::Test {
protected:
    // These flags are static and outlive a test, so each one is put back to a known value before
    // the scene is built.
    void SetUp() override {
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        HeroInformation::alive = true;
        HeroInformation::isSkill = false;
        HeroInformation::isShield = false;
        GameController::pause = false;
        GamePlayManager::inTeleport = false;
        // The records roll their make-up when made and woken; only the draws under test are
        // forced (force()).
        engine::Random::reset();

        auto controller = engine::AnimatorController::fromText("enemy", kEnemyController);
        ASSERT_TRUE(controller) << controller.error();
        world.beginBatch();
        world.createObject("GameManager");
        auto& player = world.createObject("player");
        player.addComponent<PlayerManager>();
        health = &player.addComponent<PlayerHelth>();
        auto& group = world.createObject("group");
        group.addComponent<EnemyManager>();
        // The enemy is a child of the group that carries the EnemyManager.
        enemyObject = &world.createObject("enemy", &group);
        animator = &enemyObject->addComponent<engine::Animator>();
        animator->setController(controller.value());
        agent = &enemyObject->addComponent<engine::NavMeshAgent>();
        script = &enemyObject->addComponent<EnemyScript>();
        state = &enemyObject->addComponent<EnemyState>();
        enemyObject->addComponent<EnemyAttack>();
        world.endBatch();
        world.step(kFrame);
    }
    // Removes a forced source, so that later tests in the same program do not draw from its queue.
    void TearDown() override { engine::Random::reset(); }

    // The new source starts empty and the tests push what they expect to be drawn. It is installed
    // after the scene is built, so creation can still roll freely.
    void force() {
        rolls = std::make_shared<engine::ScriptedRandom>();
        engine::Random::setSource(rolls);
    }

    engine::Transform& hero() { return world.find("player")->transform(); }
    // Places the hero and wakes the enemy at the origin.
    void wake(engine::Vec3 heroAt) {
        // The hero is moved first because enabling the enemy measures the distance at once:
        // state->distance is already right before the next step.
        hero().setPosition(heroAt);
        enemyObject->setActive(true);
    }
    // The small slack absorbs rounding in the summed time. For 0.5 s the loop runs 25 frames,
    // where a sum landing just under 0.5 would otherwise add another.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            world.step(kFrame);
    }
    // The enemy's facing about the vertical, from +z toward +x, in degrees.
    float heading() const {
        const engine::Vec3 f = enemyObject->transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }

    engine::World world;
    std::shared_ptr<engine::ScriptedRandom> rolls;
    PlayerHelth* health = nullptr;
    engine::GameObject* enemyObject = nullptr;
    engine::Animator* animator = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    EnemyScript* script = nullptr;
    EnemyState* state = nullptr;
};

// Creation finds the hero and the animator but leaves the object inactive, its agent stopped and
// no listener on the wait channel. Half a second of steps then changes nothing.
TEST_F(EnemyBehaviourTest, CreatedEnemyIsDormantUntilTheRoomEnablesIt) {
    EXPECT_FALSE(enemyObject->activeSelf());
    EXPECT_EQ(script->target.get(), world.find("player"));
    EXPECT_EQ(script->animator.get(), animator);
    EXPECT_EQ(EnemyEvent::WaitEvent.count(), 0u);
    EXPECT_TRUE(agent->isStopped());
    run(0.5f);
    EXPECT_FALSE(script->attack);
}

// The hero stands 1 unit away, inside the reach, so only the delay holds the attack back. It is
// checked on both sides of the half second: still waiting after 0.46 s, attacking by 0.66 s.
TEST_F(EnemyBehaviourTest, EnemyEnabledNextToTheHeroWaitsHalfASecond) {
    wake({0, 0, 1.0f});
    ASSERT_GE(script->attackDistance, 1.0f);
    EXPECT_TRUE(script->delay);
    EXPECT_FLOAT_EQ(state->distance, 1.0f);
    run(0.46f);
    EXPECT_TRUE(script->delay);
    EXPECT_FALSE(script->attack);
    EXPECT_EQ(animator->currentStateName(), "idle");
    // A skeleton draws nothing: it always strikes with "attack".
    run(0.2f);
    EXPECT_FALSE(script->delay);
    EXPECT_TRUE(script->attack);
    EXPECT_EQ(animator->currentStateName(), "attack");
}

TEST_F(EnemyBehaviourTest, EveryEnablingWakesTheEnemyAfresh) {
    wake({0, 0, 10});
    run(0.6f);
    // Both flags are dirtied by hand, so finding them false after the second enabling proves that
    // waking resets them.
    script->wait = true;
    script->hit = true;
    enemyObject->setActive(false);
    enemyObject->setActive(true);
    EXPECT_TRUE(script->delay);
    EXPECT_FALSE(script->wait);
    EXPECT_FALSE(script->hit);
    EXPECT_TRUE(script->cont);
    // A count of 1 after two wakes shows that disabling removed the first subscription; otherwise
    // the enemy would be listed twice.
    EXPECT_EQ(EnemyEvent::WaitEvent.count(), 1u);
    EXPECT_EQ(EnemyEvent::AttackEvent.count(), 1u);
}

TEST_F(EnemyBehaviourTest, StruckEnemyDoesNotTurnUntilIdle) {
    wake({0, 0, 10});
    run(0.6f);
    EXPECT_NEAR(heading(), 0.0f, 0.5f);
    // A blow is imitated in three parts: the script's flag, the animator's bool and the state
    // itself. The turn is blocked while the hit state shows, and the 0.5 s run stays within that
    // state's one second.
    script->hit = true;
    animator->setBool("hit", true);
    animator->play("hit");
    hero().setPosition({10, 0, 0});
    run(0.5f);
    EXPECT_NEAR(heading(), 0.0f, 0.5f);
    // The pass clears the flinch bool once its animation shows.
    EXPECT_FALSE(animator->getBool("hit"));
    EXPECT_TRUE(script->hit);
    // Nothing leaves the hit state by itself here, so the test plays idle by hand. The flag then
    // clears and the enemy turns the full 90 degrees within 0.2 s.
    animator->play("idle");
    run(0.2f);
    EXPECT_FALSE(script->hit);
    EXPECT_NEAR(heading(), 90.0f, 0.5f);
}

// At distance 10 the hero is out of reach, so after the delay the enemy chases. Event 1 makes it
// wait and event 2 sends it on again.
TEST_F(EnemyBehaviourTest, WaitAndChaseComeThroughTheChannels) {
    wake({0, 0, 10});
    run(0.7f);
    EXPECT_TRUE(animator->getBool("run"));
    EXPECT_FALSE(agent->isStopped());
    // No step runs between the event and the checks, so the listener has to stop the agent and
    // clear the run bool at once.
    EnemyEvent::EnemyEventSystem(1);
    EXPECT_TRUE(script->wait);
    EXPECT_TRUE(agent->isStopped());
    EXPECT_FALSE(animator->getBool("run"));
    // Waiting, the passes decide nothing, though the enemy still faces the hero.
    hero().setPosition({10, 0, 0});
    run(0.5f);
    EXPECT_FALSE(animator->getBool("run"));
    EXPECT_NEAR(heading(), 90.0f, 0.5f);
    EnemyEvent::EnemyEventSystem(2);
    EXPECT_FALSE(script->wait);
    EXPECT_FALSE(agent->isStopped());
    EXPECT_TRUE(animator->getBool("run"));
    // A disabled enemy no longer listens.
    enemyObject->setActive(false);
    EXPECT_EQ(EnemyEvent::WaitEvent.count(), 0u);
    // With the enemy unsubscribed, this event must leave wait at the false set by the chase.
    EnemyEvent::EnemyEventSystem(1);
    EXPECT_FALSE(script->wait);
}

// Death is just a static flag that notifies nobody. The enemy finds it at its next decision pass,
// which has to come within 0.15 s.
TEST_F(EnemyBehaviourTest, HeroDeathStopsTheEnemyAtItsNextPass) {
    wake({0, 0, 10});
    run(0.7f);
    ASSERT_TRUE(animator->getBool("run"));
    HeroInformation::alive = false;
    run(0.15f);
    EXPECT_FALSE(animator->getBool("run"));
    EXPECT_TRUE(agent->isStopped());
}

// The world keeps stepping during the pause, so the enemy's own code must honour the flag.
// Afterwards 0.15 s is enough both to turn and to attack.
TEST_F(EnemyBehaviourTest, PausedGameFreezesTurningAndDecisions) {
    wake({0, 0, 10});
    run(0.6f);
    GameController::pause = true;
    // The hero steps right beside it: no turn, no attack while paused.
    hero().setPosition({1, 0, 0});
    run(0.3f);
    EXPECT_NEAR(heading(), 0.0f, 0.5f);
    EXPECT_FALSE(script->attack);
    GameController::pause = false;
    run(0.15f);
    EXPECT_NEAR(heading(), 90.0f, 0.5f);
    EXPECT_TRUE(script->attack);
    EXPECT_EQ(animator->currentStateName(), "attack");
}

// Skeletons, archers and liches attack without drawing. A monster uses its skill on draws up to 3,
// a boss or demon on draws up to 5, and a higher draw gives the plain attack. The cases sit on
// both sides of each limit.
TEST_F(EnemyBehaviourTest, KindPicksTheAttack) {
    struct Case {
        EnemyScript::EnemyType type;
        int draw; // -1: no draw at all
        const char* action;
    } const cases[] = {
        {EnemyScript::EnemyType::skelet, -1, "attack"},
        {EnemyScript::EnemyType::archer, -1, "attack"},
        {EnemyScript::EnemyType::lich, -1, "attack"},
        {EnemyScript::EnemyType::monster, 0, "skill"},
        {EnemyScript::EnemyType::monster, 3, "skill"},
        {EnemyScript::EnemyType::monster, 4, "attack"},
        {EnemyScript::EnemyType::monster, 9, "attack"},
        {EnemyScript::EnemyType::boss, 5, "skill"},
        {EnemyScript::EnemyType::boss, 6, "attack"},
        {EnemyScript::EnemyType::demon, 5, "skill"},
        {EnemyScript::EnemyType::demon, 6, "attack"},
    };
    force();
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(
                engine::EnumNames<EnemyScript::EnemyType>::names[static_cast<int>(c.type)]) +
            " " + std::to_string(c.draw));
        script->enemyType = c.type;
        // The previous case left attack set, and SelectEnemyType starts nothing while attack or
        // hit is set, so both are cleared first.
        script->attack = false;
        script->hit = false;
        animator->play("idle");
        // Just the expected draw is queued. An unexpected draw would find the queue empty, and a
        // missing one would show up in remaining().
        if (c.draw >= 0) rolls->push(c.draw);
        state->SelectEnemyType();
        EXPECT_TRUE(script->attack);
        EXPECT_EQ(animator->currentStateName(), c.action);
        EXPECT_EQ(rolls->remaining(), 0u);
    }
    // Attacking or struck, it starts nothing new.
    animator->play("idle");
    state->SelectEnemyType();
    EXPECT_EQ(animator->currentStateName(), "idle");
}

// The action name arrives as a string through sendMessage. It plays only if isStop is set, the
// hero is alive and no attack is running, and it leaves the attack flag as it was.
TEST_F(EnemyBehaviourTest, StartActionPlaysOnlyForStoppingEnemiesWithTheHeroAlive) {
    struct Case {
        const char* what;
        bool isStop, heroAlive, attacking;
        const char* shown;
    } const cases[] = {
        {"a stopping enemy plays it", true, true, false, "skill"},
        {"others do not", false, true, false, "idle"},
        {"nor with the hero dead", true, false, false, "idle"},
        {"nor while an attack runs", true, true, true, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        animator->play("idle");
        state->isStop = c.isStop;
        HeroInformation::alive = c.heroAlive;
        script->attack = c.attacking;
        enemyObject->sendMessage("StartAction", std::string("skill"));
        EXPECT_EQ(animator->currentStateName(), c.shown);
        EXPECT_EQ(script->attack, c.attacking);
    }
    // The last case left attack true, so this shows that StopAttack clears it.
    enemyObject->sendMessage("StopAttack");
    EXPECT_FALSE(script->attack);
}

// The enemy from the base scene is never woken here, so the forced rolls are left to the fire.
class FireTest : public EnemyBehaviourTest {
protected:
    void SetUp() override {
        EnemyBehaviourTest::SetUp();
        world.beginBatch();
        auto& f = world.createObject("fire");
        inside = &f.addComponent<engine::BoxCollider>();
        fire = &f.addComponent<Fire>();
        world.endBatch();
        world.step(kFrame);
        // Health is set and the rolls are forced after the fire has been created and stepped, so
        // neither is disturbed by creation.
        health->currentHelth = 200;
        force();
    }
    // A collider stays inside for every physics step of `seconds`.
    void stand(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            fire->onTriggerStay(*inside);
            world.step(kFrame);
        }
    }
    engine::BoxCollider* inside = nullptr;
    Fire* fire = nullptr;
};

TEST_F(FireTest, BurnsOncePerQuarterSecond) {
    HeroInformation::player->gameLevel = 2;
    HeroInformation::player->playerLevel = 3;
    HeroInformation::player->dungeonLevel = 1;
    // One dodge roll per burn: a burn too many finds none and fails the test.
    rolls->push(50);
    // Twelve reports within 0.24 s must cost one dodge roll. The further 0.1 s brings the total to
    // 0.34 s, past the quarter second, so exactly one more burn is due.
    stand(0.24f);
    EXPECT_EQ(rolls->remaining(), 0u);
    EXPECT_LT(health->currentHelth, 200);
    // (2 + 3 + 1) * 4, as fire.
    EXPECT_EQ(fire->damageStruct,
              (Damage{.damage = 24, .elementalType = 1, .damageElemental = 24}));
    rolls->push(50);
    stand(0.1f);
    EXPECT_EQ(rolls->remaining(), 0u);
}

// No roll is queued, so a burn would fail on its dodge roll as well as on the health check during
// these 50 reports. The isFire flag must stay false too.
TEST_F(FireTest, NeverBurnsInATeleport) {
    GamePlayManager::inTeleport = true;
    stand(1.0f);
    EXPECT_EQ(health->currentHelth, 200);
    EXPECT_FALSE(fire->isFire);
}

} // namespace
