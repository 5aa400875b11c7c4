/*
 * Checks that a World finds components by type exactly as a walk of its scene tree would, in the
 * same order. walked() is the plain reference and expectSameAsAWalk() compares it with the world's
 * answer, with and without inactive objects. A long random test edits one scene and compares after
 * each edit. Two short tests cover a type reached through a second base and an object that is not
 * part of the scene.
 */
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A search for Shape has to find Ball and TaggedBall too. Tagged is not a Component at all, so it
// can be found only through a component that mixes it in.
class Shape : public Component {};
class Ball : public Shape {};
class Tagged {
public:
    virtual ~Tagged() = default;
    int mark = 7;
};
// Found as its second base: the pointer handed out must be adjusted to it.
class TaggedBall : public Ball, public Tagged {};
// Shares no base with the others but Component, so it must not turn up in a search for Shape or
// Tagged.
class Plain : public Component {};

// What finding by type gives when it walks the scene from the roots.
template <class T>
std::vector<T*> walked(const World& world, bool includeInactive) {
    std::vector<T*> out;
    for (auto& r : world.roots())
        for (T* t : r->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
void expectSameAsAWalk(const World& world, const std::string& after) {
    for (bool inactive : {false, true}) {
        SCOPED_TRACE(after + (inactive ? ", inactive included" : ""));
        EXPECT_EQ(world.findComponents<T>(inactive), walked<T>(world, inactive));
        auto all = walked<T>(world, inactive);
        // The single lookup must give the first of the list, or null when there is none.
        EXPECT_EQ(world.findComponent<T>(inactive), all.empty() ? nullptr : all.front());
    }
}

} // namespace

// Random edits of a scene (objects made, moved, reordered, switched off, destroyed; components
// added and destroyed), checked after each against a walk of the scene.
TEST(ComponentIndex, FindsWhatAWalkOfTheSceneFindsInTheSameOrderAfterEveryEdit) {
    World world;
    // The fixed seed repeats the same edits on each run, so the step named in a failure can be
    // reached again with the same standard library.
    std::mt19937 random(20261224);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Refs and not pointers, because the edits destroy objects that stay listed here.
    std::vector<Ref<GameObject>> objects;
    // Index the types before the scene exists, and one in the middle of it.
    expectSameAsAWalk<Shape>(world, "empty");
    for (int i = 0; i < 600; ++i) {
        std::vector<GameObject*> live;
        // Skips objects that are gone and those already marked destroyed but still reachable, so
        // that no edit starts from one of them.
        for (auto& o : objects)
            if (o && !o->destroyed()) live.push_back(o.get());
        // With nothing alive the edit is 0, which makes an object. The cases from 2 to 7 can
        // therefore use o without a null check.
        const int what = live.empty() ? 0 : pick(9);
        GameObject* o = live.empty()
                            ? nullptr
                            : live[static_cast<std::size_t>(pick(static_cast<int>(live.size())))];
        std::string step = "step " + std::to_string(i) + " edit " + std::to_string(what);
        switch (what) {
        case 0:
        case 1: {
            GameObject* parent = o && pick(3) ? o : nullptr;
            GameObject& made =
                world.createObject(std::string("o").append(std::to_string(i)), parent);
            switch (pick(4)) {
            case 0:
                made.addComponent<Ball>();
                break;
            case 1:
                made.addComponent<TaggedBall>();
                break;
            case 2:
                made.addComponent<Plain>();
                break;
            default:
                break;
            }
            objects.emplace_back(made);
            break;
        }
        case 2:
            // The parent drawn may be o itself or an object below it; the two answers have to
            // agree after such a request too. One time in four o is moved to the roots.
            o->setParent(pick(4)
                             ? live[static_cast<std::size_t>(pick(static_cast<int>(live.size())))]
                             : nullptr);
            break;
        case 3:
            // The index can be 4 even where there are fewer siblings, so positions past the end
            // are tried as well.
            o->setSiblingIndex(pick(5));
            break;
        case 4:
            o->setActive(!o->activeSelf());
            break;
        case 5:
            if (pick(2))
                world.destroy(*o);
            else
                world.destroyImmediate(*o);
            break;
        case 6:
            o->addComponent<Shape>();
            break;
        case 7:
            if (!o->components().empty())
                world.destroy(*o->components()[static_cast<std::size_t>(
                    pick(static_cast<int>(o->components().size())))]);
            break;
        default:
            world.step(0.01f);
            break;
        }
        // Ball is first asked for in a scene that already has 301 edits behind it, while Shape has
        // been followed since the world was empty.
        if (i == 300) expectSameAsAWalk<Ball>(world, "Ball first looked for");
        expectSameAsAWalk<Shape>(world, step);
        expectSameAsAWalk<Tagged>(world, step);
        if (i > 300) expectSameAsAWalk<Ball>(world, step);
        // Stops at the first edit that goes wrong, as later steps would mostly repeat the same
        // difference.
        if (HasFailure()) return;
    }
}

TEST(ComponentIndex, HandsOutTheComponentAsTheTypeAskedFor) {
    World world;
    auto& ball = world.createObject("ball").addComponent<TaggedBall>();
    auto found = world.findComponents<Tagged>();
    ASSERT_EQ(found.size(), 1u);
    // The cast moves the pointer to the Tagged part of the object, which is the address the search
    // has to return.
    EXPECT_EQ(found[0], static_cast<Tagged*>(&ball));
    EXPECT_EQ(found[0]->mark, 7);
    EXPECT_EQ(world.findComponent<Ball>(), static_cast<Ball*>(&ball));
}

TEST(ComponentIndex, ComponentsOfAnObjectLeftOutOfTheSceneAreNotFound) {
    World world;
    world.createObject("in").addComponent<Plain>();
    GameObject stray(world, "stray"); // made by hand, placed nowhere
    stray.addComponent<Plain>();
    // Inactive objects are included, so the stray is missing because it hangs under no root and
    // not because it is switched off.
    EXPECT_EQ(world.findComponents<Plain>(true).size(), 1u);
}
