#pragma once
// The hero's hub on "player": the rest of the game reaches the hero's bars, animation, health and
// experience, and the sound banks, through it.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class Slider;
} // namespace engine

class Attack;
class AudioManager;
class MainInput;
class PlayerBar;
class PlayerFXmanager;
class PlayerHelth;

class PlayerManager : public engine::Component {
public:
    // Authored: the hero's health bar and experience bar.
    engine::Ref<engine::Slider> sliderHelth;
    engine::Ref<engine::Slider> sliderExperiance;

    // Found when created: own components and "GameManager".
    engine::Ref<engine::Animator> animator;
    engine::Ref<MainInput> mainInput;
    engine::Ref<Attack> attackScript;
    engine::Ref<PlayerHelth> playerHelth;
    engine::Ref<PlayerBar> playerBar;
    engine::Ref<PlayerFXmanager> fXmanager;
    engine::Ref<engine::GameObject> gameManager;
    // The sound banks on "GameManager".
    engine::Ref<AudioManager> audioManager;

    // The scene at this build index opens when the hero touches an object tagged "ondrak".
    static constexpr int kOndrakScene = 2;

    void onCreate() override;
    // A victory effect over the hero's head: entry `i` of the common bank (2 a boss, 3 a demon).
    void PlayerWin(int i);
    void onTriggerEnter(engine::Collider& other) override;
};
