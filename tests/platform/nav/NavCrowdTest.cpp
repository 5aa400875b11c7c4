// The crowd as a whole: how many agents it holds and how carefully each one steers.

#include "NavScenes.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavAvoidanceFocus.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using namespace navtest;

namespace {

class NavCrowd : public ::testing::Test {
protected:
    World world;
    NavMeshWorld& nav = world.addSystem<NavMeshWorld>();

    NavMeshAgent& spawn(Vec3 at) {
        GameObject& o = world.createObject("enemy");
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }
    static Vec3 at(const NavMeshAgent& a) { return a.transform().position(); }
};

} // namespace

TEST_F(NavCrowd, GrowsPastItsStartingSizeAndKeepsEveryAgentsWalk) {
    ASSERT_TRUE(nav.build(floorOf(60)));
    const auto start = nav.crowdCapacity();
    ASSERT_EQ(start, std::size_t(NavMeshSettings{}.maxAgents));
    // Two walkers cross an empty strip along the south edge, further apart than agents keep
    // from each other; the rest stand in a grid north of it and fill the crowd.
    NavMeshAgent& walker = spawn({-25, 0, -28});
    NavMeshAgent& late = spawn({-25, 0, -20});
    std::vector<NavMeshAgent*> agents = {&walker, &late};
    auto fill = [&](std::size_t count) {
        while (agents.size() < count) {
            const int i = int(agents.size()) - 2;
            agents.push_back(
                &spawn({-28.8f + 2.4f * float(i % 25), 0, -12 + 3.0f * float(i / 25)}));
        }
    };
    fill(start);
    ASSERT_EQ(nav.crowdAgentCount(), start);
    const Vec3 walkerGoal{25, 0, -28}, lateGoal{25, 0, -20};
    walker.setDestination(walkerGoal);
    run(world, 0.5f);
    ASSERT_TRUE(walker.hasPath());
    const Vec3 position = at(walker), velocity = walker.velocity();
    const float left = walker.remainingDistance();
    ASSERT_GT(left, 40.0f);
    // Asked just before the growth: its path is still to be found.
    late.setDestination(lateGoal);

    fill(300);
    EXPECT_GE(nav.crowdCapacity(), 300u);
    EXPECT_EQ(nav.crowdAgentCount(), 300u);
    EXPECT_EQ(std::count_if(agents.begin(), agents.end(),
                            [](const NavMeshAgent* a) { return a->isOnNavMesh(); }),
              300);
    // The walker does not notice the move.
    EXPECT_EQ(at(walker), position);
    EXPECT_EQ(walker.velocity(), velocity);
    EXPECT_TRUE(walker.hasPath());
    EXPECT_NEAR(walker.remainingDistance(), left, 1e-3f);

    run(world, 20, [&] { return !walker.hasPath() && !late.hasPath() && !late.pathPending(); });
    EXPECT_LT(distance(at(walker), walkerGoal), 0.15f);
    EXPECT_LT(distance(at(late), lateGoal), 0.15f);
}

TEST_F(NavCrowd, ASurfaceMakesRoomForAnArenaOfAThousandSwitchedOffAgents) {
    // The arena's enemies wait switched off until its door opens.
    GameObject& arena = world.createObject("arena");
    arena.setActive(false);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.createObject("enemy", &arena);
        o.transform().setPosition(
            {-29.25f + 1.5f * float(i % 40), 0, -29.25f + 2.0f * float(i / 40)});
        agents.push_back(&o.addComponent<NavMeshAgent>());
    }
    GameObject& floor = world.createObject("floor");
    auto& source = floor.addComponent<NavMeshSource>();
    source.kind = NavSourceKind::walkablePlane;
    source.size = {60, 0, 60};
    world.createObject("surface").addComponent<NavMeshSurface>();
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_GE(nav.crowdCapacity(), 1000u);
    EXPECT_EQ(nav.crowdAgentCount(), 0u);

    const auto capacity = nav.crowdCapacity();
    arena.setActive(true);
    world.step(1.0f / 60);
    EXPECT_EQ(nav.crowdAgentCount(), 1000u);
    EXPECT_EQ(nav.crowdCapacity(), capacity) << "no growth in the middle of the fight";
}

