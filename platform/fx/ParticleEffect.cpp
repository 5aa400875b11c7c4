/*
 * Plays, simulates and reports on one particle effect. The playback calls just set flags and the
 * cycle time; simulate() acts on them once a frame: it moves and collides the living particles,
 * removes the dead, emits new ones and then notifies the object's components. Hits and the stop
 * notice are collected during the simulation and handed out by deliver() as its last step. The
 * transform, gravity and physics used by the helpers are cached in members at the start of
 * simulate(), so collide() and spawn() depend on being called from within it.
 */
#include "platform/fx/ParticleEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// A looping effect with a tiny duration must not spin through thousands of cycles in one frame.
constexpr int kMaxCyclesPerFrame = 256;
// Stands in for durations below it, so a duration of 0 still moves time forward. At this length
// the cycle limit covers 256 * 0.001 = 0.256 s of a frame, and emission for the rest of that frame
// is skipped.
constexpr double kShortestCycle = 1e-3;
// How close, in metres, a particle must still be to the collider it touched last for the contact
// to count as resting and not as a new hit.
constexpr float kContactSlack = 1e-4f;

} // namespace

// ---- playback ----------------------------------------------------------------------------------

template <class Fn>
void ParticleEffect::forTree(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleEffect* e : gameObject().getComponentsInChildren<ParticleEffect>())
        fn(*e);
}

void ParticleEffect::play(bool withChildren) {
    forTree(withChildren, [](ParticleEffect& e) { e.playSelf(); });
}

void ParticleEffect::pause(bool withChildren) {
    forTree(withChildren, [](ParticleEffect& e) { e.pauseSelf(); });
}

void ParticleEffect::stop(bool withChildren, bool clearParticles) {
    forTree(withChildren, [clearParticles](ParticleEffect& e) { e.stopSelf(clearParticles); });
}

void ParticleEffect::clear(bool withChildren) {
    forTree(withChildren, [](ParticleEffect& e) { e.particles_.clear(); });
}

// Three cases. A paused effect that was playing goes on where it stood, even if its emission is
// already over. One that is emitting keeps its cycle. Otherwise a new cycle starts, and particles
// left from the last one stay alive beside the new ones.
void ParticleEffect::playSelf() {
    const bool wasPaused = paused_;
    paused_ = false;
    if (wasPaused && playing_) return; // resume where it was
    if (emitting_) {
        playing_ = true;
        return;
    }
    // A time chosen with setTime() before play() is used once as the starting point; the next
    // start is from 0 again.
    if (!timeSet_) time_ = 0;
    timeSet_ = false;
    cycleFresh_ = true;
    emitCarry_ = 0;
    emitting_ = true;
    playing_ = true;
    awaitingRest_ = true;
}

void ParticleEffect::pauseSelf() {
    // Particles left over after a stop can be frozen too, though the effect no longer counts as
    // playing.
    if (playing_ || !particles_.empty()) paused_ = true;
}

// awaitingRest_ is left set on purpose of the order in simulate(): remaining particles fly on, and
// once the last is gone the stop notice still goes out. With clearParticles that happens on the
// next simulate().
void ParticleEffect::stopSelf(bool clearParticles) {
    emitting_ = false;
    playing_ = false;
    paused_ = false;
    timeSet_ = false;
    time_ = 0;
    if (clearParticles) particles_.clear();
}

// Clamped to the cycle: with a duration of 5, a time of 7 becomes 5. Marking the cycle fresh lets
// a burst lying exactly at the new time fire.
void ParticleEffect::setTime(float seconds) {
    time_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(duration));
    cycleFresh_ = true;
    if (!emitting_) timeSet_ = true;
}

void ParticleEffect::onEnable() {
    if (!registered_) {
        if (auto* system = world().system<FxSystem>()) {
            system->add(*this);
        } else if (!warnedNoSystem_) {
            warnedNoSystem_ = true;
            Log::warning("fx: \"", gameObject().name(),
                         "\" has a ParticleEffect but the world has no FxSystem");
        }
    }
    if (playOnAwake) playSelf();
}

