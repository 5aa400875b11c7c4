#pragma once
// The base of every physics shape on a GameObject (box, sphere, capsule, triangle mesh, character
// body). A collider joins the object's world's PhysicsWorld when it becomes enabled on an active
// object and leaves it when disabled, deactivated or destroyed. Its pose follows the object's
// Transform at every physics step (world position, rotation and scale), unless it is marked
// `isStatic`, in which case the pose is read once when it joins (call syncTransform() after
// moving a static collider by code).
//
// A trigger collider blocks nothing; it reports the colliders that overlap it. Every enabled
// component of both objects receives onTriggerEnter on the first physics step a pair overlaps,
// onTriggerStay on every later step it still does, and onTriggerExit when it stops or when either
// side leaves the physics world (disabled, deactivated, destroyed) - the leaving side's own
// components hear it only if their object is still active. Objects being destroyed hear nothing
// more. When a handler makes a collider leave while its enter is being delivered, the remaining
// components of the pair hear the exit and not the enter.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
               p.z <= max.z;
    }
};

// A box of edge lengths `size` around `center`, turned by `rotation`, in world space.
struct OrientedBox {
    Vec3 center;
    Quat rotation;
    Vec3 size;
    // Carries the unit-free box corners (+-size/2 on each axis) into the world.
    Mat4 toWorld() const { return Mat4::trs(center, rotation, Vec3::one()); }
};

// Appends the box's 12 triangles, each wound so that (b - a) x (c - a) points out of the box.
void appendBoxTriangles(const OrientedBox& box, std::vector<Vec3>& out);

class Collider : public Component {
public:
    // What the collider is to the navigation mesh built from the level.
    enum class Navigation {
        none,     // not part of it
        walkable, // agents walk on its surfaces where they are flat enough
        obstacle, // agents walk around it, never on it
    };

    Collider();
    ~Collider() override;

    // Offset of the shape's centre from the object's origin, in the object's local space.
    Vec3 center;
    // Reports overlaps instead of blocking.
    bool isTrigger = false;
    // Never moved by code: the pose is not re-read at each physics step, and two static colliders
    // never report overlaps with each other.
    bool isStatic = false;

    // Authored "enabled": a collider loaded disabled joins the physics world only once enabled.
    bool enabledOnCreate = true;
    // Whether (and how) the navigation mesh takes this collider's shape.
    Navigation navigation = Navigation::none;

    // Unique per collider, in creation order; ties in query results and the order of trigger
    // notifications are decided by it.
    std::uint64_t id() const { return id_; }
    int layer() const;
    bool inPhysicsWorld() const { return object_ != nullptr; }
    PhysicsWorld* physicsWorld() const { return physics_; }
    // The world-space box around the shape, as the physics world last saw it (zero size when the
    // collider is not in the physics world).
    Bounds bounds() const;
    // Brings the shape to the object's current pose (and authored sizes) now, instead of at the
    // next physics step; queries made right after moving an object see the move.
    void syncTransform();

    // The solid box the shape fills, at the object's current pose (not the physics world's last
    // one): a box collider's own box; for spheres, capsules and character bodies the box that
    // fits around them, turned with the shape. None for a triangle mesh.
    virtual std::optional<OrientedBox> worldBox() const { return std::nullopt; }
    // Appends the shape's surface in world space at the object's current pose, three corners per
    // triangle, wound so that (b - a) x (c - a) points out of the shape (up, for a floor). A box
    // gives the 12 triangles of its turned and scaled box; a mesh its own triangles, with the
    // object's scale baked in (a mirroring scale keeps the outward winding); spheres, capsules
    // and character bodies give the 12 triangles of worldBox(), a coarse stand-in that is enough
    // for walls and obstacles but would make a flat roof of a ball marked walkable.
    virtual void appendWorldTriangles(std::vector<Vec3>& out) const;

protected:
    // The shape for the authored sizes at this world scale. Called when the collider joins and
    // again whenever shapeOutdated() or the world scale changes.
    virtual std::unique_ptr<btCollisionShape> createShape(Vec3 worldScale) = 0;
    // Whether an authored size differs from the one the current shape was built with.
    virtual bool shapeOutdated() const = 0;
    // Whether the shape turns with the object (a character body stays upright).
    virtual bool followsRotation() const { return true; }

    void onCreate() final;
    void onEnable() final;
    void onDisable() final;

private:
    friend class PhysicsWorld;
    friend class CharacterBody;

    std::uint64_t id_;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    std::size_t slot_ = static_cast<std::size_t>(-1); // place in the physics world's list
    // What the physics world last saw, to notice moves and edits.
    Vec3 syncedPosition_;
    Quat syncedRotation_;
    Vec3 syncedScale_;
    int syncedLayer_ = -1;
    bool syncedTrigger_ = false;
    bool syncedStatic_ = false;
};

template <>
struct EnumNames<Collider::Navigation> {
    static constexpr std::array<std::string_view, 3> names = {"none", "walkable", "obstacle"};
};

} // namespace engine
