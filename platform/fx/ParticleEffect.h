#pragma once
// A particle effect on a GameObject: emission over a duration (once or looping), bursts, an
// emitter shape, gravity, world- or local-space simulation, and collisions with colliders. The
// world's FxSystem advances every effect once per frame in scaled game time, after the
// components' update: a time scale of 0 freezes emission, motion and collisions.
//
// Playback:
//   play()   starts emission at time 0 (or resumes a paused effect; or restarts the emission of
//            one whose duration is over while its last particles still fly). Playing an effect
//            that emits already changes nothing.
//   pause()  freezes emission and particles where they are; play() resumes.
//   stop()   ends emission; the particles live out their lifetime, or vanish with `clear`.
//   With `withChildren` (the default) the same happens to every effect below the object.
//
// Notifications to the components of the effect's own object:
//   onParticleSystemStopped()  once each time the effect comes to rest after playing: its
//                              emission is over (a non-looping duration ran out, or stop() was
//                              called) and its last particle is gone.
//   onParticleCollision(hit)   once for each particle that touches a collider on a layer of the
//                              collision mask (a bouncing particle counts again only after it
//                              has left that collider).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/fx/Particle.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class PhysicsWorld;

// A value drawn uniformly from [min, max] for each particle.
struct FloatRange {
    float min = 0, max = 0;
};

struct ParticleBurst {
    float time = 0; // seconds into each cycle
    int count = 1;
};

enum class EmitterShapeType { Sphere, Cone, Box };

// Where particles start and which way they fly, in the effect's own space (+Z forward).
struct EmitterShape {
    EmitterShapeType type = EmitterShapeType::Cone;
    float radius = 1;   // sphere: the ball they start in; cone: the disc they start on
    float angle = 25;   // cone: how far from +Z (degrees) particles at the disc's rim fly
    Vec3 size{1, 1, 1}; // box: its edges; particles fly along +Z
};

enum class SimulationSpace { World, Local };

struct ParticleCollision {
    bool enabled = false;
    std::uint32_t layerMask = 0xffffffffu; // layers whose colliders particles hit
    float radius = 0.05f;                  // of each particle, for the hit test
    bool killOnHit = true;                 // a particle that hits dies; otherwise it bounces
    float bounce = 0.5f;                   // share of the speed kept by a bouncing particle
};

class ParticleEffect : public Component {
public:
    // Authored settings (see registerFxComponents for the file format).
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    FloatRange startLifetime{5, 5};
    FloatRange startSpeed{5, 5};
    FloatRange startSize{1, 1};
    Color startColor = Color::white();
    // Colour a particle turns to by the end of its life (fading sparks, cooling embers), when set.
    bool colorOverLifetime = false;
    Color endColor = Color::clear();
    float gravity = 0;       // multiples of 9.81 m/s^2, downwards in world space
    float emissionRate = 10; // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    EmitterShape shape;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    ParticleCollision collision;
    std::uint32_t randomSeed = 0; // 0: the FxSystem hands out a seed in creation order

    void play(bool withChildren = true);
    void pause(bool withChildren = true);
    void stop(bool withChildren = true, bool clear = false);
    // Removes every particle at once; emission goes on.
    void clear(bool withChildren = true);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    // Emitting or with particles in flight.
    bool isAlive() const { return emitting_ || !particles_.empty(); }

    // Seconds into the current cycle (0 to duration).
    float time() const { return static_cast<float>(time_); }
    // Moves playback to `seconds` into the cycle (clamped to the duration); bursts before that
    // moment count as passed. The particles in flight stay as they are.
    void setTime(float seconds);

    std::size_t particleCount() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }

    // One frame of simulation; the FxSystem calls it with the frame's scaled delta time.
    void simulate(float deltaSeconds, const PhysicsWorld* physics);
    // Brings the drawn positions of a local-space effect to where its object is now.
    void refreshWorldPositions();

    void onEnable() override;
    void onDisable() override;

private:
    friend class FxSystem;
    struct Hit {
        Ref<GameObject> object;
    };

    template <class Fn>
    void forTree(bool withChildren, Fn fn);
    void playSelf();
    void pauseSelf();
    void stopSelf(bool clear);
    void emit(double from, double to, double afterwards);
    void spawn(float lateBy);
    void move(Particle& p, float dt, Vec3 gravityStep);
    void collide(Particle& p, Vec3 worldBefore, const PhysicsWorld& physics);
    Vec3 toWorld(Vec3 simPosition) const;
    void deliver();

    std::vector<Particle> particles_;
    SeededRandom random_;
    bool seeded_ = false;
    bool playing_ = false; // played and not yet stopped or at rest
    bool paused_ = false;
    bool emitting_ = false;
    bool awaitingRest_ = false; // tells onParticleSystemStopped when it comes to rest
    bool timeSet_ = false;      // setTime while stopped: play() starts there
    bool cycleFresh_ = true;    // bursts at the cycle's moment 0 are still ahead
    double time_ = 0;
    double emitCarry_ = 0;                 // fraction of a particle owed by the emission rate
    std::uint64_t assignedSeed_ = 0x5EEDu; // from the FxSystem, used when randomSeed is 0
    bool registered_ = false;
    bool warnedNoSystem_ = false;
    bool warnedNoPhysics_ = false;
    bool stoppedNotice_ = false;
    std::vector<Hit> hits_;
    // Set for the length of one simulate() call. The effect's pose is read once: nothing moves
    // the object until the notifications go out at the end.
    const PhysicsWorld* physics_ = nullptr;
    Vec3 gravityStep_;
    Mat4 toWorld_;
    Quat rotation_;
};

} // namespace engine
