/*
 * Keeps an agent's orders and answers questions about them, while the world's NavMeshWorld does
 * the steering. The flags record how far an order has come: set, handed to the crowd, coasting,
 * reached. crowdIndex_ is the agent's place in the crowd, -1 when it has none, and the queries
 * combine it with the flags and the crowd's own target state.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshWorld.h"

#include <DetourCrowd.h>
#include <limits>

namespace engine {

NavMeshWorld* NavMeshAgent::navigation() const {
    return world().system<NavMeshWorld>();
}

void NavMeshAgent::onEnable() {
    NavMeshWorld::in(world()).addAgent(*this);
}

void NavMeshAgent::onDisable() {
    // A disabled agent forgets where it was going, as a fresh one would.
    hasDestination_ = false;
    reached_ = false;
    // The index is cleared only after removeAgent, which still sees the old one.
    if (NavMeshWorld* nav = navigation()) nav->removeAgent(*this);
    crowdIndex_ = -1;
}

bool NavMeshAgent::setDestination(Vec3 target) {
    destination_ = target;
    hasDestination_ = true;
    // The flags of the previous order must be cleared before the new one is submitted.
    submitted_ = false;
    coasting_ = false;
    finalApproach_ = false;
    reached_ = false;
    NavMeshWorld* nav = navigation();
    if (!nav || !nav->hasMesh()) return true; // walked to once the mesh exists
    return nav->submitDestination(*this);
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    submitted_ = false;
    coasting_ = false;
    finalApproach_ = false;
    reached_ = false;
    NavMeshWorld* nav = navigation();
    // 0 is a valid crowd index.
    if (nav && nav->crowd_ && crowdIndex_ >= 0) nav->crowd_->resetMoveTarget(crowdIndex_);
}

void NavMeshAgent::setStopped(bool stopped) {
    // Stored before the early return, so an agent outside the crowd remembers it too.
    stopped_ = stopped;
    NavMeshWorld* nav = navigation();
    if (!nav || crowdIndex_ < 0) return;
    if (stopped && coasting_) {
        // The straight drive to the end ignores speed; ask for the path again on resume.
        coasting_ = false;
        submitted_ = false;
    }
    nav->applyParams(*this, true);
    if (stopped) nav->haltAgent(*this);
}

bool NavMeshAgent::warp(Vec3 position) {
    NavMeshWorld* nav = navigation();
    auto forgetPath = [this] {
        hasDestination_ = false;
        submitted_ = false;
        coasting_ = false;
        finalApproach_ = false;
        reached_ = false;
    };
    if (!nav || !nav->hasMesh()) {
        forgetPath();
        transform().setPosition(position);
        return false;
    }
    // The offset leads from the object's origin down to the surface. The search reach grows with
    // the agent: radius 0.5 and height 2 give 2, 4 and 2 metres, radius 1 gives 4 sideways.
    auto on = nav->nearestPoint(
        position - Vec3::up() * baseOffset,
        {std::max(2.0f, radius * 4), std::max(4.0f, height * 2), std::max(2.0f, radius * 4)});
    // A warp to nowhere walkable leaves the agent where it is, on its way.
    if (!on) return false;
    forgetPath();
    bool inCrowd = crowdIndex_ >= 0;
    // The agent leaves its old place before the object moves and is placed again from the new
    // position.
    if (inCrowd) nav->unplace(*this);
    transform().setPosition(*on + Vec3::up() * baseOffset);
    if (inCrowd || isActiveAndEnabled()) nav->place(*this);
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (hasDestination_) {
        NavMeshWorld* nav = navigation();
        return nav ? nav->remainingDistance(*this) : std::numeric_limits<float>::infinity();
    }
    // After arrival this is the straight gap left to the destination.
    if (reached_) return distance(transform().position() - Vec3::up() * baseOffset, destination_);
    return 0;
}

bool NavMeshAgent::hasPath() const {
    if (!hasDestination_ || crowdIndex_ < 0 || !submitted_) return false;
    if (coasting_) return true;
    NavMeshWorld* nav = navigation();
    return nav && nav->targetState(*this) == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    if (!hasDestination_ || coasting_) return false;
    // Not handed to the crowd yet counts as pending, where hasPath answers false.
    if (crowdIndex_ < 0 || !submitted_) return true;
    NavMeshWorld* nav = navigation();
    if (!nav) return true;
    int state = nav->targetState(*this);
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 NavMeshAgent::velocity() const {
    NavMeshWorld* nav = navigation();
    return nav ? nav->agentVelocity(*this) : Vec3{};
}

} // namespace engine
