// World poses are kept per transform until something above or at it changes. These tests change
// ancestors in every way the engine allows, with the caches warm, and compare each object's world
// values with a walk up the chain done from the local values alone: they must agree bit for bit.

#include "platform/core/World.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The world pose from the local values, walking up the parents on every call.
Mat4 chainMatrix(const GameObject& o) {
    const Transform& t = o.transform();
    const Mat4 local = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    // The parent's matrix stands on the left, so a point goes through the local transform first
    // and then up the chain. A root's local matrix is its world matrix.
    return o.parent() ? chainMatrix(*o.parent()) * local : local;
}
Quat chainRotation(const GameObject& o) {
    const Quat local = o.transform().localRotation();
    // Normalized once per link, while a root's rotation is returned as it is. The results are
    // compared exactly, so even the order of the operations matters.
    return o.parent() ? (chainRotation(*o.parent()) * local).normalized() : local;
}
Vec3 chainScale(const GameObject& o) {
    const Vec3 local = o.transform().localScale();
    // Scales are combined without regard to the rotations between the links, so under uneven
    // scaling this is not the scale contained in chainMatrix.
    return o.parent() ? scale(chainScale(*o.parent()), local) : local;
}
Vec3 chainPosition(const GameObject& o) {
    const Vec3 local = o.transform().localPosition();
    // Goes through the parent's matrix instead of reading the translation out of the object's own,
    // since another route could round differently.
    return o.parent() ? chainMatrix(*o.parent()).transformPoint(local) : local;
}

// Every world value a transform hands out agrees with the uncached walk.
void expectCurrent(const GameObject& o, const std::string& when) {
    const Transform& t = o.transform();
    const Mat4 matrix = chainMatrix(o);
    // Three unequal, nonzero components, so a mixed-up axis or a dropped translation changes the
    // result.
    const Vec3 probe{0.3f, -1.7f, 2.9f};
    SCOPED_TRACE(when + ", object \"" + o.name() + "\"");
    EXPECT_EQ(t.localToWorldMatrix().m, matrix.m);
    EXPECT_EQ(t.worldToLocalMatrix().m, matrix.inverse().m);
    EXPECT_TRUE(t.position() == chainPosition(o));
    EXPECT_TRUE(t.rotation() == chainRotation(o));
    EXPECT_TRUE(t.lossyScale() == chainScale(o));
    EXPECT_TRUE(t.forward() == chainRotation(o) * Vec3::forward());
    EXPECT_TRUE(t.transformPoint(probe) == matrix.transformPoint(probe));
    EXPECT_TRUE(t.inverseTransformPoint(probe) == matrix.inverse().transformPoint(probe));
}

// Two roots: "a" with a chain a1 > a2 > a3 and a second child "side", "b" with a child b1. Every
// link is offset, turned and scaled unevenly, so each kind of change shows in the children.
struct Rig {
    // The references below are set up in order, each parent before its children, and objects comes
    // last because it takes their addresses.
    World world;
    GameObject& a = world.createObject("a");
    GameObject& a1 = world.createObject("a1", &a);
    GameObject& a2 = world.createObject("a2", &a1);
    GameObject& a3 = world.createObject("a3", &a2);
    GameObject& side = world.createObject("side", &a);
    GameObject& b = world.createObject("b");
    GameObject& b1 = world.createObject("b1", &b);
    std::vector<GameObject*> objects{&a, &a1, &a2, &a3, &side, &b, &b1};

    Rig() {
        // k runs from 1 for a to 7 for b1, so no two objects share a pose. The scale goes from
        // (1.1, 0.9, 1.15) to (1.7, 0.9, 0.85) and stays positive, so the matrices can be
        // inverted.
        float k = 1;
        for (GameObject* o : objects) {
            o->transform().setLocalPosition({0.5f * k, 1.25f - k, 0.75f});
            o->transform().setLocalRotation(Quat::euler(10 * k, 25 + 5 * k, -7 * k));
            o->transform().setLocalScale({1 + 0.1f * k, 0.9f, 1.2f - 0.05f * k});
            k += 1;
        }
    }
    void expectAllCurrent(const std::string& when) const {
        for (const GameObject* o : objects)
            expectCurrent(*o, when);
    }
};

} // namespace

