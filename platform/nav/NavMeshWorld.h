#pragma once
// The navigation of one world: the navmesh built from the scene's walkable geometry, queries on
// it, and the crowd that walks every enabled NavMeshAgent. Each frame (scaled time, so nothing
// moves while the time scale is 0) the crowd steers the agents along their paths, keeps them
// apart, and moves their objects.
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

class NavMeshAgent;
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
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;
    bool isReachable(Vec3 from, Vec3 to) const { return !findPath(from, to).empty(); }

    // Enabled agents, and those of them standing on the mesh in the crowd.
    std::size_t agentCount() const { return agents_.size(); }
    std::size_t crowdAgentCount() const;

    void update(World& world, float dt) override;

private:
    friend class NavMeshAgent;
    struct AgentParams;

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

    struct QueryDeleter {
        void operator()(dtNavMeshQuery* p) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* p) const;
    };

    NavMeshSettings settings_;
    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::vector<Ref<NavMeshAgent>> agents_;
    Vec3 meshMin_, meshMax_;
    int polygons_ = 0;
    int tiles_ = 0;
    double buildMilliseconds_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace engine
