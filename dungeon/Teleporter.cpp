#include "dungeon/Teleporter.h"

#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "hero/SetStars.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/storage/StoredSettings.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"

#include <string>

namespace {
// Of the sound banks' common scene bank.
constexpr int kTeleportSound = 0;
constexpr int kHumClip = 1;
// The quest key value of a quest step done and waiting to be handed in.
constexpr int kQuestStepDone = 2;
constexpr int kFirstGameLevel = 1;
} // namespace

Teleporter::Teleporter() {
    onMessage("EnableTeleport", &Teleporter::EnableTeleport);
}

void Teleporter::findParts() {
    if (!playerManager)
        if (engine::GameObject* hero = player.get())
            playerManager = hero->getComponent<PlayerManager>();
    if (!audioManager)
        if (engine::GameObject* manager = world().findIncludingInactive("GameManager"))
            audioManager = manager->getComponent<AudioManager>();
}

void Teleporter::start() {
    findParts();
    // A teleporter switched on in the frame it first woke keeps its glow.
    if (!glowing_)
        if (engine::ParticleEffect* fx = teleFX.get()) fx->stop();
}

void Teleporter::onDisable() {
    // A teleport cut short by switching the teleporter off must not leave the hero unable to
    // move: "in teleport" holds his movement input.
    if (underWay_ > 0) GamePlayManager::inTeleport = false;
    underWay_ = 0;
    glowing_ = false;
}

void Teleporter::EnableTeleport() {
    findParts();
    glowing_ = true;
    if (engine::ParticleEffect* fx = teleFX.get()) fx->play();
    AudioManager* banks = audioManager.get();
    engine::AudioSource* source = banks ? banks->audioSource() : nullptr;
    if (!source) return;
    if (static_cast<std::size_t>(kHumClip) >= banks->commonSceneAudio.size()) {
        engine::Log::warning("dungeon: the teleporter \"", gameObject().name(),
                             "\" finds no hum at commonSceneAudio ", kHumClip);
        return;
    }
    source->clip = banks->commonSceneAudio[kHumClip];
    source->play();
    source->loop = true;
}

void Teleporter::onTriggerEnter(engine::Collider& /*other*/) {
    startRoutine(Teleport());
}

engine::Routine Teleporter::Teleport() {
    if (!GamePlayManager::level.isSweep) {
        PlayerManager* hero = playerManager.get();
        if (PlayerHelth* health = hero ? hero->playerHelth.get() : nullptr)
            health->PlayerDamage(kTrapBlow, 0);
        co_return;
    }

    GamePlayManager::inTeleport = true;
    ++underWay_;
    if (AudioManager* banks = audioManager.get()) {
        if (engine::AudioSource* source = banks->audioSource()) {
            source->clip = {};
            source->loop = false;
            source->stop();
        }
        banks->CommonSceneAudio(kTeleportSound);
    }

    co_await engine::WaitSeconds{timeDelay};

    if (engine::ParticleEffect* fx = teleFX.get()) fx->stop();
    if (PlayerManager* hero = playerManager.get())
        if (engine::Animator* animator = hero->animator.get()) animator->play("in");
    EnemyEvent::DoorClose();
    EnemyEvent::ChestClose(true);
    GamePlayManager::Ini();
    // The fresh dungeon state clears "in teleport", but the hero stays held for the second after
    // arrival, so he does not walk off (or burn) before the new room is around him.
    GamePlayManager::inTeleport = true;
    EnemyEvent::EnemyEventSystem(3);

    if (engine::GameObject* arrival = advanceLevels()) moveHeroTo(*arrival);
    SetStars::Set();
    GameController::PlayerSave();

    co_await engine::WaitSeconds{kArrivalSeconds};

    if (underWay_ > 0) --underWay_;
    GamePlayManager::inTeleport = false;
    GamePlayManager::SetNpcIndicator();
}

engine::GameObject* Teleporter::advanceLevels() {
    engine::StoredSettings& store = engine::StoredSettings::current();
    PlayerClass* hero = HeroInformation::player.get();
    std::size_t arrival = 0;
    if (last) {
        store.setInt("QUEST_5", kQuestStepDone);
        if (hero) {
            hero->gameLevel += 1;
            hero->dungeonLevel = 0;
        }
    } else {
        const std::int32_t quest = store.getInt("QUEST_COUNT");
        if (hero) {
            hero->dungeonLevel += 1;
            if (hero->gameLevel == kFirstGameLevel) {
                if (quest >= 1 && quest <= 4)
                    store.setInt("QUEST_" + std::to_string(quest), kQuestStepDone);
            } else if (hero->dungeonLevel == kDungeonLevels) {
                hero->dungeonLevel = 0;
            }
        }
        if (quest == kSecondArrivalQuest) arrival = 1;
    }
    if (arrival >= targetTeleport.size() || !targetTeleport[arrival]) {
        engine::Log::warning("dungeon: the teleporter \"", gameObject().name(),
                             "\" has no arrival point ", arrival, "; the hero stays");
        return nullptr;
    }
    return targetTeleport[arrival].get();
}

void Teleporter::moveHeroTo(const engine::GameObject& target) {
    const engine::Vec3 at = target.transform().position();
    // He arrives facing the way the arrival point faces (into the hall, as a new start does),
    // not the way he happened to walk in: side on to the camera his rest pose, sword held up,
    // reads as a swing frozen half way.
    if (engine::GameObject* hero = player.get())
        hero->transform().setPositionAndRotation(at, target.transform().rotation());
    if (engine::GameObject* rig = cameraSystem.get()) rig->transform().setPosition(at);
}
