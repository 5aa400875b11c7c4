// The hero's sword sweep on a small physics scene: which shape each kind of blow sweeps, and the
// packet every target gets. Every roll is forced.

#include "combat/Attack.h"

#include "combat/Damage.h"
#include "combat/PlayerManager.h"
#include "hero/HeroInformation.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for an enemy: keeps the packets it is sent.
class Target : public engine::Component {
public:
    Target() { onMessage("Damage", &Target::Take); }
    void Take(Damage d) { packets.push_back(d); }
    std::vector<Damage> packets;
};

class AttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        HeroInformation::alive = true;
        hero().attack->value = 5;
        hero().accurcy->value = 45;
        hero().lucky->value = 1;
        hero().sword->damageMin = 1;
        hero().sword->damageMax = 6;

        world.beginBatch();
        auto& player = world.createObject("player");
        player.addComponent<PlayerManager>();
        attack = &player.addComponent<Attack>();
        // Radius 0.3 each: "ahead" is 0.7 inside the sweep in front; "behind" 1.2 from the
        // hero, inside the all-round sweep only; "aside" on another layer.
        ahead = &target("ahead", {0, 0, 2.5f}, engine::kStrikeableLayer);
        behind = &target("behind", {0, 0, -1.5f}, engine::kStrikeableLayer);
        aside = &target("aside", {0, 0, 1.5f}, 0);
        world.endBatch();
        world.step(world.time().fixedDeltaTime);
    }

    Target& target(const std::string& name, engine::Vec3 at, int layer) {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        o.addComponent<engine::SphereCollider>().radius = 0.3f;
        return o.addComponent<Target>();
    }
    PlayerClass& hero() { return *HeroInformation::player; }
    void face(engine::Vec3 direction) {
        attack->transform().lookAt(attack->transform().position() + direction);
    }
    std::shared_ptr<engine::ScriptedRandom> script(std::initializer_list<int> rolls) {
        auto source = std::make_shared<engine::ScriptedRandom>();
        for (int r : rolls)
            source->push(r);
        engine::Random::setSource(source);
        return source;
    }
    static std::vector<std::string> struck(std::initializer_list<const Target*> targets) {
        std::vector<std::string> out;
        for (const Target* t : targets)
            if (!t->packets.empty()) out.push_back(t->gameObject().name());
        return out;
    }

    engine::World world;
    engine::PhysicsWorld& physics = world.addSystem<engine::PhysicsWorld>();
    Attack* attack = nullptr;
    Target* ahead = nullptr;
    Target* behind = nullptr;
    Target* aside = nullptr;
};

TEST_F(AttackTest, EachSweepStrikesItsOwnSpace) {
    struct Case {
        const char* name;
        int skill;
        engine::Vec3 facing;
        std::vector<std::string> struck;
    } const cases[] = {
        {"sword in front", 0, {0, 0, 1}, {"ahead"}},
        {"sword turned round", 0, {0, 0, -1}, {"behind"}},
        {"all round", 1, {0, 0, 1}, {"behind"}},
        {"toward +z whatever the facing", 2, {0, 0, -1}, {"ahead"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Target* t : {ahead, behind, aside})
            t->packets.clear();
        face(c.facing);
        world.step(world.time().fixedDeltaTime);
        // One target: damage, accuracy and critical rolls.
        const auto rolls = script({3, 1, 100});
        attack->Damage(c.skill);
        EXPECT_EQ(struck({ahead, behind, aside}), c.struck);
        EXPECT_EQ(rolls->remaining(), 0u);
    }
}

TEST_F(AttackTest, EveryTargetRollsItsOwnBlow) {
    // A sweep all round that reaches both strikeable targets: the nearer ("behind", 1.2 away)
    // first, then "ahead" (2.2 away, inside a reach of 3).
    attack->distanceAttack = 3.0f;
    // Hit of 3 + 5 + 3 = 11, not critical; then a miss of 6 + 5 + 3 = 14 landing as 7.
    const auto rolls = script({3, 45, 100, 6, 46});
    attack->Damage(1);
    ASSERT_EQ(behind->packets.size(), 1u);
    ASSERT_EQ(ahead->packets.size(), 1u);
    EXPECT_EQ(behind->packets[0], (Damage{.damage = 11, .isSpell = true}));
    EXPECT_EQ(ahead->packets[0], (Damage{.damage = 7, .isSpell = true}));
    EXPECT_TRUE(aside->packets.empty());
    EXPECT_EQ(rolls->remaining(), 0u);
}

} // namespace
