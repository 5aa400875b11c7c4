#include "PhysicsFixture.h"
#include "platform/physics/Layers.h"

#include <functional>

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

using Journal = std::vector<std::string>;

// Writes "tag enter other" lines for the trigger calls it gets.
class Listener : public Component {
public:
    Listener(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::function<void(Collider&)> onEnter;

    void onTriggerEnter(Collider& other) override {
        log("enter", other);
        if (onEnter) onEnter(other);
    }
    void onTriggerStay(Collider& other) override { log("stay", other); }
    void onTriggerExit(Collider& other) override { log("exit", other); }

private:
    void log(const char* what, Collider& other) {
        journal_->push_back(tag_ + " " + what + " " + other.gameObject().name());
    }
    Journal* journal_;
    std::string tag_;
};

// The journal outlives the fixture's world, which reports exits while it tears down.
struct JournalHolder {
    Journal journal;
};

class TriggerTest : public JournalHolder, public PhysicsFixture {
protected:
    Listener& listen(Component& on, std::string tag) {
        return on.gameObject().addComponent<Listener>(&journal, std::move(tag));
    }
    Journal take() {
        Journal out;
        out.swap(journal);
        return out;
    }
};

TEST_F(TriggerTest, EnterStayExitAsAColliderPassesThrough) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& hero = sphere("hero", {-5, 0, 0}, 0.5f);
    listen(zone, "Z");
    listen(hero, "H");

    step();
    EXPECT_TRUE(take().empty());

    hero.transform().setPosition({0.2f, 0, 0});
    step();
    EXPECT_EQ(take(), (Journal{"Z enter hero", "H enter zone"}));
    step();
    EXPECT_EQ(take(), (Journal{"Z stay hero", "H stay zone"}));
    EXPECT_TRUE(physics.touching(zone, hero));

    hero.transform().setPosition({5, 0, 0});
    step();
    EXPECT_EQ(take(), (Journal{"Z exit hero", "H exit zone"}));
    step();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(physics.triggerPairCount(), 0u);
}

TEST_F(TriggerTest, BoundingBoxesThatOverlapAreNotEnough) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    // Off the box's corner: the boxes around the two shapes overlap, the shapes do not.
    auto& ball = sphere("ball", {1.4f, 1.4f, 0}, 0.5f);
    listen(zone, "Z");
    step();
    EXPECT_TRUE(take().empty());
    ball.transform().setPosition({1.3f, 0, 0});
    step();
    EXPECT_EQ(take(), (Journal{"Z enter ball"}));
}

TEST_F(TriggerTest, EveryEnabledComponentOfBothObjectsHears) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& hero = sphere("hero", {0, 0, 0}, 0.5f);
    listen(zone, "Z1");
    listen(zone, "Z2");
    listen(zone, "Zoff").setEnabled(false);
    listen(hero, "H1");
    step();
    // The zone was created first, so its object hears first.
    EXPECT_EQ(take(), (Journal{"Z1 enter hero", "Z2 enter hero", "H1 enter zone"}));
}

TEST_F(TriggerTest, PairsAreDeliveredInColliderIdOrder) {
    auto& a = box("a", {0, 0, 0}, {2, 2, 2}, true);
    auto& b = box("b", {10, 0, 0}, {2, 2, 2}, true);
    // Created after both zones, placed so that Bullet finds the pairs in another order.
    auto& late = sphere("late", {10, 0, 0}, 0.5f);
    auto& early = sphere("early", {0, 0, 0}, 0.5f);
    for (Component* c : {static_cast<Component*>(&a), static_cast<Component*>(&b),
                         static_cast<Component*>(&late), static_cast<Component*>(&early)})
        listen(*c, c->gameObject().name());
    step();
    EXPECT_EQ(take(), (Journal{"a enter early", "early enter a", "b enter late", "late enter b"}));
}

