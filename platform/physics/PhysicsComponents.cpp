/*
 * Describes the physics components to the component registry, so that authored JSON values end up
 * in their members. One template adds the fields that the collider types share, and each block
 * then adds what its own type needs. Plain fields bind straight to a member. The capsule axis and
 * the two layer pair lists go through reader functions instead, which check the JSON, fill the
 * member and, when the value does not fit, return false with a message in err.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

// T must derive from Collider, since the member pointers are Collider's. A field added here
// appears on all five collider types registered below.
template <class T>
void addColliderFields(ComponentTypeBuilder<T>& b) {
    // The member behind "enabled" is called enabledOnCreate, so that field's authored name is
    // spelled out, while the template calls pass the member alone.
    b.template field<&Collider::center>(
         "Offset of the shape from the object's origin, local space [x, y, z].")
        .template field<&Collider::isTrigger>(
            "Reports overlaps (trigger enter, stay, exit) instead of blocking.")
        .template field<&Collider::isStatic>(
            "Never moved by code: the pose is read once, and static pairs never report.")
        .field("enabled", &Collider::enabledOnCreate,
               "Whether the collider starts enabled (default true).")
        .template field<&Collider::navigation>(
            "What the navigation mesh makes of the shape: nothing (none, the default), a surface "
            "agents walk on where it is flat enough (walkable) or one they walk around "
            "(obstacle). Triggers are always left out.");
}

// Replaces the whole list. A value that is not an array leaves `out` untouched; a bad entry stops
// the reading with the pairs before it already stored.
bool readLayerPairs(std::vector<LayerPair>& out, const Json& j, std::string& err) {
    // The comma form assigns the message first and then returns false.
    if (!j.is_array()) return err = "expected an array of [layer, layer] pairs", false;
    out.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& p = j[i];
        // Prefixes the message with the entry's index: a third pair of [3, 40] gives "[2]: layers
        // are 0 to 31".
        std::string at = "[" + std::to_string(i) + "]: ";
        if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() ||
            !p[1].is_number_integer())
            return err = at + "expected [layer, layer] with two whole numbers", false;
        int a = p[0].get<int>(), b = p[1].get<int>();
        // Matches the range that PhysicsWorld::setLayerCollision accepts. Checking it here lets
        // the message name the entry.
        if (a < 0 || a > 31 || b < 0 || b > 31) return err = at + "layers are 0 to 31", false;
        out.push_back({a, b});
    }
    return true;
}

// Takes the axis as a number or a lower-case letter; 1.5, 3 and "Y" are refused. The direction
// keeps its value on failure.
bool readAxis(CapsuleCollider& c, const Json& j, BindContext&, std::string& err) {
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 2) {
        c.direction = j.get<int>();
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "x" || s == "y" || s == "z") {
            // The three letters follow each other, so "x" gives 0 and "z" gives 2.
            c.direction = s[0] - 'x';
            return true;
        }
    }
    return err = "expected 0, 1, 2 or \"x\", \"y\", \"z\"", false;
}

} // namespace

// The type and field strings are the authored names, so renaming one breaks scenes that use it.
// Each block has its own scope because every builder is called b.
void registerPhysicsComponents(ComponentRegistry& registry) {
    {
        auto b = registry.add<BoxCollider>("BoxCollider");
        addColliderFields(b);
        b.field("size", &BoxCollider::size,
                "Edge lengths [x, y, z] in local space, before the object's scale.");
    }
    {
        auto b = registry.add<SphereCollider>("SphereCollider");
        addColliderFields(b);
        b.field("radius", &SphereCollider::radius,
                "Radius before the object's scale (its largest axis applies).");
    }
    {
        auto b = registry.add<CapsuleCollider>("CapsuleCollider");
        addColliderFields(b);
        // Radius and height bind directly; direction needs readAxis because an integer member
        // alone would not take a letter.
        b.field("radius", &CapsuleCollider::radius, "Radius of the body and its round ends.")
            .field("height", &CapsuleCollider::height,
                   "Length from end to end, round ends included.")
            .field("direction",
                   std::function<bool(CapsuleCollider&, const Json&, BindContext&, std::string&)>(
                       readAxis),
                   "Local axis the capsule lies along: 0/\"x\", 1/\"y\" (default), 2/\"z\".");
    }
    {
        auto b = registry.add<MeshCollider>("MeshCollider");
        addColliderFields(b);
        b.field("primitive", &MeshCollider::primitive,
                "\"box\" (1 m cube), \"plane\" (10 x 10 m, x-z, facing +y), \"cylinder\" (radius "
                "0.5, height 2, along y); empty for vertices and indices.")
            .field("vertices", &MeshCollider::vertices,
                   "Explicit mesh: corner positions [[x, y, z], ...] in local space.")
            .field("indices", &MeshCollider::indices,
                   "Explicit mesh: three vertex positions per triangle.");
    }
    {
        auto b = registry.add<CharacterBody>("CharacterBody");
        addColliderFields(b);
        b.field("radius", &CharacterBody::radius, "Radius of the upright capsule.")
            .field("height", &CharacterBody::height,
                   "Height of the capsule from bottom to top, round ends included.")
            .field("stepOffset", &CharacterBody::stepOffset,
                   "Tallest ledge climbed while walking, in metres.")
            .field("skinWidth", &CharacterBody::skinWidth,
                   "Gap kept to walls and floor, in metres.")
            .field("slopeLimit", &CharacterBody::slopeLimit,
                   "Steepest walkable ground in degrees; steeper ground is wall.");
    }
    {
        auto b = registry.add<PhysicsSettings>("PhysicsSettings");
        using Reader =
            std::function<bool(PhysicsSettings&, const Json&, BindContext&, std::string&)>;
        // Both lists share readLayerPairs, and each lambda only picks the member to fill. The
        // pairs reach the physics world later, when PhysicsSettings::apply runs.
        b.field("ignoreLayerPairs",
                Reader([](PhysicsSettings& s, const Json& j, BindContext&, std::string& err) {
                    return readLayerPairs(s.ignoreLayerPairs, j, err);
                }),
                "Layer pairs [[a, b], ...] that do not meet (no trigger contacts, no blocking).")
            .field("collideLayerPairs",
                   Reader([](PhysicsSettings& s, const Json& j, BindContext&, std::string& err) {
                       return readLayerPairs(s.collideLayerPairs, j, err);
                   }),
                   "Layer pairs [[a, b], ...] that meet, applied after ignoreLayerPairs.")
            .field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers,
                   "Whether overlap and cast queries find triggers by default (true).");
    }
}

} // namespace engine
