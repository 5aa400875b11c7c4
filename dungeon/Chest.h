#pragma once
// A chest the hero kicks open. Wooden chests stand in the rooms and may be opened at any time;
// steampunk and skull chests wait hidden until a killed monster, lich or boss drops one, open
// only in a cleared room and vanish again 5.5 seconds after opening, or as soon as the room's
// enemies are removed. A dropped chest is placed switched on: it hides itself on its first frame
// (one placed switched off would hide itself at its first drop instead).
//
// Layout of a chest object: children 0, 1 and 2 are the wooden, steampunk and skull models (each
// with an animation controller of the states "open", "close" and "Shake"), child 6 the heap of
// coins shown while the chest pays. The hero learns of the chest through the messages "Chest",
// "ChestObject" and "CheckChest" as he steps in and out of its trigger volume; his kick sends
// "Open". An event of the "open" animation calls CheckBonus, which pays gold, releases a bat or
// offers a bonus.

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class Animator;
class ParticleEffect;
} // namespace engine

class AudioManager;
class CharactersClass;
class GameController;
class HeroInformation;

class Chest : public engine::Component {
public:
    enum class ChestType : std::int32_t {
        // A room chest: opens while the room holds enemies; may release a bat.
        ChestWood = 0,
        // Dropped by monsters and liches: five times the gold.
        ChestSteampunk = 1,
        // Dropped by bosses: ten times the gold.
        ChestSkull = 2,
    };

    // Seconds of game time between the kick and a dropped chest closing again.
    static constexpr float kOpenSeconds = 0.1f;
    static constexpr float kDroppedOpenSeconds = 5.0f;
    static constexpr float kVanishSeconds = 0.4f;
    // From the reward decision to the coins (or the bat).
    static constexpr float kGoldSeconds = 0.55f;
    // How long the heap of coins stays.
    static constexpr float kCoinsSeconds = 1.4f;

    // Authored: closes on every CloseChestes raise, whatever it passes.
    bool firstLevel = false;
    // The model of this chest's type (child `chestType`) and the heap of coins (child 6).
    engine::Ref<engine::GameObject> chest;
    engine::Ref<engine::GameObject> goldPlane;
    // Authored: the glow of a dropped chest.
    engine::Ref<engine::ParticleEffect> spark;
    // Authored.
    ChestType chestType = ChestType::ChestWood;
    // Open or opening.
    bool open = false;
    // Authored: the coin burst.
    engine::Ref<engine::ParticleEffect> goldParticle;
    // Authored: the bat a wooden chest may release.
    engine::Ref<engine::GameObject> bat;
    // Authored: the smoke of a dropped chest that vanishes.
    engine::Ref<engine::ParticleEffect> smoke;
    // The controller of `chest`.
    engine::Ref<engine::Animator> animator;
    // Found on "GameManager" on the first frame.
    engine::Ref<AudioManager> audioManager;
    engine::Ref<HeroInformation> heroInformation;
    engine::Ref<GameController> gameController;

    Chest();

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // The opening, a timed sequence; the message "Open" (the hero's kick) starts it.
    engine::Routine Open();
    // The reward decision; an event of the "open" animation calls it, once per opening.
    void CheckBonus();
    // A wooden chest closes (on true, or always with `firstLevel`).
    void CloseChests(bool b);
    // A dropped chest closes and hides, opened or not.
    void Reload();
    // A blow of the hero's sword changes nothing.
    void Damage();

    // Below this draw of 1 to 100 the opening offers a bonus instead of paying at once.
    static std::int32_t BonusBelow(ChestType type, const CharactersClass& hero);
    // Below this draw of 1 to 100 the bonus offered is an artifact rather than gold.
    static std::int32_t ArtifactBelow(ChestType type, const CharactersClass& hero);
    // The gold of a bonus offer, with `draw` from 0 to the hero's miner value plus 9.
    static std::int32_t OfferedGold(const CharactersClass& hero, std::int32_t draw);
    // The gold the chest pays, with `draw` from 10 to 15, in the room of `roomIndex`.
    static std::int32_t PaidGold(ChestType type, const CharactersClass& hero, std::int32_t draw,
                                 std::int32_t roomIndex);
    // A wooden chest's draw of 1 to 100 above the hero's luck plus 60 releases the bat.
    static bool ReleasesBat(const CharactersClass& hero, std::int32_t draw);

private:
    // The hero standing in the trigger volume, told of the chest and not yet told it is gone.
    engine::Ref<engine::GameObject> heroAtHand_;

    bool wooden() const { return chestType == ChestType::ChestWood; }
    // What the message "Open" does: starts the opening unless one is under way.
    void Kicked();
    void SendToHero(engine::Collider& other, bool entering);
    void TellHero(engine::GameObject& hero, bool entering);
    engine::Routine GoldRoutine();
    engine::Routine StopParticle();
    // Puts the bonus on the reward-offer panel: an artifact, or `amount` gold.
    void Offer(bool artifact, std::int32_t amount);
    void Play(std::string_view state);
    void ItemSound(int i);
    void StopGoldParticle();
};

template <>
struct engine::EnumNames<Chest::ChestType> {
    static constexpr std::array<std::string_view, 3> names = {"ChestWood", "ChestSteampunk",
                                                              "ChestSkull"};
};