TEST_F(TriggerTest, LeavingTheWorldInsideAVolumeSendsExitToTheOtherSide) {
    struct Case {
        const char* how;
        std::function<void(World&, GameObject& hero, Collider& heroCollider)> leave;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"object deactivated",
         [](World&, GameObject& h, Collider&) { h.setActive(false); },
         {"Z exit hero"}},
        {"parent deactivated",
         [](World&, GameObject& h, Collider&) { h.parent()->setActive(false); },
         {"Z exit hero"}},
        // Destruction waits for the end of the frame, after that frame's physics step; an
        // object on its way out hears nothing more.
        {"object destroyed",
         [](World& w, GameObject& h, Collider&) { w.destroy(h); },
         {"Z stay hero", "Z exit hero"}},
        // The hero's object stays active, so it hears its own exit too.
        {"collider disabled",
         [](World&, GameObject&, Collider& c) { c.setEnabled(false); },
         {"Z exit hero", "H exit zone"}},
        {"collider destroyed",
         [](World& w, GameObject&, Collider& c) { w.destroy(c); },
         {"Z stay hero", "H stay zone", "Z exit hero", "H exit zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        World w;
        w.addSystem<PhysicsWorld>();
        Journal j;
        GameObject& zone = w.createObject("zone");
        zone.addComponent<BoxCollider>().isTrigger = true;
        zone.addComponent<Listener>(&j, "Z");
        GameObject& holder = w.createObject("holder");
        GameObject& hero = w.createObject("hero", &holder);
        auto& collider = hero.addComponent<SphereCollider>();
        hero.addComponent<Listener>(&j, "H");
        w.step(0.02f);
        ASSERT_EQ(j.size(), 2u);
        j.clear();

        c.leave(w, hero, collider);
        w.step(0.02f);
        EXPECT_EQ(j, c.expected);
        j.clear();
        w.step(0.02f);
        EXPECT_TRUE(j.empty()) << j.front();
    }
}

TEST_F(TriggerTest, TheVolumeItselfLeavingTellsTheOnesInside) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& hero = sphere("hero", {0, 0, 0}, 0.5f);
    listen(hero, "H");
    step();
    take();
    world.destroy(zone.gameObject());
    step();
    EXPECT_EQ(take(), (Journal{"H stay zone", "H exit zone"}));
    EXPECT_EQ(physics.colliderCount(), 1u);
}

TEST_F(TriggerTest, ReactivatedInsideEntersAgain) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& hero = sphere("hero", {0, 0, 0}, 0.5f);
    listen(zone, "Z");
    step();
    hero.gameObject().setActive(false);
    hero.gameObject().setActive(true);
    step();
    EXPECT_EQ(take(), (Journal{"Z enter hero", "Z exit hero", "Z enter hero"}));
}

TEST_F(TriggerTest, HandlersMayDestroyOrDeactivateWhatEntered) {
    auto& zone = box("zone", {0, 0, 0}, {4, 2, 2}, true);
    auto& coin = sphere("coin", {-1, 0, 0}, 0.3f);
    sphere("bat", {1, 0, 0}, 0.3f);
    listen(zone, "Z").onEnter = [&](Collider& other) {
        if (other.gameObject().name() == "coin") other.gameObject().setActive(false);
        if (other.gameObject().name() == "bat") world.destroy(other.gameObject());
    };
    listen(zone, "Z2");
    listen(coin, "C");
    step();
    // The coin is switched off by the first listener: the rest of the zone hears its exit (and
    // not its enter), the coin's own components nothing. The bat goes at the end of the frame.
    EXPECT_EQ(take(), (Journal{"Z enter coin", "Z exit coin", "Z2 exit coin", "Z enter bat",
                               "Z2 enter bat", "Z exit bat", "Z2 exit bat"}));
    step();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(physics.colliderCount(), 1u);
}