TEST_F(NavCrowd, AvoidanceIsChosenByDistanceToTheFocus) {
    ASSERT_TRUE(nav.build(floorOf(100)));
    const NavMeshSettings settings;
    const float nearDistance = settings.avoidanceNearDistance;
    const float farDistance = settings.avoidanceFarDistance;
    constexpr int kApart = NavMeshWorld::kKeepApartOnly;
    struct Case {
        int own;        // the agent's avoidanceQuality
        float distance; // from the focus
        int withFocus;  // what it walks with while the focus is at the origin
    };
    const std::vector<Case> cases = {
        {3, 2, 3},
        {3, nearDistance - 0.5f, 3},
        {4, nearDistance - 0.5f, 4},
        {3, nearDistance + 0.5f, 1},
        {4, farDistance - 0.5f, 1},
        {3, farDistance + 0.5f, kApart},
        {1, farDistance + 5, kApart},
        // An agent told not to avoid others never does, near or far.
        {0, 2, 0},
        {0, farDistance + 5, 0},
    };
    std::vector<NavMeshAgent*> agents;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each on its own ray from the origin, so no two are close.
        const float angle = 0.7f * float(i);
        NavMeshAgent& a = spawn(Vec3{std::cos(angle), 0, std::sin(angle)} * cases[i].distance);
        a.avoidanceQuality = cases[i].own;
        agents.push_back(&a);
    }
    auto check = [&](auto expected) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << "quality " << cases[i].own << " at " << cases[i].distance << " m");
            EXPECT_EQ(nav.avoidanceOf(*agents[i]), expected(cases[i]));
        }
    };

    // No focus: every agent walks with its own quality.
    world.step(1.0f / 60);
    check([](const Case& c) { return c.own; });

    nav.setAvoidanceFocus({0, 0, 0});
    world.step(1.0f / 60);
    check([](const Case& c) { return c.withFocus; });

    // A followed hero is read every frame: gone far away, everyone is far from it.
    GameObject& hero = world.createObject("hero");
    nav.followAvoidanceFocus(hero);
    world.step(1.0f / 60);
    check([](const Case& c) { return c.withFocus; });
    hero.transform().setPosition({200, 0, 0});
    world.step(1.0f / 60);
    check([](const Case& c) { return c.own == 0 ? 0 : kApart; });

    // A destroyed hero leaves no focus behind.
    world.destroy(hero);
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_FALSE(nav.avoidanceFocus());
    check([](const Case& c) { return c.own; });
}

TEST_F(NavCrowd, TheFocusComponentMakesItsObjectTheFocusWhileEnabled) {
    GameObject& hero = world.createObject("hero");
    hero.transform().setPosition({3, 0, 4});
    auto& focus = hero.addComponent<NavAvoidanceFocus>();
    ASSERT_TRUE(nav.avoidanceFocus());
    EXPECT_EQ(*nav.avoidanceFocus(), Vec3(3, 0, 4));
    hero.transform().setPosition({-7, 0, 1});
    EXPECT_EQ(*nav.avoidanceFocus(), Vec3(-7, 0, 1));

    // Another focus enabled later takes over; switching off the first then changes nothing.
    GameObject& camera = world.createObject("camera");
    camera.addComponent<NavAvoidanceFocus>();
    focus.setEnabled(false);
    EXPECT_TRUE(nav.followsAvoidanceFocus(camera));
    camera.setActive(false);
    EXPECT_FALSE(nav.avoidanceFocus());
}

TEST_F(NavCrowd, AgentsFarFromTheFocusStillKeepApart) {
    ASSERT_TRUE(nav.build(floorOf(100)));
    nav.setAvoidanceFocus({-45, 0, -45});
    NavMeshAgent& a = spawn({30, 0, 20});
    NavMeshAgent& b = spawn({40, 0, 20.1f});
    ASSERT_EQ(nav.avoidanceOf(a), NavMeshWorld::kKeepApartOnly);
    a.setDestination({40, 0, 20});
    b.setDestination({30, 0, 20});
    float closest = 100;
    run(world, 20, [&] {
        closest = std::min(closest, distance(at(a), at(b)));
        return !a.hasPath() && !b.hasPath();
    });
    EXPECT_GT(closest, 0.6f * (a.radius + b.radius));
    EXPECT_LT(distance(at(a), {40, 0, 20}), 0.3f);
    EXPECT_LT(distance(at(b), {30, 0, 20}), 0.3f);
}
