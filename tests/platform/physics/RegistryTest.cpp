/*
 * Creates physics components by their registered names and fills their fields from JSON, then
 * checks the resulting collider, layer matrix or error text. The load() helper does this inside
 * one batch, so a component joins the physics with its authored fields already in place. It
 * returns an empty string on success, and the tests assert that before they use the component it
 * hands back.
 */
#include "PhysicsFixture.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/ComponentRegistry.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// The least a field reader can be given: object references resolve to nothing, and work put off
// with later() is dropped and never run.
struct NoContext : BindContext {
    std::string where() const override { return "test"; }
    void later(std::function<bool(std::string&)>) override {}
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
};

class RegistryTest : public PhysicsFixture {
protected:
    ComponentRegistry registry;
    NoContext context;

    RegistryTest() { registerPhysicsComponents(registry); }

    // Creates the named component on a new object with the authored fields, as a scene load
    // does; returns the first field error.
    std::string load(const std::string& type, const Json& fields, Component** out = nullptr) {
        const ComponentType* t = registry.find(type);
        // This return leaves the caller's pointer untouched, so it stays null for an unknown type.
        if (!t) return "no type " + type;
        world.beginBatch();
        GameObject& o = world.createObject(type);
        Component& c = o.addComponent(t->create());
        std::string error;
        for (auto& [name, value] : fields.items()) {
            const FieldInfo* f = t->field(name);
            if (!f) {
                error = "no field " + name;
                break;
            }
            EXPECT_FALSE(f->doc.empty()) << name;
            // A refused value ends the loop with the reader's message in error; fields read before
            // it keep their new values.
            if (!f->read(c, value, context, error)) break;
        }
        // Reached after a bad field too, because the errors above break out of the loop instead of
        // returning, which would leave the batch open. The object stays in the world either way.
        world.endBatch();
        if (out) *out = &c;
        return error;
    }
};

TEST_F(RegistryTest, EveryComponentIsRegistered) {
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "CharacterBody", "PhysicsSettings"})
        EXPECT_TRUE(registry.contains(name)) << name;
}

TEST_F(RegistryTest, AuthoredFieldsShapeTheCollider) {
    Component* c = nullptr;
    ASSERT_EQ(load("CapsuleCollider",
                   {{"center", {0, 1, 0}},
                    {"radius", 0.25},
                    {"height", 3},
                    {"direction", "z"},
                    {"isTrigger", true}},
                   &c),
              "");
    auto& capsule = static_cast<CapsuleCollider&>(*c);
    EXPECT_EQ(capsule.direction, CapsuleCollider::z);
    // Height 3 along z puts the ends at z -1.5 and 1.5 around the centre at y 1, so 1.4 is inside
    // and 1.6 outside.
    EXPECT_EQ(physics.overlapSphere({0, 1, 1.4f}, 0.01f).size(), 1u);
    EXPECT_TRUE(physics.overlapSphere({0, 1, 1.6f}, 0.01f).empty());

    EXPECT_EQ(load("CapsuleCollider", {{"direction", "w"}}),
              "expected 0, 1, 2 or \"x\", \"y\", \"z\"");
}

TEST_F(RegistryTest, AColliderLoadedDisabledJoinsWhenEnabled) {
    Component* c = nullptr;
    ASSERT_EQ(load("SphereCollider", {{"enabled", false}}, &c), "");
    EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 0.1f).empty());
    // Enabling joins the collider at once: the query below finds it without a step.
    c->setEnabled(true);
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 0.1f).size(), 1u);
}

TEST_F(RegistryTest, PhysicsSettingsSetTheLayerMatrix) {
    // The pair {4, 3} undoes {3, 4}, so the order of the layers within a pair does not matter.
    // {12, 12} keeps layer 12 from meeting itself, while it still meets the others.
    ASSERT_EQ(load("PhysicsSettings", {{"ignoreLayerPairs", {{3, 4}, {12, 12}}},
                                       {"collideLayerPairs", {{4, 3}}},
                                       {"queriesHitTriggers", false}}),
              "");
    EXPECT_TRUE(physics.layersCollide(3, 4)); // switched off, then on again
    EXPECT_FALSE(physics.layersCollide(12, 12));
    EXPECT_TRUE(physics.layersCollide(12, 0));
    EXPECT_FALSE(physics.queriesHitTriggers);

    struct Bad {
        Json value;
        std::string error;
    };
    // The number in brackets is the index of the offending pair: {1, 2} is fine, so {3} is
    // reported as [1]. A value that is no array has no index to give.
    for (const Bad& b : {Bad{{{3, 40}}, "[0]: layers are 0 to 31"},
                         Bad{{{1, 2}, {3}}, "[1]: expected [layer, layer] with two whole numbers"},
                         Bad{Json(5), "expected an array of [layer, layer] pairs"}})
        EXPECT_EQ(load("PhysicsSettings", {{"ignoreLayerPairs", b.value}}), b.error);
}

} // namespace

// Stands after the unnamed namespace has closed; RegistryTest can still be named here because such
// names stay visible for the rest of the file.
TEST_F(RegistryTest, NavigationRoleIsReadByName) {
    struct Case {
        const char* type;
        Json value;
        Collider::Navigation role;
    };
    for (const Case& k : {Case{"BoxCollider", "walkable", Collider::Navigation::walkable},
                          Case{"MeshCollider", "obstacle", Collider::Navigation::obstacle},
                          Case{"CharacterBody", "none", Collider::Navigation::none}}) {
        Component* c = nullptr;
        ASSERT_EQ(load(k.type, {{"navigation", k.value}}, &c), "") << k.type;
        // The cast relies on the three types all being Colliders, CharacterBody included.
        EXPECT_EQ(static_cast<Collider&>(*c).navigation, k.role) << k.type;
    }
    Component* plain = nullptr;
    ASSERT_EQ(load("SphereCollider", Json::object(), &plain), "");
    EXPECT_EQ(static_cast<Collider&>(*plain).navigation, Collider::Navigation::none);

    // A number still reads, as content written before the names may hold it, but only one the
    // enumeration has.
    Component* numbered = nullptr;
    ASSERT_EQ(load("BoxCollider", {{"navigation", 2}}, &numbered), "");
    EXPECT_EQ(static_cast<Collider&>(*numbered).navigation, Collider::Navigation::obstacle);
    // An unknown name, a number past either end of 0 to 2, and a boolean, which does not pass for
    // 1. The message quotes the value as JSON, so the name appears with its quotation marks.
    for (const Json& bad : {Json("floor"), Json(3), Json(-1), Json(true)})
        EXPECT_EQ(load("CapsuleCollider", {{"navigation", bad}}),
                  "expected one of \"none\", \"walkable\" or \"obstacle\" (or a number from 0 to "
                  "2), found " +
                      bad.dump())
            << bad.dump();
}
