#pragma once
// An upright capsule that game code moves: move() slides it along walls, lifts it over lips up to
// `stepOffset` high, keeps it off surfaces by `skinWidth`, and tells whether it stands on walkable
// ground. It is blocked only by non-trigger colliders on layers its own layer meets (the layer
// matrix); it enters trigger volumes like any collider. It never falls by itself: a caller that
// wants gravity moves it down or calls snapToGround(). An animation that carries its object (a
// hero's run) moves it through move() as well, so the run slides along walls instead of going
// through them.

#include "platform/anim/RootMotionReceiver.h"
#include "platform/physics/Collider.h"

namespace engine {

class CharacterBody : public Collider, public RootMotionReceiver {
public:
    enum CollisionFlags : unsigned { none = 0, sides = 1, above = 2, below = 4 };

    // Radius of the capsule, before the object's scale (the larger of x and z applies).
    float radius = 0.5f;
    // Length from the bottom to the top of the capsule, before the object's y scale.
    float height = 2.0f;
    // Tallest ledge the body climbs while moving sideways, in metres.
    float stepOffset = 0.3f;
    // Gap kept between the capsule and what it rests or slides against, in metres.
    float skinWidth = 0.02f;
    // Steepest ground, in degrees from horizontal, that counts as floor; steeper is wall.
    float slopeLimit = 45.0f;

    // The upright box around the capsule (it never turns with the object).
    std::optional<OrientedBox> worldBox() const override;

    // Moves by `displacement` (world space) as far as the level lets it, sliding along what it
    // meets (up to four slides). Returns the CollisionFlags of what it touched. A displacement
    // that is not finite (NaN, infinity) is logged and taken as no move.
    unsigned move(Vec3 displacement);
    // Moves straight down onto the first surface within `maxDrop`; false when there is none (the
    // body then moves only out of anything it overlaps).
    bool snapToGround(float maxDrop);
    // Whether the last move or snap ended on walkable ground.
    bool isGrounded() const { return grounded_; }
    unsigned collisionFlags() const { return flags_; }
    // Displacement actually made by the last move.
    Vec3 lastMotion() const { return lastMotion_; }

    // The Animator's root motion for this frame: a move like any other.
    void applyRootMotion(Vec3 worldDisplacement) override { move(worldDisplacement); }

protected:
    std::unique_ptr<btCollisionShape> createShape(Vec3 worldScale) override;
    bool shapeOutdated() const override { return radius != built_[0] || height != built_[1]; }
    bool followsRotation() const override { return false; }

private:
    struct Hit {
        bool hit = false;
        float distance = 0;
        Vec3 normal;
        Vec3 point;
    };
    struct Attempt {
        Vec3 position;
        unsigned flags = none;
        bool grounded = false;
        float groundHeight = 0; // height of the point stood on, when grounded
    };
    // One up-across-down pass from `from`, lifted by `lift` for the across part. Ground that is
    // too steep still holds the body when the point it rests on is no higher than `ledgeTop`
    // (the rounded edge of a lip it is stepping onto).
    Attempt attempt(Vec3 from, Vec3 displacement, float lift, float ledgeTop) const;
    Hit sweep(Vec3 from, Vec3 to) const;
    void recoverFromPenetration(Vec3& at);
    void placeAt(Vec3 at);
    Vec3 shapePosition() const;
    // Height of the capsule's lowest point below its centre.
    float halfExtent() const;
    float floorCosine() const;

    float built_[2] = {-1, -1};
    bool grounded_ = false;
    bool warnedNotFinite_ = false;
    unsigned flags_ = none;
    Vec3 lastMotion_;
};

} // namespace engine
