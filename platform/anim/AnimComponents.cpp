/*
 * Tells the scene loader how to fill an Animator and a StatePose. Simple Animator fields are bound
 * directly, while the controller and the poses have readers of their own: one has to check the
 * finished object, the other takes an array of objects with fixed keys. A reader signals failure
 * by returning false with the reason in err.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/StatePose.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

namespace {

// The controller is loaded with the scene, so that an event naming an operation no component of
// the object has (a misspelt name, a component left out) is a content error of the scene.
bool readController(Animator& animator, const Json& j, BindContext& ctx, std::string& err) {
    if (!FieldCodec<std::string>::read(j, animator.controller, ctx, err)) return false;
    // An empty path is accepted as an Animator without a controller, and no later check is queued
    // for it.
    if (animator.controller.empty()) return true;
    Animator* self = &animator; // lives as long as the load: its object is being built
    // Queued, because components listed after the Animator may not exist yet while this field is
    // read, and checking events now could miss them.
    ctx.later([self](std::string& e) {
        auto data = AnimatorController::load(self->controller);
        if (!data) return e = "no usable controller \"" + self->controller + "\"", false;
        // The returned text is both message and verdict: empty means that the events passed.
        e = self->checkEvents(*data);
        return e.empty();
    });
    return true;
}

// "poses": [{"state": name, "angles": [x, y, z] degrees,
//            "curve": "swing" | "cycle" | "hold" | "release"}].
bool readPoses(StatePose& pose, const Json& j, BindContext& ctx, std::string& err) {
    if (!j.is_array())
        return err = "expected an array of {\"state\", \"angles\", \"curve\"}", false;
    // Entries gather in a local list that replaces the pose's own only after all have passed, so
    // an error in a later entry leaves pose.poses as it was.
    std::vector<StatePoseEntry> poses;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Positions count from 0: an error in the third entry begins with "[2]: ".
        const std::string where = "[" + std::to_string(i) + "]: ";
        const Json& e = j[i];
        if (!e.is_object())
            return err = where + "expected {\"state\", \"angles\", \"curve\"}", false;
        // Runs before the test for required keys, so a misspelt "angle" is reported by name and
        // not as missing "angles".
        for (const auto& [key, value] : e.items())
            if (key != "state" && key != "angles" && key != "curve")
                return err = where + "unknown key \"" + key + "\"", false;
        StatePoseEntry entry;
        if (!e.contains("state") || !e.contains("angles"))
            return err = where + "a pose needs \"state\" and \"angles\"", false;
        // The chain stops at the first failure, so err holds that reader's message, and the
        // position is then put in front of it. A pose without "curve" keeps the default of
        // StatePoseEntry.
        if (!FieldCodec<std::string>::read(e["state"], entry.state, ctx, err) ||
            !FieldCodec<Vec3>::read(e["angles"], entry.angles, ctx, err) ||
            (e.contains("curve") &&
             !FieldCodec<PoseCurve>::read(e["curve"], entry.curve, ctx, err)))
            return err.insert(0, where), false;
        poses.push_back(std::move(entry));
    }
    pose.poses = std::move(poses);
    return true;
}

} // namespace

void registerAnimComponents(ComponentRegistry& registry) {
    // The controller is bound through a reader that receives the whole Animator, since the queued
    // check needs the object and not just the path string.
    registry.add<Animator>("Animator")
        .field(
            "controller",
            std::function<bool(Animator&, const Json&, BindContext&, std::string&)>(readController),
            "Resource path of the controller: \"Animations/Hero\" (a bare name like \"Hero\" "
            "is looked up under Animations/).")
        .field<&Animator::speed>(
            "Multiplies the playback rate of every state (default 1; 0 holds the pose).")
        .field<&Animator::applyRootMotion>(
            "Whether states with a rootMotionSpeed move the object (default true).")
        .field<&Animator::keepStateOnDisable>(
            "Keep the current state and parameters when the object is switched off and on "
            "again (default false: it starts over in the default state).");
    registry.add<StatePose>("StatePose")
        .field("poses",
               std::function<bool(StatePose&, const Json&, BindContext&, std::string&)>(readPoses),
               "How the part turns in states of the Animator above it: [{\"state\", \"angles\": "
               "[x, y, z] degrees, \"curve\": \"swing\" (out and back), \"cycle\" (to and "
               "fro), \"hold\" (into the pose and held) or \"release\" (out of the pose back "
               "to rest)}]; it rests in other states.");
}

} // namespace engine
