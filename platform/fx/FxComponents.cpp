/*
 * Turns the JSON description of a particle effect into the fields of a ParticleEffect, and
 * registers those fields by name with their help texts. Plain values bind straight to a member;
 * ranges, end colour, bursts, shape, simulation space and collision go through reader functions. A
 * reader returns true, or fills err and returns false, and the helpers put the key or index in
 * front of the message, so the text leads to the bad value. The readers for shape, collision and
 * bursts fill a local value and assign it last, so a failed block leaves the effect's previous one
 * in place.
 */
#include "platform/fx/FxComponents.h"

#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Layers.h"
#include "platform/scene/ComponentRegistry.h"

#include <initializer_list>

namespace engine {

namespace {

// A single number is a range of no width: 3 gives min 3 and max 3. A pair may come in either
// order, so [5, 2] is stored as {2, 5} and the draws in spawn() get min <= max. Arrays of another
// length, or holding something other than numbers, fail without touching out.
bool readRange(const Json& j, FloatRange& out, std::string& err) {
    if (j.is_number()) {
        out.min = out.max = j.get<float>();
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        if (out.min > out.max) std::swap(out.min, out.max);
        return true;
    }
    err = "expected a number or [min, max]";
    return false;
}

// Catches misspelt keys, which optional() would take for absent ones, leaving the default in force
// without a word. It also checks that j is an object, so callers run it before their first
// optional(). The failing returns use the comma operator: err is assigned first, then false is the
// value returned.
bool knownKeys(const Json& j, std::initializer_list<std::string_view> keys, std::string& err) {
    if (!j.is_object()) return err = "expected an object", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto k : keys)
            known = known || it.key() == k;
        if (!known) return err = "unknown key \"" + it.key() + "\"", false;
    }
    return true;
}

// An absent key counts as success and leaves out as the caller set it, which is how defaults
// survive. If the codec fails, its message is kept and the key put before it, as in "radius: ...".
template <class T>
bool optional(const Json& j, const char* key, T& out, BindContext& ctx, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!FieldCodec<T>::read(*it, out, ctx, err)) return err = std::string(key) + ": " + err, false;
    return true;
}

// Starts from a fresh EmitterShape rather than from e.shape, so keys left out take the struct's
// defaults and not values of an earlier shape. A block without "type" is a cone.
bool readShape(ParticleEffect& e, const Json& j, BindContext& ctx, std::string& err) {
    if (!knownKeys(j, {"type", "radius", "angle", "size"}, err)) return false;
    EmitterShape shape;
    std::string type = "cone";
    if (!optional(j, "type", type, ctx, err)) return false;
    if (type == "sphere")
        shape.type = EmitterShapeType::Sphere;
    else if (type == "cone")
        shape.type = EmitterShapeType::Cone;
    else if (type == "box")
        shape.type = EmitterShapeType::Box;
    else
        return err = "type: expected \"sphere\", \"cone\" or \"box\", not \"" + type + "\"", false;
    // The three values are accepted for each type; spawn() reads just those its type uses, so a
    // "size" given for a cone has no effect.
    if (!optional(j, "radius", shape.radius, ctx, err) ||
        !optional(j, "angle", shape.angle, ctx, err) || !optional(j, "size", shape.size, ctx, err))
        return false;
    e.shape = shape;
    return true;
}

bool readCollision(ParticleEffect& e, const Json& j, BindContext& ctx, std::string& err) {
    if (!knownKeys(j, {"enabled", "layerMask", "layers", "radius", "killOnHit", "bounce"}, err))
        return false;
    ParticleCollision c;
    // Writing the block is enough to turn collisions on. {"enabled": false} keeps the other
    // settings in the data while switching them off.
    c.enabled = true;
    if (!optional(j, "enabled", c.enabled, ctx, err) ||
        !optional(j, "radius", c.radius, ctx, err) ||
        !optional(j, "killOnHit", c.killOnHit, ctx, err) ||
        !optional(j, "bounce", c.bounce, ctx, err))
        return false;
    if (j.contains("layerMask") && j.contains("layers"))
        return err = "give \"layerMask\" or \"layers\", not both", false;
    if (auto it = j.find("layerMask"); it != j.end()) {
        // Checked as long long because the largest mask, 4294967295, does not fit a signed 32-bit
        // integer, and because a cast of -1 would wrap round to all bits set.
        if (!it->is_number_integer() || it->get<long long>() < 0 ||
            it->get<long long>() > 0xffffffffll)
            return err = "layerMask: expected a mask of layer bits (0 to 4294967295)", false;
        c.layerMask = static_cast<std::uint32_t>(it->get<long long>());
    }
    if (auto it = j.find("layers"); it != j.end()) {
        std::vector<int> layers;
        if (!FieldCodec<std::vector<int>>::read(*it, layers, ctx, err))
            return err.insert(0, "layers: "), false;
        // The list replaces the default mask instead of adding to it: [0, 3] gives layerBit(0) |
        // layerBit(3). A repeated layer changes nothing, and an empty list leaves a mask of no
        // layers.
        c.layerMask = 0;
        for (int layer : layers) {
            if (layer < 0 || layer >= kLayerCount)
                return err = std::to_string(layer).insert(0, "layers: ") +
                             " is not a layer (0 to 31)",
                       false;
            c.layerMask |= layerBit(layer);
        }
    }
    // Zero is allowed; simulate() likewise takes a radius of 0 as a wish for collisions and a
    // negative one as none.
    if (c.radius < 0) return err = "radius: must not be negative", false;
    e.collision = c;
    return true;
}

