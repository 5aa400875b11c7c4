/*
 * Registers the engine's component types and gives a world its systems. The two functions share no
 * state: one fills a registry, the other works on a single world. GameApp calls both before it
 * loads the first scene, so component names and systems are in place by then.
 */
#include "app/EngineSetup.h"

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/fx/FxComponents.h"
#include "platform/fx/FxSystem.h"
#include "platform/input/InputComponents.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace app {

void registerEngineComponents(engine::ComponentRegistry& registry) {
    engine::registerPhysicsComponents(registry);
    engine::registerNavComponents(registry);
    engine::registerAnimComponents(registry);
    engine::registerFxComponents(registry);
    engine::registerAudioComponents(registry);
    engine::registerInputComponents(registry);
    engine::registerUiComponents(registry);
    engine::registerRenderComponents(registry);
}

void installEngineSystems(engine::World& world, const SystemOptions& options) {
    // Physics first: effects sweep their particles against it, agents move after the step.
    if (!world.system<engine::PhysicsWorld>()) world.addSystem<engine::PhysicsWorld>();
    // As with physics above, a system the world already has is kept, so one added beforehand is
    // neither replaced nor doubled.
    if (!world.system<engine::NavMeshWorld>()) world.addSystem<engine::NavMeshWorld>();
    engine::AnimationSystem::install(world);
    engine::FxSystem::install(world);
    // The soundDevice option counts only when the audio system is created here; a world that
    // already has one keeps it unchanged.
    if (!world.system<engine::AudioSystem>())
        world.addSystem<engine::AudioSystem>(
            engine::AudioSystemOptions{.openDevice = options.soundDevice});
    if (!world.system<engine::UiSystem>()) world.addSystem<engine::UiSystem>();
}

} // namespace app
