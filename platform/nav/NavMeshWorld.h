#pragma once
// The navigation of one world: the navmesh built from the scene's walkable geometry, queries on
// it, and the crowd that walks every enabled NavMeshAgent. Each frame (scaled time, so nothing
// moves while the time scale is 0) the crowd steers the agents along their paths, keeps them
// apart, and moves their objects. The crowd makes room for however many agents join; how
// carefully each steers around the others follows its distance from the avoidance focus.
//
// Costs (Release, one core, bench/nav_bench.cpp on the 40 x 40 m room set): a frame of 1,000
// walking agents about 3.8 ms with no focus, about 2.1 ms with the hero in a corner room and
// 3.0 ms with the hero in the middle; 300 agents 1.4 ms and 0.6 ms.
//
//   auto& nav = world.addSystem<NavMeshWorld>();
//   nav.build(geometry);                       // or a NavMeshSurface in the scene
//   agentObject.addComponent<NavMeshAgent>().setDestination({4, 0, 9});

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dtNavMeshQuery;
class dtCrowd;

namespace engine {

class GameObject;
class NavMeshAgent;
class NavMeshGate;
class World;

struct NavRaycastHit {
    bool hit = false;   // an edge of the walkable area stopped the ray before its end
    Vec3 position;      // where the ray stopped, on the mesh (its end when nothing was hit)
    Vec3 normal;        // the edge's normal, when hit
    float distance = 0; // from the start to `position`
};

class NavMeshWorld : public WorldSystem {
public:
    explicit NavMeshWorld(NavMeshSettings settings = {});
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    // The world's navigation, added to the world the first time anything needs it.
    static NavMeshWorld& in(World& world);

    // Settings of the next build (the crowd's size among them).
    const NavMeshSettings& settings() const { return settings_; }
    void setSettings(const NavMeshSettings& settings) { settings_ = settings; }

    // Replaces the navmesh; agents already walking are placed again on the new one and keep
    // their destinations. False (with the reason logged) when the geometry cannot be built.
    bool build(const NavGeometry& geometry);
    void clear();
    bool hasMesh() const { return mesh_ != nullptr; }
    int polygonCount() const { return polygons_; }
    int tileCount() const { return tiles_; }
    double lastBuildMilliseconds() const { return buildMilliseconds_; }
    // Counts builds and clears, so a builder can tell whether the mesh is still the one it made.
    std::uint64_t generation() const { return generation_; }

    // The closest point of the mesh within `extents` (half sizes of a search box) of `point`.
    std::optional<Vec3> nearestPoint(Vec3 point, Vec3 extents = {2, 4, 2}) const;
    // Walks from the mesh point nearest `from` straight towards `to` along the surface.
    NavRaycastHit raycast(Vec3 from, Vec3 to) const;
    // Corners of the shortest path from the mesh point nearest `from` to the one nearest `to`
    // (points off the mesh are moved onto it first); empty when no complete path exists.
    // Queries and agents alike keep out of closed gates (NavMeshGate).
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;
    bool isReachable(Vec3 from, Vec3 to) const { return !findPath(from, to).empty(); }

    // Enabled agents, and those of them standing on the mesh in the crowd.
    std::size_t agentCount() const { return agents_.size(); }
    std::size_t crowdAgentCount() const;
    // How many agents the crowd has room for (0 with no mesh). It grows on its own as agents
    // join; reserving makes the room at once (or at the next build), so that a fight's worth of
    // enemies switched on together costs no growth in the middle of it.
    std::size_t crowdCapacity() const;
    void reserveAgents(std::size_t count);

    // Where the player's attention is (the hero, or the camera): near agents avoid each other
    // carefully and far ones cheaply (the distances are in NavMeshSettings). A followed object
    // is read every frame; with no focus every agent uses its own avoidanceQuality.
    void setAvoidanceFocus(Vec3 point);
    void followAvoidanceFocus(GameObject& object);
    void clearAvoidanceFocus();
    bool followsAvoidanceFocus(const GameObject& object) const {
        return followsFocus_ && focusObject_.get() == &object;
    }
    std::optional<Vec3> avoidanceFocus() const;
    // The avoidance `agent` walks with: 0 none, 1-4 the grades of avoidanceQuality, and
    // kKeepApartOnly for agents too far from the focus to steer around others. For an agent in
    // the crowd it is what the crowd was told at the last frame (or when the agent joined).
    static constexpr int kKeepApartOnly = -1;
    int avoidanceOf(const NavMeshAgent& agent) const;

    // Polygons of the mesh that lie in `gate`'s box and were built as gate floor: none when the
    // mesh was built without the gate.
    std::vector<unsigned int> gatePolygons(const NavMeshGate& gate) const;

    void update(World& world, float dt) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshGate;
    struct AgentParams;

    void addGate(NavMeshGate& gate);
    void removeGate(NavMeshGate& gate);
    // Marks the gate's polygons closed or open as the gate stands (open when `forceOpen`).
    void applyGate(const NavMeshGate& gate, bool forceOpen = false);
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    // Puts an agent into the crowd at its object's position (nearest mesh point); false when
    // the mesh is missing or too far away.
    bool place(NavMeshAgent& agent);
    void unplace(NavMeshAgent& agent);
    bool submitDestination(NavMeshAgent& agent);
    void applyParams(NavMeshAgent& agent, bool force);
    void moveObject(NavMeshAgent& agent, float dt);
    void checkArrival(NavMeshAgent& agent, float dt);
    void haltAgent(NavMeshAgent& agent);
    float remainingDistance(const NavMeshAgent& agent) const;
    float visibleCornerDistance(const NavMeshAgent& agent, bool& endVisible) const;
    int targetState(const NavMeshAgent& agent) const;
    Vec3 agentVelocity(const NavMeshAgent& agent) const;
    // A mesh point for `point`, searching ever wider boxes so far-off points still find the
    // closest walkable place.
    bool snapFar(Vec3 point, Vec3& onMesh, unsigned int& polygon) const;
    bool snap(Vec3 point, Vec3 extents, Vec3& onMesh, unsigned int& polygon) const;
    void resetCrowd();
    // Moves every agent into a crowd of `capacity` places, each keeping its position,
    // velocity, path and destination. False (the old crowd kept) when it cannot be made.
    bool growCrowd(int capacity);
    int effectiveAvoidance(const NavMeshAgent& agent) const;

    struct QueryDeleter {
        void operator()(dtNavMeshQuery* p) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* p) const;
    };
    using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;
    // A fresh crowd of `capacity` places on the current mesh, set up for our agents.
    CrowdPtr makeCrowd(int capacity) const;

    NavMeshSettings settings_;
    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    CrowdPtr crowd_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshGate>> gates_;
    std::size_t reserved_ = 0;
    std::optional<Vec3> focusPoint_;
    Ref<GameObject> focusObject_;
    bool followsFocus_ = false;
    Vec3 meshMin_, meshMax_;
    int polygons_ = 0;
    int tiles_ = 0;
    double buildMilliseconds_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace engine
