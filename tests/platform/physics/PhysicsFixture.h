#pragma once
// A world with physics and helpers to place colliders, shared by the physics suites.

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

class PhysicsFixture : public ::testing::Test {
protected:
    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();

    GameObject& object(const std::string& name, Vec3 at, int layer = 0) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        return o;
    }
    BoxCollider& box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false,
                     int layer = 0) {
        // Fields are set before the collider joins, as a scene load does.
        world.beginBatch();
        auto& c = object(name, at, layer).addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        world.endBatch();
        return c;
    }
    SphereCollider& sphere(const std::string& name, Vec3 at, float radius, bool trigger = false,
                           int layer = 0) {
        world.beginBatch();
        auto& c = object(name, at, layer).addComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        world.endBatch();
        return c;
    }
    // One frame of exactly one physics step.
    void step() { world.step(world.time().fixedDeltaTime); }

    static std::vector<std::string> names(const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->gameObject().name());
        return out;
    }
};

} // namespace physics_test