TEST(TransformCache, WorldPosesFollowEveryChangeAboveThem) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
    };
    // Each change starts from a fresh rig whose poses have all been read. The cases cover local
    // setters, world setters, moves between parents, and changes with reads or new objects in
    // between.
    const Case cases[] = {
        {"root moved",
         [](Rig& r) {
             r.a.transform().setLocalPosition({4, -2, 9});
         }},
        {"root turned", [](Rig& r) { r.a.transform().setLocalRotation(Quat::euler(0, 80, 5)); }},
        {"root scaled unevenly",
         [](Rig& r) {
             r.a.transform().setLocalScale({2, 0.5f, 3});
         }},
        {"root given euler angles",
         [](Rig& r) {
             r.a.transform().setLocalEulerAngles({30, 60, 90});
         }},
        {"middle link placed in the world",
         [](Rig& r) {
             // The checks compare world values with the local ones the setter stored. So this and
             // the next cases are about poses left behind, not about landing exactly on the point
             // asked for.
             r.a1.transform().setPosition({1, 2, 3});
         }},
        {"middle link turned in the world",
         [](Rig& r) { r.a1.transform().setRotation(Quat::euler(45, 0, 0)); }},
        {"middle link given world euler angles",
         [](Rig& r) {
             r.a1.transform().setEulerAngles({0, 270, 15});
         }},
        {"middle link placed and turned at once",
         [](Rig& r) {
             r.a1.transform().setPositionAndRotation({-3, 0, 2}, Quat::euler(0, 10, 0));
         }},
        {"root translated along itself",
         [](Rig& r) {
             r.a.transform().translate({0, 0, 2});
         }},
        {"root translated in the world",
         [](Rig& r) {
             r.a.transform().translate({1, 0, 0}, true);
         }},
        {"middle link rotated about itself",
         [](Rig& r) {
             r.a1.transform().rotate({0, 30, 0});
         }},
        {"middle link rotated in the world",
         [](Rig& r) {
             r.a1.transform().rotate({20, 0, 0}, true);
         }},
        {"middle link looking at a point",
         [](Rig& r) {
             r.a1.transform().lookAt(Vec3{5, 1, -4});
         }},
        {"middle link looking at an object",
         [](Rig& r) { r.a1.transform().lookAt(r.b1.transform()); }},
        {"moved to another parent, world pose kept", [](Rig& r) { r.a1.setParent(&r.b1, true); }},
        {"moved to another parent, local pose kept", [](Rig& r) { r.a1.setParent(&r.b1, false); }},
        {"made a root, world pose kept", [](Rig& r) { r.a2.setParent(nullptr, true); }},
        {"made a root, local pose kept", [](Rig& r) { r.a2.setParent(nullptr, false); }},
        {"a root put below another root", [](Rig& r) { r.a.setParent(&r.b1, false); }},
        {"new parent moved after the move",
         [](Rig& r) {
             r.a1.setParent(&r.b1, false);
             // a1 now hangs below b1, so this change to b has to reach it, a2 and a3 through links
             // that did not exist when their poses were first read.
             r.b.transform().setLocalPosition({-6, 1, 1});
         }},
        {"old parent moved after the move",
         [](Rig& r) {
             r.a2.setParent(&r.b, false);
             // a2 and a3 have left this chain, so the turn must show in a1 and side but not in
             // them.
             r.a.transform().setLocalRotation(Quat::euler(0, 0, 90));
         }},
        {"moved twice with a read between",
         [](Rig& r) {
             r.a.transform().setLocalPosition({1, 1, 1});
             // Only a2 is read here, so a3 and side may still hold poses from before the first
             // move when the second change comes.
             expectCurrent(r.a2, "between the moves");
             r.a.transform().setLocalRotation(Quat::euler(0, 45, 0));
         }},
        {"a leaf read, then its grandparent moved",
         [](Rig& r) {
             r.a.transform().setLocalScale({1, 2, 1});
             expectCurrent(r.a1, "only the middle link read");
             // a1 has been read since the scaling but a2 and a3 have not. The change must reach
             // them although they were already out of date.
             r.a1.transform().setLocalPosition({0, 3, 0});
         }},
        {"created below a link, then the root moved",
         [](Rig& r) {
             GameObject& late = r.world.createObject("late", &r.a3);
             late.transform().setLocalPosition({0, 0, 1});
             // Added to the list so that the check after the change covers the new object as well.
             r.objects.push_back(&late);
             expectCurrent(late, "just created");
             r.a.transform().setLocalPosition({2, 2, 2});
         }},
        {"a sibling destroyed, then the root moved",
         [](Rig& r) {
             r.world.destroyImmediate(r.side);
             // Only the address is compared, as the object is already gone. It must leave the list
             // before the next check walks over it.
             std::erase(r.objects, &r.side);
             r.a.transform().setLocalPosition({-1, 0, 0});
         }},
        {"sibling order changed", [](Rig& r) { r.side.setSiblingIndex(0); }},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Reading everything first is what gives the case its meaning: with nothing cached, a
        // change that forgot to invalidate would go unnoticed.
        rig.expectAllCurrent(std::string(c.name) + ", before"); // every pose cached
        c.change(rig);
        rig.expectAllCurrent(c.name);
    }
}

