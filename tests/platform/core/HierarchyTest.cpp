/*
 * Pins the rules by which objects are tied into a tree: sibling places, poses across a change of
 * parent, lookups by name, path and component type, and what a destruction takes with it. Tests
 * that need a world build their own, so no state passes between them, and a frame is stepped just
 * where a deferred destruction has to be carried out. The order helpers near the end turn a
 * sibling list into a string of names and check every index on the way, so a list and the places
 * its objects report cannot drift apart unnoticed.
 */
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {
// Marker and Other differ in nothing but their type, so a lookup that ignored the type asked for
// would show up at once.
class Marker : public Component {};
class Other : public Component {};

// The tolerance is per axis. Rotations built from degrees leave small rounding errors that an
// exact comparison would trip over.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Hierarchy, ChildPositionsAndSiblingOrder) {
    World world;
    GameObject& row = world.createObject("row");
    GameObject& a = world.createObject("a", &row);
    GameObject& b = world.createObject("b", &row);
    GameObject& c = world.createObject("c", &row);
    EXPECT_EQ(row.child(1), &b);
    // With three children, index 3 is one past the end and gives null.
    EXPECT_EQ(row.child(3), nullptr);
    // c goes from the last place to the first, which pushes a from 0 to 1 and b from 1 to 2.
    c.setSiblingIndex(0);
    EXPECT_EQ(row.child(0), &c);
    EXPECT_EQ(a.siblingIndex(), 1);
    EXPECT_EQ(b.siblingIndex(), 2);
}

TEST(Hierarchy, ReparentingKeepsOrResetsTheWorldPose) {
    World world;
    GameObject& parent = world.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quat::euler(0, 90, 0));
    GameObject& kept = world.createObject("kept");
    kept.transform().setPosition({1, 2, 3});
    // With true the local pose is recomputed under the moved and turned parent, so the world
    // position stays (1, 2, 3).
    kept.setParent(&parent, true);
    expectNear(kept.transform().position(), {1, 2, 3});

    GameObject& local = world.createObject("local");
    local.transform().setLocalPosition({0, 0, 1});
    // With false the local numbers are kept and are read in the parent's frame from now on.
    local.setParent(&parent, false);
    // One metre ahead of a parent turned 90 degrees about up is one metre along +X.
    expectNear(local.transform().position(), {11, 0, 0});
    // It has no rotation of its own, so its forward is the parent's.
    expectNear(local.transform().forward(), {1, 0, 0});
}

TEST(Hierarchy, LookAtAndForward) {
    World world;
    GameObject& o = world.createObject("o");
    o.transform().setPosition({0, 0, 0});
    // The object stands at the origin, so the direction to the target is the target itself scaled
    // to length one.
    o.transform().lookAt(Vec3{0, 0, -5});
    expectNear(o.transform().forward(), {0, 0, -1});
    o.transform().lookAt(Vec3{3, 0, 0});
    expectNear(o.transform().forward(), {1, 0, 0});
    expectNear(o.transform().up(), {0, 1, 0});
}

