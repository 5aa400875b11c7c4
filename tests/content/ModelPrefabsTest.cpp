// The models in content/Prefabs/Models: each one builds, carries the parts the game moves by
// name, and stands at the height its kind should have.

#include "dungeon/DungeonComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/fx/FxComponents.h"
#include "platform/fx/FxSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/ui/UiComponents.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct ModelWorld {
    ComponentRegistry registry;
    World world;
    PrefabLibrary* prefabs;

    ModelWorld() {
        Resources::setRoot(DUNGEON_CONTENT_DIR);
        registerRenderComponents(registry);
        registerFxComponents(registry);
        // The chest, the gold and the bat carry their game components and what those need.
        registerAnimComponents(registry);
        registerPhysicsComponents(registry);
        registerUiComponents(registry);
        registerDungeonComponents(registry);
        world.addSystem<FxSystem>();
        prefabs = &world.addSystem<PrefabLibrary>(world, registry);
    }

    GameObject* place(const std::string& model) {
        auto placed = prefabs->instantiate("Models/" + model, nullptr, {}, Quat{});
        return placed ? placed.value() : nullptr;
    }

    // The hero model under a "player" object whose animator plays the hero's real controller,
    // as in the game; `body` is null when the model does not load.
    struct AnimatedHero {
        Animator* animator = nullptr;
        GameObject* body = nullptr;
    };
    AnimatedHero animatedHero() {
        AnimationSystem::install(world);
        GameObject& player = world.createObject("player");
        auto& animator = player.addComponent<Animator>();
        animator.controller = "Animations/Hero";
        auto placed = prefabs->instantiate("Models/Hero", &player, {}, Quat{});
        return {&animator, placed ? placed.value() : nullptr};
    }

    void step(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            world.step(1.0f / 60);
    }
};

// Lowest and highest point of the shapes drawn under `root`, from the corners of each shape's
// unit bounds (cylinders and capsules are two units tall).
std::pair<float, float> verticalExtent(const GameObject& root) {
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
        float hy = (r->mesh == Primitive::cylinder || r->mesh == Primitive::capsule) ? 1.0f : 0.5f;
        Mat4 m = r->modelMatrix();
        for (float x : {-0.5f, 0.5f})
            for (float y : {-hy, hy})
                for (float z : {-0.5f, 0.5f}) {
                    float wy = m.transformPoint({x, y, z}).y;
                    low = std::min(low, wy);
                    high = std::max(high, wy);
                }
    }
    return {low, high};
}

const std::vector<std::string> kModels = {
    "Hero",       "Skeleton", "Archer",    "Monster",  "Lich",  "BossOrge",
    "BossGolem",  "BossMino", "BossIfrit", "Demon",    "Chest", "Door",
    "Teleporter", "Npc",      "Crystal",   "GoldPile", "Bat",   "Torch"};

TEST(ModelPrefabs, EveryModelBuildsWithShapes) {
    ModelWorld w;
    for (const auto& model : kModels) {
        GameObject* root = w.place(model);
        ASSERT_NE(root, nullptr) << model;
        EXPECT_FALSE(root->getComponentsInChildren<MeshRenderer>().empty()) << model;
    }
}

TEST(ModelPrefabs, PartsTheGameMovesAreThere) {
    ModelWorld w;
    const std::vector<std::pair<std::string, std::vector<std::string>>> parts = {
        {"Hero", {"Body", "Head", "ArmL", "ArmR", "Sword", "Sword/SwordPoint"}},
        {"Skeleton", {"Body", "Head", "Head/Eyes", "Sword", "Shield"}},
        {"Archer", {"Body", "Head/Eyes", "Bow", "Bow/String", "Bow/Arrow"}},
        {"Monster", {"Body", "Head/Eyes", "ArmL", "ArmR"}},
        {"Lich", {"Body", "Head/Eyes", "Staff/Orb", "Staff/Glow"}},
        {"BossOrge", {"Body", "Head", "Club"}},
        {"BossGolem", {"Body", "Head/Eyes", "Core"}},
        {"BossMino", {"Body", "Head/HornL", "Head/HornR", "Axe"}},
        {"BossIfrit", {"Body", "Head/Eyes", "Fire"}},
        {"Demon", {"Body", "Head/Eyes", "WingL", "WingR", "Tail", "Trident"}},
        {"Chest", {"Box", "Lid", "Lock", "Treasure"}},
        {"Door", {"Leaf", "PostL", "PostR", "Lintel"}},
        {"Teleporter", {"Ring", "Glow", "Sparks"}},
        {"Npc", {"Body", "Head", "QuestMark", "Staff/Lantern"}},
        {"Crystal", {"Gem", "Glow"}},
        {"Bat", {"Body", "WingL", "WingR", "Head/Eyes"}},
        {"Torch", {"Flame", "Fire"}}};
    for (const auto& [model, names] : parts) {
        GameObject* root = w.place(model);
        ASSERT_NE(root, nullptr) << model;
        for (const auto& name : names)
            EXPECT_NE(root->findChild(name), nullptr) << model << " has no " << name;
    }
}

TEST(ModelPrefabs, StandOnTheFloorAtTheirHeight) {
    ModelWorld w;
    struct Height {
        std::string model;
        float min, max;
    };
    for (const auto& [model, min, max] : std::vector<Height>{{"Hero", 1.8f, 2.1f},
                                                             {"Skeleton", 1.7f, 2.0f},
                                                             {"Archer", 1.7f, 2.1f},
                                                             {"Lich", 2.1f, 2.8f},
                                                             {"Npc", 1.9f, 2.9f},
                                                             {"Demon", 2.6f, 3.6f},
                                                             {"BossOrge", 3.0f, 4.0f},
                                                             {"BossGolem", 3.0f, 4.0f},
                                                             {"BossMino", 3.0f, 4.0f},
                                                             {"BossIfrit", 3.5f, 4.4f}}) {
        GameObject* root = w.place(model);
        ASSERT_NE(root, nullptr) << model;
        auto [low, high] = verticalExtent(*root);
        EXPECT_NEAR(low, 0.0f, 0.06f) << model << " does not stand on the floor";
        EXPECT_GE(high, min) << model;
        EXPECT_LE(high, max) << model;
    }
}