void ParticleEffect::onDisable() {
    // Switching the object off takes its particles with it; that is not the effect stopping.
    particles_.clear();
    // Hits not yet delivered are dropped, and clearing awaitingRest_ below keeps a later
    // simulate() from reporting a stop.
    hits_.clear();
    emitting_ = playing_ = paused_ = false;
    awaitingRest_ = stoppedNotice_ = timeSet_ = false;
    time_ = 0;
}

// ---- simulation --------------------------------------------------------------------------------

Vec3 ParticleEffect::toWorld(Vec3 simPosition) const {
    // Uses the matrix simulate() cached for this frame. refreshWorldPositions() reads the
    // transform anew instead, because the object may have moved since.
    return simulationSpace == SimulationSpace::World ? simPosition
                                                     : toWorld_.transformPoint(simPosition);
}

void ParticleEffect::refreshWorldPositions() {
    if (simulationSpace == SimulationSpace::World) return;
    const Mat4 toWorldMatrix = transform().localToWorldMatrix();
    for (auto& p : particles_)
        p.worldPosition = toWorldMatrix.transformPoint(p.position);
}

// Velocity changes before position, so the new speed already counts for this step: from rest at
// 9.81 m/s^2, dt 0.1 gives 0.981 m/s and a fall of 0.0981 m. The colour follows the share of life
// used, so age 1 of 4 seconds blends a quarter of the way to endColor.
void ParticleEffect::move(Particle& p, float dt, Vec3 gravityStep) {
    p.velocity += gravityStep * dt;
    p.position += p.velocity * dt;
    p.age += dt;
    if (colorOverLifetime && p.lifetime > 0) {
        float t = clamp01(p.age / p.lifetime);
        p.color = {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t),
                   lerp(startColor.b, endColor.b, t), lerp(startColor.a, endColor.a, t)};
    }
}

// Sweeps a sphere along the path already moved, so a fast particle cannot skip a thin collider
// between two frames. It runs after move() and corrects the position and velocity that move()
// left. A path of length 0 gets a zero direction, which avoids dividing by zero.
void ParticleEffect::collide(Particle& p, Vec3 worldBefore, const PhysicsWorld& physics) {
    const Vec3 worldAfter = toWorld(p.position);
    const Vec3 path = worldAfter - worldBefore;
    const float length = path.length();
    const Vec3 direction = length > 0 ? path / length : Vec3{};
    const auto hit = physics.sphereCast(worldBefore, collision.radius, direction, length,
                                        collision.layerMask, false);
    if (!hit) {
        // Forgetting the collider makes the next contact with it a new hit that is reported again.
        p.touching = 0;
        return;
    }
    // A bouncing particle resting against the collider it hit is not colliding again.
    const bool resting = p.touching == hit->collider->id() + 1 && hit->distance <= kContactSlack;
    if (!resting) {
        hits_.push_back({Ref<GameObject>(hit->collider->gameObject())});
        if (collision.killOnHit) {
            // Ageing it to its lifetime marks it dead; simulate() or spawn() then removes it or
            // does not store it.
            p.age = p.lifetime;
            return;
        }
    }
    // Bounce: back to the point of contact, the speed into the surface turned around.
    const bool local = simulationSpace == SimulationSpace::Local;
    // The hit normal is in world space, so a local velocity is turned into world space for the
    // bounce and back afterwards. Rotation alone is used, which keeps the object's scale out of
    // the speed.
    const Quat rotation = local ? rotation_ : Quat::identity();
    Vec3 velocity = rotation * p.velocity;
    const float into = dot(velocity, hit->normal);
    if (resting && into >= 0) return; // on its way off the surface
    // With a floor normal pointing up and a fall of 4 m/s, into is -4, and subtracting normal * -8
    // turns the speed to 4 upwards. A bounce of 0.5 then leaves 2, and slows the motion along the
    // surface by the same share.
    if (into < 0) velocity -= hit->normal * (2 * into);
    velocity *= collision.bounce;
    const Vec3 contact = worldBefore + direction * hit->distance;
    p.position = local ? transform().inverseTransformPoint(contact) : contact;
    p.velocity = rotation.inverse() * velocity;
    p.touching = hit->collider->id() + 1;
}