TEST(Hierarchy, CannotParentToOwnDescendant) {
    World world;
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b", &a);
    // This would close a loop from a to b and back to a, so the call changes neither parent link.
    a.setParent(&b);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(Hierarchy, FindByNameAndPathSkipsInactive) {
    World world;
    GameObject& ui = world.createObject("GameUI");
    GameObject& panel = world.createObject("Panel", &ui);
    world.createObject("Text", &panel);
    EXPECT_EQ(world.find("Panel"), &panel);
    // A path names each step down from the root, while a plain name matches at any depth.
    EXPECT_NE(world.find("GameUI/Panel/Text"), nullptr);
    EXPECT_EQ(world.find("GameUI/Missing"), nullptr);
    panel.setActive(false);
    EXPECT_EQ(world.find("Panel"), nullptr);
    EXPECT_EQ(ui.findChild("Panel"), &panel); // children are found whatever their state
}

TEST(Hierarchy, FindIncludingInactiveTakesHiddenObjectsButNotDestroyedOnes) {
    World world;
    GameObject& menu = world.createObject("MenuUi");
    GameObject& page = world.createObject("Page", &menu);
    menu.setActive(false);
    EXPECT_EQ(world.find("Page"), nullptr);
    EXPECT_EQ(world.findIncludingInactive("MenuUi"), &menu);
    EXPECT_EQ(world.findIncludingInactive("Page"), &page); // below a hidden parent too
    GameObject& second = world.createObject("Page");
    // This marks the page and no step follows, so both objects called Page still exist when the
    // next lookup has to choose.
    world.destroy(page);
    EXPECT_EQ(world.findIncludingInactive("Page"), &second); // one on its way out is skipped
    EXPECT_EQ(world.findIncludingInactive("Missing"), nullptr);
}

TEST(Hierarchy, ComponentLookupOnObjectChildrenAndParents) {
    World world;
    GameObject& root = world.createObject("root");
    GameObject& mid = world.createObject("mid", &root);
    GameObject& leaf = world.createObject("leaf", &mid);
    Marker& m = leaf.addComponent<Marker>();
    Other& o = root.addComponent<Other>();
    EXPECT_EQ(root.getComponent<Marker>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>(), &m);
    EXPECT_EQ(leaf.getComponentInParent<Other>(), &o);
    // Hides leaf through its parent although leaf's own switch stays on; the lookup then needs
    // true to reach it.
    mid.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>(true), &m);
    EXPECT_EQ(world.findComponents<Marker>(true).size(), 1u);
}

TEST(Hierarchy, DestroyedComponentIsGoneAtEndOfFrame) {
    World world;
    GameObject& o = world.createObject("o");
    // The reference follows the component, not the object: the step empties it while o lives on.
    Ref<Marker> m = o.addComponent<Marker>();
    world.destroy(*m);
    world.step(0.01f);
    EXPECT_FALSE(m);
    EXPECT_EQ(o.getComponent<Marker>(), nullptr);
}

