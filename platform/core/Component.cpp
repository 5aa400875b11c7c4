/*
 * Implements what components share: access to their object and world, the enabled state, and
 * routines. Most calls are forwarded through the owning object to its world.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

Component::~Component() {
    // Leaves each index it is listed in, so none keeps a pointer to a dead component.
    for (auto& [index, slot] : indexSlots_)
        index->remove(slot);
}

Transform& Component::transform() const {
    return gameObject().transform();
}
World& Component::world() const {
    return gameObject().world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the refresh, so isActiveAndEnabled() already gives the new answer there.
    enabled_ = enabled;
    owner_->world().refreshEnabled(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
    if (!owner_->activeInHierarchy() || destroyed_) {
        Log::warning("routine not started: object \"", owner_->name(), "\" is inactive");
        return {};
    }
    // Passing this as owner is what lets stopAllRoutines() find the routine.
    return owner_->world().routines().start(std::move(routine), this);
}

void Component::stopRoutine(RoutineId id) {
    owner_->world().routines().stop(id);
}
void Component::stopAllRoutines() {
    owner_->world().routines().stopAll(this);
}

} // namespace engine