// Changes and reads in a long random order, so that poses are cached at every mix of depths when
// the next change comes.
TEST(TransformCache, RandomChangesAndReadsNeverSeeAnOldPose) {
    Rig rig;
    // A fixed seed makes a failing step come up again under the same standard library; the
    // distributions may give other numbers under a different one.
    std::mt19937 random(20261224);
    auto unit = [&] { return std::uniform_real_distribution<float>(-1, 1)(random); };
    auto pick = [&]() -> GameObject& {
        return *rig.objects[std::uniform_int_distribution<std::size_t>(0, rig.objects.size() -
                                                                              1)(random)];
    };
    for (int step = 0; step < 3000; ++step) {
        GameObject& o = pick();
        Transform& t = o.transform();
        // Cases 0 to 6 change something and 7 falls to the default, so about one step in eight
        // only reads.
        switch (random() % 8) {
        case 0:
            t.setLocalPosition({unit() * 3, unit() * 3, unit() * 3});
            break;
        case 1:
            t.setLocalRotation(Quat::euler(unit() * 180, unit() * 180, unit() * 180));
            break;
        case 2:
            // Each factor lies between 0.5 and 1.5, never at zero, so the inverse that
            // expectCurrent compares exists for the local matrix.
            t.setLocalScale({1 + unit() * 0.5f, 1 + unit() * 0.5f, 1 + unit() * 0.5f});
            break;
        case 3:
            t.setPosition({unit() * 5, unit() * 5, unit() * 5});
            break;
        case 4:
            t.rotate({unit() * 90, unit() * 90, 0}, random() % 2 == 0);
            break;
        case 5:
            t.translate({unit(), unit(), unit()}, random() % 2 == 0);
            break;
        case 6: {
            GameObject* parent = random() % 4 == 0 ? nullptr : &pick();
            // Hanging an object below itself or a descendant would close a loop, and the chain
            // functions would then recurse without end. The break leaves only the switch, so the
            // read below still happens.
            if (parent && (parent == &o || parent->isChildOf(o))) break; // refused, and logged
            o.setParent(parent, random() % 2 == 0);
            break;
        }
        default:
            break; // a step with no change: only the read below
        }
        const std::string when = "step " + std::to_string(step);
        // Reads one object, picked anew, so the others keep whatever state they had and later
        // changes meet current and outdated poses side by side.
        expectCurrent(pick(), when);
        // Checks all objects at steps 0, 250 and so on up to 2750. Doing it at each step would
        // keep every cache warm and lose the mix.
        if (step % 250 == 0) rig.expectAllCurrent(when);
        // Stops at the first bad step, since the following ones would mostly repeat the same
        // failure.
        if (::testing::Test::HasFailure()) break;
    }
}