TEST(Hierarchy, EulerAnglesRoundTrip) {
    // Includes pitches close to straight up and down, where yaw and roll nearly coincide.
    for (Vec3 e :
         {Vec3{0, 90, 0}, Vec3{30, 45, 0}, Vec3{10, 200, 5}, Vec3{0, 0, 270}, Vec3{89.5f, 30, 40},
          Vec3{270.6f, 10, 75}, Vec3{90, 30, 0}, Vec3{-89.3f, 120, 200}, Vec3{89.99f, 0, 90}}) {
        Quat q = Quat::euler(e);
        // The angles are not compared directly, since one rotation can be written as several
        // triples: a pitch of -89.3 cannot come back as such when results start at 0. Forward and
        // up together fix a rotation.
        Quat back = Quat::euler(q.eulerAngles());
        // Compared by where the axes point: finer than angleBetween's float resolution.
        for (Vec3 axis : {Vec3::forward(), Vec3::up()})
            EXPECT_TRUE(nearlyEqual(q * axis, back * axis, 2e-4f))
                << e.x << " " << e.y << " " << e.z;
        Vec3 angles = q.eulerAngles();
        // The range is half open, so a full turn has to come back as 0 and not as 360.
        for (float a : {angles.x, angles.y, angles.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

namespace {

// The names of a list of objects, in order, with each one's own idea of its place checked.
std::string order(const std::vector<GameObject*>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An ASSERT cannot be used in a function that returns a value, so a wrong place is
        // reported and the list is still read to its end.
        EXPECT_EQ(list[i]->siblingIndex(), static_cast<int>(i)) << list[i]->name();
        out += list[i]->name();
    }
    return out;
}
std::string rootOrder(const World& world) {
    std::vector<GameObject*> roots;
    for (auto& r : world.roots())
        roots.push_back(r.get());
    return order(roots);
}
std::string childOrder(const GameObject& parent) {
    std::vector<GameObject*> children;
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        children.push_back(parent.child(i));
    return order(children);
}

// On its destruction takes a sibling with it at once and moves another object elsewhere.
class Dragger : public Component {
public:
    // The pointers are borrowed: victim and moved must still exist when the destruction runs.
    Dragger(GameObject* victim, GameObject* moved, GameObject* to)
        : victim_(victim), moved_(moved), to_(to) {}
    // Runs while the world is removing objects, so both calls change sibling lists in the middle
    // of that work.
    void onDestroy() override {
        world().destroyImmediate(*victim_);
        moved_->setParent(to_);
    }

private:
    GameObject *victim_, *moved_, *to_;
};

} // namespace

TEST(Hierarchy, ManyDestroyedInOneFrameLeaveTheOthersInOrderAndInPlace) {
    World world;
    GameObject& pack = world.createObject("P");
    for (char name : std::string("abcdef"))
        world.createObject(std::string(1, name), &pack);
    for (char name : std::string("ghij"))
        world.createObject(std::string(1, name));
    // Marking does not shift the places, so 0, 2 and 5 are a, c and f: the first, a middle and the
    // last child. Were they removed at once, child(2) would already be d.
    world.destroy(*pack.child(0));
    world.destroy(*pack.child(2));
    world.destroy(*pack.child(5));
    world.destroy(*world.find("h"));
    world.destroy(*world.find("j"));
    world.step(0.01f);
    EXPECT_EQ(childOrder(pack), "bde");
    EXPECT_EQ(rootOrder(world), "Pgi");
    // Places stay right for what comes next.
    world.createObject("k", &pack).setSiblingIndex(0);
    // g leaves the roots and joins at the end of the children.
    world.find("g")->setParent(&pack);
    EXPECT_EQ(childOrder(pack), "kbdeg");
    EXPECT_EQ(rootOrder(world), "Pi");
    // P with its five children k, b, d, e and g, and the root i.
    EXPECT_EQ(world.objectCount(), 7u);
}

TEST(Hierarchy, DestroyCallbacksThatDestroyAndMoveOthersKeepTheListsWhole) {
    World world;
    GameObject& left = world.createObject("L");
    GameObject& right = world.createObject("R");
    GameObject& a = world.createObject("a", &left);
    GameObject& b = world.createObject("b", &left);
    GameObject& c = world.createObject("c", &left);
    world.createObject("d", &left);
    GameObject& e = world.createObject("e");
    a.addComponent<Dragger>(&c, &e, &right);
    // Takes its own parent down at once (its onDestroy is not called again) and moves itself
    // away: it still goes.
    b.addComponent<Dragger>(&left, &b, &right);
    world.destroy(a);
    world.destroy(b);
    world.step(0.01f);
    // Nothing of L's tree is left: c goes with a, and d goes with L. e was moved under R before
    // that, so two objects remain.
    EXPECT_EQ(world.find("L"), nullptr);
    EXPECT_EQ(rootOrder(world), "R");
    EXPECT_EQ(childOrder(right), "e");
    EXPECT_EQ(world.objectCount(), 2u);
}

TEST(Hierarchy, UnloadingLeavesKeptRootsInOrder) {
    World world;
    for (char name : std::string("abcdef"))
        world.createObject(std::string(1, name));
    world.keepAcrossLoads(*world.find("b"));
    world.keepAcrossLoads(*world.find("e"));
    // Works at once, without a step: a, c, d and f go, and the kept roots close up.
    world.unloadSceneObjects();
    EXPECT_EQ(rootOrder(world), "be");
    world.createObject("g");
    // With three roots, 5 lies beyond the end and means the last place, so e and g each move up to
    // fill the gap.
    world.find("b")->setSiblingIndex(5);
    EXPECT_EQ(rootOrder(world), "egb");
}