void ParticleEffect::spawn(float lateBy) {
    // Tested before a random number is drawn, so a full effect leaves its random sequence where it
    // was.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Seeded at the first particle, so a seed set after creation still counts.
    if (!seeded_) {
        random_ = SeededRandom(randomSeed != 0 ? randomSeed : assignedSeed_);
        seeded_ = true;
    }
    Particle p;
    Vec3 position, direction{0, 0, 1};
    switch (shape.type) {
    case EmitterShapeType::Sphere: {
        // An even z and an even angle spread directions evenly over the sphere. Rounding could
        // push 1 - z * z below zero, hence the max. The cube root below fills the volume evenly: a
        // draw of 0.125 lands at half the radius.
        const float z = random_.range(-1, 1);
        const float phi = random_.range(0, 2 * kPi);
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        direction = {r * std::cos(phi), r * std::sin(phi), z};
        position = direction * (shape.radius * std::cbrt(random_.range(0, 1)));
        break;
    }
    case EmitterShapeType::Cone: {
        const float phi = random_.range(0, 2 * kPi);
        // The square root spreads particles evenly over the disc's area. A draw of 0.25 gives
        // spread 0.5: half the radius and, with an angle of 25 degrees, a tilt of 12.5.
        const float spread = std::sqrt(random_.range(0, 1));
        // Particles from the disc's rim fly out at the full angle, those from its centre straight.
        const float tilt = shape.angle * kDegToRad * spread;
        position = Vec3{std::cos(phi), std::sin(phi), 0} * (shape.radius * spread);
        direction = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi),
                     std::cos(tilt)};
        break;
    }
    case EmitterShapeType::Box:
        position = {random_.range(-0.5f, 0.5f) * shape.size.x,
                    random_.range(-0.5f, 0.5f) * shape.size.y,
                    random_.range(-0.5f, 0.5f) * shape.size.z};
        break;
    }
    // The draws share one random sequence, so adding or reordering them changes what a given seed
    // produces.
    p.lifetime = random_.range(startLifetime.min, startLifetime.max);
    const float speed = random_.range(startSpeed.min, startSpeed.max);
    p.size = random_.range(startSize.min, startSize.max);
    p.color = startColor;
    // World-space particles take the object's place and rotation once, here, and then no longer
    // follow it. The direction is rotated but not scaled, so startSpeed stays in metres per
    // second.
    if (simulationSpace == SimulationSpace::World) {
        p.position = toWorld_.transformPoint(position);
        p.velocity = rotation_ * direction * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.worldPosition = toWorld(p.position);
    if (p.lifetime <= 0) return;
    // Flies the particle through the time since its moment of emission, collisions included. It
    // may hit something and die here without being stored, yet the hit is still reported.
    const Vec3 before = p.worldPosition;
    move(p, lateBy, gravityStep_);
    if (physics_) collide(p, before, *physics_);
    if (p.age < p.lifetime) {
        p.worldPosition = toWorld(p.position);
        particles_.push_back(p);
    }
}

// Emits what the cycle owes between `from` and `to` (seconds into the cycle); `afterwards` is
// the frame time left after `to`, which the new particles fly too.
void ParticleEffect::emit(double from, double to, double afterwards) {
    // emitCarry_ holds the fraction of a particle left from earlier steps. At a rate of 10 with
    // 0.5 carried, a step of 0.16 s owes 2.1: two particles, at 0.05 and 0.15 s into the step, and
    // 0.1 carried on. Spreading them over the step avoids clumps at low frame rates.
    if (emissionRate > 0) {
        const double owed = emitCarry_ + emissionRate * (to - from);
        const int count = static_cast<int>(std::floor(owed));
        for (int k = 1; k <= count; ++k) {
            const double at = from + (k - emitCarry_) / emissionRate;
            spawn(static_cast<float>(to - at + afterwards));
        }
        emitCarry_ = owed - count;
    }
    for (const auto& burst : bursts) {
        const double at = burst.time;
        // A step includes its end but not its start, so a burst on the border of two steps fires
        // once. A fresh cycle has no earlier step and includes its start, or a burst at time 0
        // would be missed.
        const bool after = cycleFresh_ ? at >= from : at > from;
        if (!after || at > to) continue;
        for (int i = 0; i < burst.count; ++i)
            spawn(static_cast<float>(to - at + afterwards));
    }
}

