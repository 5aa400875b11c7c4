#pragma once
// A walker on the navmesh: give it a destination and the world's crowd steers its object there
// along the shortest path, around walls and around the other agents, turning it to face where
// it goes. It joins the crowd when enabled (at the mesh point nearest its object) and leaves it
// when disabled or destroyed.
//
// Arrival: the agent stops once the rest of its path is no longer than `stoppingDistance`
// (5 cm at the least); `hasPath` turns false then. A destination off the mesh is replaced by the
// nearest mesh point, and one that cannot be reached by the closest reachable point.
// Stopping (`stop()`) halts the agent on the spot and keeps its path; `resume()` walks on.
// Moving the object by hand (a spawn, a teleport) moves the agent with it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class NavMeshWorld;

class NavMeshAgent : public Component {
public:
    // Authored values.
    float speed = 3.5f;          // top speed, metres per second
    float angularSpeed = 120.0f; // turn rate towards the direction of motion, degrees per second
    float acceleration = 8.0f;   // metres per second squared
    float radius = 0.5f;         // the agent's round footprint, for keeping clear of others
    float height = 2.0f;
    float baseOffset = 0.0f; // height of the object's origin above the mesh surface
    float stoppingDistance = 0.0f;
    bool autoBraking = true;    // slow down near the destination instead of arriving at speed
    bool updateRotation = true; // turn the object towards its motion
    // 0 does not steer around others; 1 to 4 ever more carefully. With an avoidance focus set
    // (NavMeshWorld::setAvoidanceFocus), agents far from it steer less carefully than this.
    int avoidanceQuality = 3;

    // Sets where to walk. False when a navmesh exists but no part of it is near `target`.
    bool setDestination(Vec3 target);
    // The destination on the mesh (as asked, until the agent stands on the mesh).
    Vec3 destination() const { return destination_; }
    void resetPath();

    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);
    void stop() { setStopped(true); }
    void resume() { setStopped(false); }

    // Puts the agent at the mesh point nearest `position` at once, without walking, and
    // forgets its path. False when no mesh point is near; the agent then stays as it was (with no
    // mesh at all its object is moved there, to be placed once a mesh is built).
    bool warp(Vec3 position);

    // Length of the rest of the path; infinite while it is being computed or the agent is not
    // on the mesh, 0 with no destination at all.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    Vec3 velocity() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavMeshWorld;
    NavMeshWorld* navigation() const;

    int crowdIndex_ = -1;
    bool stopped_ = false;
    bool hasDestination_ = false; // set and not yet reached
    bool submitted_ = false;      // handed to the crowd
    bool coasting_ = false;       // without auto-braking: driving straight at the end point
    bool finalApproach_ = false;  // the end is in sight: walls and others no longer steer it
    bool reached_ = false;        // the last destination was reached
    bool warnedOffMesh_ = false;
    Vec3 destination_;
    Vec3 lastPosition_; // where the crowd last put the object
    // What the crowd was last told, to notice changes of the authored values.
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
    int appliedAvoidance_ = -2;
    bool appliedStopped_ = false;
    bool appliedFinal_ = false;
};

} // namespace engine
