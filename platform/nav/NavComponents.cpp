/*
 * Describes the five navigation components to the component registry, so that scene files can
 * create them and fill in their fields. Each field pairs a name with a way to read its JSON value
 * and a help text. Plain members are given as member pointers, the surface's nested build settings
 * go through settingField, and values that must pass through a setter use readClosed or
 * readStopped.
 */
#include "platform/nav/NavComponents.h"

#include "platform/nav/NavAvoidanceFocus.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGate.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/ComponentRegistry.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

// A value of the surface's build settings, read like a field of its own.
template <class F>
auto settingField(F NavMeshSettings::*member) {
    // The member pointer is captured by value, so the reader outlives this call and works for any
    // surface it is handed. settingField(&NavMeshSettings::cellSize) yields a reader that fills
    // s.settings.cellSize.
    return [member](NavMeshSurface& s, const Json& j, BindContext& ctx, std::string& err) {
        // F is deduced from the member, so changing a setting's type also changes the codec that
        // reads it. The codec's verdict and error text are passed on as they are.
        return FieldCodec<F>::read(j, s.settings.*member, ctx, err);
    };
}

// Goes through setClosed instead of writing a member. Only a JSON boolean is taken: 1 or "true" is
// refused and leaves the gate untouched.
bool readClosed(NavMeshGate& gate, const Json& j, BindContext&, std::string& err) {
    // The comma expression stores the message and then returns false.
    if (!j.is_boolean()) return err = "expected true or false", false;
    gate.setClosed(j.get<bool>());
    return true;
}

// The flag is private to the agent, and setStopped also informs the crowd. For an agent that is
// not in the crowd yet, the setter just stores the flag, so a scene can set it before the agent is
// enabled.
bool readStopped(NavMeshAgent& agent, const Json& j, BindContext&, std::string& err) {
    if (!j.is_boolean()) return err = "expected true or false", false;
    agent.setStopped(j.get<bool>());
    return true;
}

} // namespace

// The strings are the names used for reading, separate from the C++ members: a member can be
// renamed freely, while changing a string changes what a scene file has to say.
void registerNavComponents(ComponentRegistry& registry) {
    // The build settings live in the surface's `settings`; buildOnEnable and childrenOnly are
    // members of the surface itself. Tile size counts voxels, so its length in metres depends on
    // cellSize too: 64 voxels of 0.25 m make a tile 16 m wide, and halving cellSize alone halves
    // the tile.
    registry.add<NavMeshSurface>("NavMeshSurface")
        .field("agentRadius", settingField(&NavMeshSettings::agentRadius),
               "Radius in metres of the agents the mesh is made for; it keeps this far from walls.")
        .field("agentHeight", settingField(&NavMeshSettings::agentHeight),
               "Head room in metres an agent needs.")
        .field("agentMaxClimb", settingField(&NavMeshSettings::agentMaxClimb),
               "Highest ledge in metres an agent steps up or down.")
        .field("agentMaxSlope", settingField(&NavMeshSettings::agentMaxSlope),
               "Steepest walkable slope in degrees.")
        .field("cellSize", settingField(&NavMeshSettings::cellSize),
               "Voxel size across the floor in metres; smaller is finer and slower to build.")
        .field("cellHeight", settingField(&NavMeshSettings::cellHeight), "Voxel height in metres.")
        .field("tileSize", settingField(&NavMeshSettings::tileSize),
               "Voxels per tile side; 0 builds the whole level as one tile.")
        .field("minRegionArea", settingField(&NavMeshSettings::minRegionArea),
               "Walkable patches smaller than this many square metres are dropped.")
        .field("maxAgents", settingField(&NavMeshSettings::maxAgents),
               "Agents the crowd has room for at first; it grows when more join, and the "
               "surface makes room for every agent of its scene.")
        .field("avoidanceNearDistance", settingField(&NavMeshSettings::avoidanceNearDistance),
               "Agents this close (metres) to the avoidance focus steer around others with their "
               "own avoidanceQuality.")
        .field("avoidanceFarDistance", settingField(&NavMeshSettings::avoidanceFarDistance),
               "Agents farther than the near distance but within this one steer the quickest "
               "way; farther ones only keep apart.")
        .field("buildOnEnable", &NavMeshSurface::buildOnEnable,
               "Builds the navmesh when the surface is enabled (when the scene loads).")
        .field(
            "childrenOnly", &NavMeshSurface::childrenOnly,
            "Takes only the sources and navigation colliders on this object and its descendants, "
            "not the whole scene.");

    // Sizes are full edge lengths, the same measure that NavGeometry::addBox and addPlane take and
    // halve themselves.
    registry.add<NavMeshSource>("NavMeshSource")
        .field("kind", &NavMeshSource::kind,
               "A floor slab (walkableBox), a flat floor (walkablePlane) or a wall or pillar "
               "agents go around (obstacleBox).")
        .field("center", &NavMeshSource::center,
               "Centre of the box or plane in the object's space.")
        .field("size", &NavMeshSource::size,
               "Edge lengths [x, y, z] in the object's space; a plane uses x and z.");

    // Centre and size are written straight into the gate, while `closed` has to go through its
    // setter. Wrapping readClosed in std::function lets the compiler deduce the reader's signature
    // from the function.
    registry.add<NavMeshGate>("NavMeshGate")
        .field("center", &NavMeshGate::center, "Centre of the gate's box in the object's space.")
        .field("size", &NavMeshGate::size,
               "Edge lengths [x, y, z] of the box in the object's space; it should reach across "
               "the whole passage.")
        .field("closed", std::function(readClosed),
               "Starts closed: agents and paths keep out until it is opened.");

    // No fields: being on the hero (or the camera) is all it says.
    registry.add<NavAvoidanceFocus>("NavAvoidanceFocus");

    // These are the authored values only. Destination and path state are not fields, so a scene
    // cannot start an agent on its way; code has to call setDestination.
    registry.add<NavMeshAgent>("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed, "Top walking speed in metres per second.")
        .field("angularSpeed", &NavMeshAgent::angularSpeed,
               "How fast the object turns towards its motion, degrees per second.")
        .field("acceleration", &NavMeshAgent::acceleration,
               "Speed gained or lost per second, metres per second squared.")
        .field("radius", &NavMeshAgent::radius,
               "Radius of the agent's footprint in metres, for keeping clear of other agents.")
        .field("height", &NavMeshAgent::height, "Height of the agent in metres.")
        .field("baseOffset", &NavMeshAgent::baseOffset,
               "Height of the object's origin above the walked surface.")
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance,
               "The agent stops when this little of its path is left, in metres.")
        .field("autoBraking", &NavMeshAgent::autoBraking,
               "Slows down before the destination instead of arriving at full speed.")
        .field("updateRotation", &NavMeshAgent::updateRotation,
               "Turns the object to face the way it walks.")
        .field("avoidanceQuality", &NavMeshAgent::avoidanceQuality,
               "0 does not steer around other agents; 1 to 4 steer ever more carefully.")
        .field("isStopped", std::function(readStopped),
               "Starts stopped: keeps still until resumed.");
}

} // namespace engine