// A paused effect is left untouched. With a delta of 0 nothing moves or is emitted, but drawn
// positions are refreshed and a pending stop is still reported.
void ParticleEffect::simulate(float deltaSeconds, const PhysicsWorld* physics) {
    if (paused_) return;
    const bool wantsCollisions = collision.enabled && collision.radius >= 0;
    if (wantsCollisions && !physics && !warnedNoPhysics_) {
        warnedNoPhysics_ = true;
        Log::warning("fx: \"", gameObject().name(),
                     "\" collides with colliders but the world has no PhysicsWorld");
    }
    physics_ = wantsCollisions ? physics : nullptr;
    toWorld_ = transform().localToWorldMatrix();
    rotation_ = transform().rotation();

    if (deltaSeconds > 0) {
        const Vec3 down{0, -kGravity * gravity, 0};
        // Local velocities turn with the object, so the world's downward pull is turned the
        // opposite way to stay downward when drawn.
        gravityStep_ =
            simulationSpace == SimulationSpace::Local ? rotation_.inverse() * down : down;
        // 1. Particles in flight move, collide and age.
        if (physics_) {
            for (auto& p : particles_) {
                const Vec3 before = toWorld(p.position);
                move(p, deltaSeconds, gravityStep_);
                collide(p, before, *physics_);
            }
        } else {
            for (auto& p : particles_)
                move(p, deltaSeconds, gravityStep_);
        }
        // The dead go before emission, so their places count as free under maxParticles.
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.age >= p.lifetime; }),
                         particles_.end());

        // 2. Emission, cycle by cycle; new particles fly the rest of the frame.
        const double cycle = std::max(static_cast<double>(duration), kShortestCycle);
        double remaining = deltaSeconds;
        for (int cycles = 0; emitting_ && remaining > 0 && cycles < kMaxCyclesPerFrame;) {
            const double from = time_;
            // A frame is split where a cycle ends. With a duration of 1, time 0.9 and a frame of
            // 0.25 s, the first step is 0.1 s and the looped cycle gets the other 0.15. remaining
            // is lowered before emit(), which takes it as the flight time after the step.
            const double step = std::min(remaining, cycle - from);
            remaining -= step;
            emit(from, from + step, remaining);
            time_ = from + step;
            cycleFresh_ = false;
            // The tolerance absorbs rounding in from + step, which could otherwise leave a sliver
            // of the cycle for another step.
            if (time_ >= cycle - 1e-9) {
                if (loop) {
                    time_ = 0;
                    cycleFresh_ = true;
                    ++cycles;
                } else {
                    // playing_ stays true here; it falls in the check below, once the last
                    // particle has gone.
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }

    // 3. At rest once the emission is over and the last particle gone.
    if (awaitingRest_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        awaitingRest_ = false;
        stoppedNotice_ = true;
    }
    for (auto& p : particles_)
        p.worldPosition = toWorld(p.position);
    physics_ = nullptr;
    deliver();
}

// Notifications go out after the simulation, so handlers may play, stop or destroy anything.
void ParticleEffect::deliver() {
    if (hits_.empty() && !stoppedNotice_) return;
    // The notices move into locals, since a handler that disables the effect clears hits_. A
    // handler may even destroy the effect, so after the first call nothing here may read a member;
    // simulate() too does nothing after deliver().
    std::vector<Hit> hits;
    hits.swap(hits_);
    const bool stopped = stoppedNotice_;
    stoppedNotice_ = false;

    Ref<GameObject> owner(gameObject());
    // A list of references taken beforehand, because handlers may add or remove components while
    // it is walked.
    std::vector<Ref<Component>> listeners;
    for (const auto& c : gameObject().components())
        listeners.emplace_back(c.get());
    auto each = [&](auto&& call) {
        for (auto& c : listeners) {
            if (!owner) return;
            if (c && c->isActiveAndEnabled()) call(*c);
        }
    };
    for (auto& hit : hits) {
        if (!hit.object) continue;
        each([&](Component& c) {
            // Tested again for each listener, as the one before may have destroyed the object that
            // was hit.
            if (hit.object) c.onParticleCollision(*hit.object);
        });
    }
    // Goes out after the hits, so a listener hears of the last collisions before the stop.
    if (stopped) each([](Component& c) { c.onParticleSystemStopped(); });
}

} // namespace engine
