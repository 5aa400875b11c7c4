/*
 * Chooses at start between opening the game scene at once and running the opening as a routine.
 * The stored "watch" value decides; the routine sets it while its background load runs, one pass
 * of the loop per frame.
 */
#include "shell/First.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Slider.h"

void First::start() {
    if (engine::StoredSettings::current().getInt(kWatchKey) == 1) {
        Gamesceen();
        return;
    }
    startRoutine(loading());
}

void First::Gamesceen() {
    if (auto* scenes = world().system<engine::SceneManager>())
        scenes->loadScene(kGameScene);
    else
        engine::Log::error("loading scene: no scene manager to load \"", kGameScene, "\"");
}

engine::Routine First::loading() {
    co_await engine::WaitSeconds{kOpeningSeconds};
    if (auto* source = gameObject().getComponent<engine::AudioSource>(); source && first)
        source->playOneShot(first);
    if (engine::GameObject* s = Splash.get()) s->setActive(true);
    if (engine::GameObject* v = IntroVideo.get()) v->setActive(true);
    auto* scenes = world().system<engine::SceneManager>();
    if (!scenes) {
        // Leaving here keeps "watch" unwritten, so the next launch plays the opening again.
        engine::Log::error("loading scene: no scene manager to load build index ", kGameSceneIndex);
        co_return;
    }
    auto load = scenes->loadSceneAsync(kGameSceneIndex);
    // Holds the loaded scene back until the loop below sees 0.9; without this it could replace the
    // intro earlier.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        if (engine::Slider* bar = slider.get()) {
            bar->setValue(load->progress());
            // The bar's own value is tested, so its range must reach 0.9; without a bar the raw
            // progress decides.
            if (bar->value() >= kActivateAt) load->allowSceneActivation = true;
        } else if (load->progress() >= kActivateAt) {
            load->allowSceneActivation = true;
        }
        engine::StoredSettings::current().setInt(kWatchKey, 1);
        co_await engine::WaitFrame{};
    }
}
