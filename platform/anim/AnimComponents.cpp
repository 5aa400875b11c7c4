#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

namespace {

// The controller is loaded with the scene, so that an event naming an operation no component of
// the object has (a misspelt name, a component left out) is a content error of the scene.
bool readController(Animator& animator, const Json& j, BindContext& ctx, std::string& err) {
    if (!FieldCodec<std::string>::read(j, animator.controller, ctx, err)) return false;
    if (animator.controller.empty()) return true;
    Animator* self = &animator; // lives as long as the load: its object is being built
    ctx.later([self](std::string& e) {
        auto data = AnimatorController::load(self->controller);
        if (!data) return e = "no usable controller \"" + self->controller + "\"", false;
        e = self->checkEvents(*data);
        return e.empty();
    });
    return true;
}

} // namespace

void registerAnimComponents(ComponentRegistry& registry) {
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
}

} // namespace engine
