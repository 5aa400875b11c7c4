#pragma once
// The game scene's shell as the shell suites build it in code: "GameManager" with the sound banks,
// the game controller and the opening, the pause control "Pause", and the menu "MenuUi" (shut)
// with two states and a panel of six pages. Stored settings are an in-memory store; sounds go
// to the audio system's play record (no device).

#include "combat/SkillButton.h"
#include "dungeon/EnemyEvent.h"
#include "hero/HeroInformation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/storage/StoredSettings.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"
#include "shell/Menu.h"
#include "shell/StartGame.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

// Writes what the channels of a resume step saw, at the moment they were raised.
class Listener : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;
    // What the world looked like when a channel was raised.
    std::function<std::string()> state;
    void onEnable() override {
        GameController::PauseShieldFX.subscribe(this, &Listener::shield);
        EnemyEvent::WaitEvent.subscribe(this, &Listener::enemiesWait);
    }
    void onDisable() override {
        GameController::PauseShieldFX.unsubscribe(this, &Listener::shield);
        EnemyEvent::WaitEvent.unsubscribe(this, &Listener::enemiesWait);
    }
    void shield() { journal->push_back("shield: " + state()); }
    void enemiesWait() { journal->push_back("enemies wait: " + state()); }
};

class ShellFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    engine::World world;
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::GameObject& manager = world.createObject("GameManager");
    engine::GameObject& pauseControl = world.createObject("Pause");
    engine::GameObject& menuUi = world.createObject("MenuUi");
    engine::GameObject& panelObject = world.createObject("Panel", &menuUi);
    GameController* controller = nullptr;
    Menu* menu = nullptr;
    InfoPanel* panel = nullptr;
    std::vector<std::string> journal;

    void SetUp() override {
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        HeroInformation::player = std::make_shared<PlayerClass>("Player");
        menuUi.setActive(false);
    }
    void TearDown() override { engine::StoredSettings::setCurrent(nullptr); }

    static engine::AudioClipRef clip(const std::string& name) {
        return engine::AudioClip::fromSamples(name, std::vector<float>(64, 0.1f));
    }

    // Creates the scene as a scene load does: fields first, then onCreate and onEnable.
    // The menu component sits on "MenuUi", or with `menuInside` on a window inside it.
    void create(bool withOpening = true, bool menuInside = false) {
        world.beginBatch();
        manager.addComponent<engine::AudioSource>().playOnAwake = false;
        auto& banks = manager.addComponent<AudioManager>();
        for (int i = 0; i < 4; ++i)
            banks.menuAudio.push_back(clip("menu " + std::to_string(i)));
        controller = &manager.addComponent<GameController>();
        if (withOpening) {
            auto& opening = manager.addComponent<StartGame>();
            opening.gameController = controller;
            opening.pauseObject = &pauseControl;
        }
        auto& listener = manager.addComponent<Listener>();
        listener.journal = &journal;
        listener.state = [this] { return snapshot(); };
        engine::GameObject& menuObject =
            menuInside ? world.createObject("Menu", &world.createObject("Window", &menuUi))
                       : menuUi;
        menu = &menuObject.addComponent<Menu>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& state = world.createObject("state " + std::to_string(i), &menuUi);
            menu->stateMenu.push_back(&state);
        }
        panel = &panelObject.addComponent<InfoPanel>();
        for (int p = 0; p < InfoPanel::kPages; ++p)
            world.createObject("page " + std::to_string(p), &panelObject);
        world.endBatch();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const engine::PlayedSound& s : audio.played())
            names.push_back(s.clip);
        return names;
    }
    // Time scale, whether the hero is stored, the last sound.
    std::string snapshot() {
        auto heard = sounds();
        return "time " + std::to_string(int(timeScale())) + (saved() ? ", saved" : ", unsaved") +
               ", " + (heard.empty() ? "silent" : heard.back());
    }
    bool saved() const { return store->hasKey(HeroInformation::kSaveKey); }
    float timeScale() { return world.time().timeScale; }
    engine::GameObject& page(int p) const { return *panelObject.child(std::size_t(p)); }
};

} // namespace shelltest