TEST_F(TriggerTest, APairThatEndsBeforeItsEnterIsHeardSendsNoExit) {
    // The coin and the bat come in on the same step; the coin's pair is delivered first and its
    // handler takes the bat away before anyone heard the bat come in.
    struct Case {
        const char* how;
        std::function<void(SphereCollider& bat)> leave;
    };
    const std::vector<Case> cases = {
        {"object deactivated", [](SphereCollider& bat) { bat.gameObject().setActive(false); }},
        {"collider disabled", [](SphereCollider& bat) { bat.setEnabled(false); }},
        {"collider disabled and enabled again",
         [](SphereCollider& bat) {
             bat.setEnabled(false);
             bat.setEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Journal j; // outlives the world, whose teardown sends exits
        World w;
        w.addSystem<PhysicsWorld>();
        GameObject& zone = w.createObject("zone");
        zone.addComponent<BoxCollider>().size = {4, 2, 2};
        zone.getComponent<BoxCollider>()->isTrigger = true;
        GameObject& coin = w.createObject("coin");
        coin.transform().setPosition({-1, 0, 0});
        coin.addComponent<SphereCollider>().radius = 0.3f;
        GameObject& batObject = w.createObject("bat");
        batObject.transform().setPosition({1, 0, 0});
        auto& bat = batObject.addComponent<SphereCollider>();
        bat.radius = 0.3f;
        batObject.addComponent<Listener>(&j, "B");
        zone.addComponent<Listener>(&j, "Z").onEnter = [&](Collider& other) {
            if (&other.gameObject() == &coin) c.leave(bat);
        };

        w.step(0.02f);
        EXPECT_EQ(j, (Journal{"Z enter coin"}));
        j.clear();
        batObject.setActive(true);
        bat.setEnabled(true);
        w.step(0.02f);
        EXPECT_EQ(j, (Journal{"Z stay coin", "Z enter bat", "B enter zone"}));
    }
}
TEST_F(TriggerTest, AVolumeSwitchingItselfOffInItsEnterLeavesNoHalfPair) {
    // A one-shot volume switches itself off when something comes in. Whoever heard the enter
    // hears the exit; a side that never heard the enter hears nothing at all.
    struct Case {
        const char* how;
        bool volumeFirst; // created first, so its object hears first
        bool wholeObject; // its object deactivated, not only its collider
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"volume hears first, collider off", true, false, {"Z enter hero", "Z exit hero"}},
        {"volume hears first, object off", true, true, {"Z enter hero"}},
        {"volume hears second, collider off",
         false,
         false,
         {"H enter zone", "Z enter hero", "H exit zone", "Z exit hero"}},
        {"volume hears second, object off",
         false,
         true,
         {"H enter zone", "Z enter hero", "H exit zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Journal j; // outlives the world, whose teardown sends exits
        World w;
        w.addSystem<PhysicsWorld>();
        GameObject* zone = nullptr;
        GameObject* hero = nullptr;
        auto makeZone = [&] {
            zone = &w.createObject("zone");
            zone->addComponent<BoxCollider>().isTrigger = true;
            zone->addComponent<Listener>(&j, "Z").onEnter = [&c, &zone](Collider&) {
                if (c.wholeObject)
                    zone->setActive(false);
                else
                    zone->getComponent<BoxCollider>()->setEnabled(false);
            };
        };
        auto makeHero = [&] {
            hero = &w.createObject("hero");
            hero->addComponent<SphereCollider>();
            hero->addComponent<Listener>(&j, "H");
        };
        if (c.volumeFirst) {
            makeZone();
            makeHero();
        } else {
            makeHero();
            makeZone();
        }
        w.step(0.02f);
        EXPECT_EQ(j, c.expected);
        j.clear();
        w.step(0.02f);
        EXPECT_TRUE(j.empty()) << j.front();
        EXPECT_EQ(w.system<PhysicsWorld>()->triggerPairCount(), 0u);
    }
}

TEST_F(TriggerTest, LayerMatrixDecidesWhichPairsMeet) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true, 3);
    auto& hero = sphere("hero", {0, 0, 0}, 0.5f, false, 4);
    auto& other = sphere("other", {0, 0, 0.2f}, 0.5f, false, 5);
    listen(zone, "Z");
    physics.setLayerCollision(4, 3, false);
    EXPECT_FALSE(physics.layersCollide(3, 4));
    EXPECT_EQ(physics.collisionMask(3), kAllLayers & ~layerBit(4));
    step();
    EXPECT_EQ(take(), (Journal{"Z enter other"}));

    // Matrix switched back on: the pair meets at the next step.
    physics.setLayerCollision(3, 4, true);
    step();
    EXPECT_EQ(take(), (Journal{"Z enter hero", "Z stay other"}));

    // An object moved to a layer that does not meet the zone leaves it.
    physics.setLayerCollision(3, 6, false);
    other.gameObject().setLayer(6);
    step();
    EXPECT_EQ(take(), (Journal{"Z stay hero", "Z exit other"}));
    (void)hero;
}

TEST_F(TriggerTest, OnlyPairsWithATriggerAndAMovingSideReport) {
    auto& wall = box("wall", {0, 0, 0}, {2, 2, 2});
    auto& crate = box("crate", {0.5f, 0, 0}, {1, 1, 1});
    listen(wall, "W");
    listen(crate, "C");
    auto& floorZone = box("floorZone", {0, -0.8f, 0}, {4, 1, 4}, true);
    floorZone.isStatic = true;
    wall.isStatic = true;
    step();
    // Two solids never report; the static zone and the static wall neither; the crate does.
    EXPECT_EQ(take(), (Journal{"C enter floorZone"}));
}

TEST_F(TriggerTest, ShapesFollowTheirObjectsPoseScaleAndSizes) {
    GameObject& door = object("door", {10, 0, 0});
    GameObject& leaf = world.createObject("leaf", &door);
    leaf.transform().setLocalPosition({0, 0, 3});
    auto& leafZone = leaf.addComponent<SphereCollider>();
    leafZone.isTrigger = true;
    leafZone.radius = 0.5f;
    auto& hero = sphere("hero", {0, 0, 0}, 0.5f);
    listen(hero, "H");
    step();
    EXPECT_TRUE(take().empty());

    door.transform().setPosition({0, 0, -3}); // the child follows its parent
    step();
    EXPECT_EQ(take(), (Journal{"H enter leaf"}));

    door.transform().setPosition({0, 0, -5}); // 2 m apart: radii 0.5 + 0.5 do not reach
    step();
    EXPECT_EQ(take(), (Journal{"H exit leaf"}));

    leaf.transform().setLocalScale({4, 4, 4}); // scaled radius 2 reaches
    step();
    EXPECT_EQ(take(), (Journal{"H enter leaf"}));

    leafZone.radius = 0.1f; // an edited size takes effect at the next step
    step();
    EXPECT_EQ(take(), (Journal{"H exit leaf"}));
}

TEST_F(TriggerTest, StaticCollidersKeepTheirPoseUntilSynced) {
    auto& zone = box("zone", {10, 0, 0}, {2, 2, 2}, true);
    zone.isStatic = true;
    auto& hero = sphere("hero", {0, 0, 0}, 0.5f);
    listen(hero, "H");
    step();
    zone.transform().setPosition({0, 0, 0});
    step();
    EXPECT_TRUE(take().empty());
    zone.syncTransform();
    step();
    EXPECT_EQ(take(), (Journal{"H enter zone"}));
}

TEST_F(TriggerTest, TimeScaleZeroStopsTheSteps) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    sphere("hero", {0, 0, 0}, 0.5f);
    listen(zone, "Z");
    world.setTimeScale(0);
    step();
    EXPECT_TRUE(take().empty());
    world.setTimeScale(1);
    step();
    EXPECT_EQ(take(), (Journal{"Z enter hero"}));
}

} // namespace