bool readBursts(ParticleEffect& e, const Json& j, BindContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected an array of {\"time\", \"count\"}", false;
    std::vector<ParticleBurst> bursts;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ParticleBurst b;
        std::string where = "[";
        where += std::to_string(i);
        where += "]: ";
        // The index goes in front of what the helpers wrote, so a bad count in the second burst
        // reads "[1]: count: ...". A burst that leaves out a key keeps the default of
        // ParticleBurst for it.
        if (!knownKeys(j[i], {"time", "count"}, err) || !optional(j[i], "time", b.time, ctx, err) ||
            !optional(j[i], "count", b.count, ctx, err))
            return err.insert(0, where), false;
        if (b.time < 0 || b.count < 0)
            return err = where + "time and count must not be negative", false;
        bursts.push_back(b);
    }
    e.bursts = std::move(bursts);
    return true;
}

} // namespace

void registerFxComponents(ComponentRegistry& registry) {
    using E = ParticleEffect;
    // Makes a reader for one FloatRange member. The member pointer is captured by value, since the
    // reader is called long after this lambda has gone out of scope.
    auto range = [](FloatRange E::*member) {
        return [member](E& e, const Json& j, BindContext&, std::string& err) {
            return readRange(j, e.*member, err);
        };
    };
    registry.add<ParticleEffect>("ParticleEffect")
        .field("duration", &E::duration, "Seconds of one emission cycle (default 5).")
        .field("loop", &E::loop,
               "Start the cycle over when it ends (default true); otherwise the effect stops by "
               "itself once the cycle is over and its last particle gone.")
        .field("playOnAwake", &E::playOnAwake,
               "Play whenever the object is switched on (default true).")
        .field("startLifetime", range(&E::startLifetime),
               "Seconds a particle lives: a number or [min, max] (default 5).")
        .field("startSpeed", range(&E::startSpeed),
               "Metres per second a particle starts with along the shape's direction: a number "
               "or [min, max] (default 5).")
        .field("startSize", range(&E::startSize),
               "Edge of a particle's quad in metres: a number or [min, max] (default 1).")
        .field("startColor", &E::startColor,
               "Colour of new particles: [r, g, b(, a)] or \"#RRGGBB(AA)\" (default white).")
        .field(
            "endColor",
            std::function<bool(E&, const Json&, BindContext&, std::string&)>(
                [](E& e, const Json& j, BindContext& ctx, std::string& err) {
                    // Giving the key is what switches the fade on: without colorOverLifetime,
                    // move() leaves a particle's colour alone. The flag is set after the colour
                    // was read, so a bad colour does not start a fade.
                    if (!FieldCodec<Color>::read(j, e.endColor, ctx, err)) return false;
                    e.colorOverLifetime = true;
                    return true;
                }),
            "Colour particles turn to over their life, from startColor (left out: they keep it).")
        .field("gravity", &E::gravity,
               "Pull downwards in world space, in multiples of 9.81 m/s^2 (default 0).")
        .field("emissionRate", &E::emissionRate,
               "Particles per second while the effect emits (default 10).")
        .field("bursts",
               std::function<bool(E&, const Json&, BindContext&, std::string&)>(readBursts),
               "Extra particles at moments of each cycle: [{\"time\": seconds, \"count\": n}].")
        .field("shape", std::function<bool(E&, const Json&, BindContext&, std::string&)>(readShape),
               "Where particles start and which way they fly, in the object's space (+Z "
               "forward): {\"type\": \"sphere\" | \"cone\" | \"box\", \"radius\": metres (sphere, "
               "cone), \"angle\": degrees from +Z at the cone's rim, \"size\": [x, y, z] (box)}. "
               "Default a cone of radius 1 and 25 degrees.")
        .field("simulationSpace",
               std::function<bool(E&, const Json&, BindContext&, std::string&)>(
                   [](E& e, const Json& j, BindContext&, std::string& err) {
                       // Compared as JSON values, so a number or null equals neither name and ends
                       // in the error branch without a type check of its own.
                       if (j == "world")
                           e.simulationSpace = SimulationSpace::World;
                       else if (j == "local")
                           e.simulationSpace = SimulationSpace::Local;
                       else
                           return err = "expected \"world\" or \"local\"", false;
                       return true;
                   }),
               "\"local\" (default): particles move with the object; \"world\": once emitted they "
               "stay where they are when the object moves.")
        .field("maxParticles", &E::maxParticles,
               "Particles alive at once, at most; emission waits while the effect is full "
               "(default 1000).")
        .field("collision",
               std::function<bool(E&, const Json&, BindContext&, std::string&)>(readCollision),
               "Particles hit colliders: {\"enabled\": true, \"layers\": [layer numbers] or "
               "\"layerMask\": bits, \"radius\": metres (0.05), \"killOnHit\": true, \"bounce\": "
               "share of speed kept when not killed (0.5)}. Each hit tells the effect's object "
               "onParticleCollision with the object hit. Triggers are not hit.")
        .field("randomSeed", &E::randomSeed,
               "Seed of the effect's random numbers; 0 (default) takes one from the world in "
               "creation order.");
}

} // namespace engine