TEST(ModelPrefabs, ChestLidTurnsAboutTheBackEdgeOfTheBox) {
    ModelWorld w;
    GameObject* chest = w.place("Chest");
    ASSERT_NE(chest, nullptr);
    GameObject* box = chest->findChild("Box");
    GameObject* lid = chest->findChild("Lid");
    ASSERT_TRUE(box && lid);
    auto* boxShape = box->getComponent<MeshRenderer>();
    ASSERT_NE(boxShape, nullptr);
    Vec3 hinge = lid->transform().position();
    Vec3 boxTopBack =
        box->transform().position() + Vec3{0, boxShape->size.y * 0.5f, -boxShape->size.z * 0.5f};
    EXPECT_NEAR(hinge.y, boxTopBack.y, 0.01f);
    EXPECT_NEAR(hinge.z, boxTopBack.z, 0.01f);
}

TEST(ModelPrefabs, HeroGetsUpFromWhereHeFellAndCarriesNoPoseOutOfAnArrival) {
    ModelWorld w;
    const ModelWorld::AnimatedHero hero = w.animatedHero();
    ASSERT_NE(hero.body, nullptr);
    Animator& animator = *hero.animator;
    GameObject* body = hero.body;
    GameObject* arm = body->findChild("ArmR");
    ASSERT_NE(arm, nullptr);
    w.step(0.1f);
    const Quat standing = body->transform().localRotation();
    const Quat armAtRest = arm->transform().localRotation();

    animator.play("dead");
    w.step(1.6f);
    const float fallen = angleBetween(body->transform().localRotation(), standing);
    ASSERT_GT(fallen, 80.0f);
    // Resurrected: he rises from the floor over the state, not upright in one frame.
    animator.play("up");
    w.step(1.0f / 60);
    EXPECT_GT(angleBetween(body->transform().localRotation(), standing), fallen - 5);
    w.step(0.75f);
    const float halfway = angleBetween(body->transform().localRotation(), standing);
    EXPECT_GT(halfway, 20.0f);
    EXPECT_LT(halfway, 65.0f);
    w.step(1.0f);
    EXPECT_LT(angleBetween(body->transform().localRotation(), standing), 0.5f);

    // Arriving through a teleporter he lowers the sword and brings it back up, then stands as
    // before: the arm is at rest when the arrival hands over to idle.
    animator.play("in");
    w.step(0.5f);
    EXPECT_GT(angleBetween(arm->transform().localRotation(), armAtRest), 30.0f);
    w.step(0.6f);
    EXPECT_EQ(animator.currentStateName(), "idle");
    EXPECT_LT(angleBetween(arm->transform().localRotation(), armAtRest), 0.5f);
}

TEST(ModelPrefabs, HeroStopsFromARunWithTheSwordInHandAndInSightFromEverySide) {
    ModelWorld w;
    const ModelWorld::AnimatedHero hero = w.animatedHero();
    ASSERT_NE(hero.body, nullptr);
    Animator& animator = *hero.animator;
    GameObject* body = hero.body;
    GameObject* hand = body->findChild("ArmR/HandR");
    GameObject* sword = body->findChild("Sword");
    GameObject* point = body->findChild("Sword/SwordPoint");
    ASSERT_TRUE(hand && sword && point);
    std::vector<std::pair<std::string, GameObject*>> parts = {
        {"ArmL", body->findChild("ArmL")}, {"ArmR", body->findChild("ArmR")}, {"Sword", sword}};
    w.step(0.1f);
    std::vector<Quat> rest;
    for (const auto& part : parts)
        rest.push_back(part.second->transform().localRotation());

    // He stops with the arms at the front of a stride, crossing rest and at the back of it.
    for (float run : {0.2f, 0.4f, 0.6f, 1.0f}) {
        SCOPED_TRACE("stopped after running " + std::to_string(run) + " s");
        animator.setFloat("speed", 1);
        w.step(run);
        ASSERT_EQ(animator.currentStateName(), "run");
        animator.setFloat("speed", 0);
        w.step(0.4f);
        EXPECT_EQ(animator.currentStateName(), "idle");
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_LT(angleBetween(parts[i].second->transform().localRotation(), rest[i]), 0.5f)
                << parts[i].first;
    }

    // Standing, the grip is in his hand and the blade shows much of its length to the game's
    // camera, which looks down at him at about 40 degrees, whichever way he stopped facing. A
    // blade held out at the camera's own slant shrinks to a stub behind his arm when he faces it.
    const Vec3 grip = sword->transform().position();
    const Vec3 tip = point->transform().position();
    EXPECT_LT((grip - hand->transform().position()).length(), 0.12f);
    const Vec3 blade = tip - grip;
    for (float facing : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE("turned " + std::to_string(facing) + " degrees away from the camera");
        for (float down : {35.0f, 40.0f, 45.0f}) {
            // From him towards the camera, in his model's axes.
            const Vec3 view =
                (Quat::euler(0, -facing, 0) * Quat::euler(-down, 0, 0)) * Vec3{0, 0, -1};
            const Vec3 across = blade - view * dot(blade, view);
            EXPECT_GT(across.length(), 0.5f * blade.length()) << "looking down " << down;
        }
    }
}

} // namespace
