#pragma once
// The sound banks on "GameManager". Every sound effect of the game is played here, by bank and
// index, as a one-shot on the object's own sound source, so effects overlap and never cut each
// other off. The banks are authored on the scene as arrays of clips.
//
// Indices the game uses (a bank may hold more):
//   commonSceneAudio  0 teleporter arrival
//   commonEnemySound  0 gold dropped by a killed enemy, 2 an enemy's ranged shot
//   simpleDamage      any: an enemy is hit (EnemyDamage picks one at random)
//   swordMagicDamage  the blow's element: an enemy takes elemental damage
//   doorAudio         0 a door opens, 1 a door closes
//   winAudio          0 level-up, 1 boss slain / artifact offer or reward, 2 demon slain,
//                     3 the hero dies
//   menuAudio         0 a choice in a menu, 1 a purchase or sale, 2 pause, 3 a sword equipped
//   itemAudio         0 a chest opens, 1 a bat flies out, 2 gold pours out
//   playerSkills      the skill's number, 0 to 4
//   playerHits        any: the hero is hit (random)
//   playerCommonAudio 1 death, 2 resurrection, 3 a skill starts, 4 a swing, 5 a blow avoided,
//                     6 a crystal picked up
//   playerSteps       any: a footstep (random)
//   playerSlash       0 a plain slash, 1 to 4 fire, ice, electricity, death
// An index the bank does not hold plays nothing and logs the bank, so a short bank in the
// content shows up in the log instead of taking the caller down.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}

class AudioManager : public engine::Component {
public:
    using Bank = std::vector<engine::AudioClipRef>;

    Bank commonSceneAudio;
    Bank commonEnemySound;
    Bank swordMagicDamage;
    Bank simpleDamage;
    Bank doorAudio;
    Bank itemAudio;
    Bank menuAudio;
    Bank winAudio;
    Bank playerSkills;
    Bank playerSlash;
    Bank playerHits;
    Bank playerCommonAudio;
    Bank playerSteps;

    AudioManager();

    void CommonSceneAudio(int i);
    void CommonEnemySound(int i);
    void EnemyDamage();
    void SwordMagicDamage(int i);
    void DoorAudioOpen();
    void DoorAudioClose();
    void WinAudio(int i);
    void MenuAudio(int i);
    void ItemAudio(int i);
    void PlayerSkill(int i);
    void PlayerHits();
    void PlayerCommonAudio(int i);
    void PlayerSteps();
    void PlayerSlash(int i);

    void start() override;
    void onEnable() override;
    void onDisable() override;

    // The source the effects play on: the object's own, taken on the first frame.
    engine::AudioSource* audioSource() const { return audioSource_.get(); }

private:
    void play(const Bank& bank, int i, std::string_view bankName);
    void playRandom(const Bank& bank, std::string_view bankName);
    engine::AudioSource* source();
    void takeSource();

    engine::Ref<engine::AudioSource> audioSource_;
};
