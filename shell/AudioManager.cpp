/*
 * Plays clips from the authored banks through one sound source. Calls arrive directly, as messages
 * by name, or from the enemies' win event, and every bank method ends in play(), the random ones
 * by way of playRandom(). play() checks the index, then gets the source from source(), which looks
 * it up if start() has not run yet. Callers therefore need not wait for the manager's first frame.
 */
#include "shell/AudioManager.h"

#include "combat/EnemyScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

AudioManager::AudioManager() {
    // Buttons and animation events of the scene may call the banks by name too.
    onMessage("CommonSceneAudio", &AudioManager::CommonSceneAudio);
    onMessage("CommonEnemySound", &AudioManager::CommonEnemySound);
    onMessage("EnemyDamage", &AudioManager::EnemyDamage);
    onMessage("SwordMagicDamage", &AudioManager::SwordMagicDamage);
    onMessage("DoorAudioOpen", &AudioManager::DoorAudioOpen);
    onMessage("DoorAudioClose", &AudioManager::DoorAudioClose);
    onMessage("WinAudio", &AudioManager::WinAudio);
    onMessage("MenuAudio", &AudioManager::MenuAudio);
    onMessage("ItemAudio", &AudioManager::ItemAudio);
    onMessage("PlayerSkill", &AudioManager::PlayerSkill);
    onMessage("PlayerHits", &AudioManager::PlayerHits);
    onMessage("PlayerCommonAudio", &AudioManager::PlayerCommonAudio);
    onMessage("PlayerSteps", &AudioManager::PlayerSteps);
    onMessage("PlayerSlash", &AudioManager::PlayerSlash);
}

void AudioManager::CommonSceneAudio(int i) {
    play(commonSceneAudio, i, "commonSceneAudio");
}
void AudioManager::CommonEnemySound(int i) {
    play(commonEnemySound, i, "commonEnemySound");
}
void AudioManager::EnemyDamage() {
    playRandom(simpleDamage, "simpleDamage");
}
void AudioManager::SwordMagicDamage(int i) {
    play(swordMagicDamage, i, "swordMagicDamage");
}
// The door bank is used by fixed position, so the order of its two clips matters: opening first,
// closing second.
void AudioManager::DoorAudioOpen() {
    play(doorAudio, 0, "doorAudio");
}
void AudioManager::DoorAudioClose() {
    play(doorAudio, 1, "doorAudio");
}
void AudioManager::WinAudio(int i) {
    play(winAudio, i, "winAudio");
}
void AudioManager::MenuAudio(int i) {
    play(menuAudio, i, "menuAudio");
}
void AudioManager::ItemAudio(int i) {
    play(itemAudio, i, "itemAudio");
}
void AudioManager::PlayerSkill(int i) {
    play(playerSkills, i, "playerSkills");
}
void AudioManager::PlayerHits() {
    playRandom(playerHits, "playerHits");
}
void AudioManager::PlayerCommonAudio(int i) {
    play(playerCommonAudio, i, "playerCommonAudio");
}
void AudioManager::PlayerSteps() {
    playRandom(playerSteps, "playerSteps");
}
void AudioManager::PlayerSlash(int i) {
    play(playerSlash, i, "playerSlash");
}

void AudioManager::start() {
    takeSource();
}

void AudioManager::takeSource() {
    audioSource_ = gameObject().getComponent<engine::AudioSource>();
}

// While the manager is enabled, the event's number goes straight to WinAudio as the bank index.
void AudioManager::onEnable() {
    EnemyScript::WinAudioEvent.subscribe(this, &AudioManager::WinAudio);
}

// Must name the same object and method as onEnable, or the event would go on calling a disabled
// manager. Direct calls to the banks are not affected by this.
void AudioManager::onDisable() {
    EnemyScript::WinAudioEvent.unsubscribe(this, &AudioManager::WinAudio);
}

// If the object has no source, the lookup is repeated at the next sound. The public audioSource()
// does no such lookup and can still be null before the first frame.
engine::AudioSource* AudioManager::source() {
    // Components on "GameManager" whose first frame comes before this one (the opening's Pause)
    // already ask for sounds: take the source then rather than drop them.
    if (!audioSource_) takeSource();
    return audioSource_.get();
}

// With a bank of two clips, 0 and 1 play, while 2 and -1 are logged. The index is checked before
// the source, so a wrong one is logged even when there is no source to play on.
void AudioManager::play(const Bank& bank, int i, std::string_view bankName) {
    if (i < 0 || static_cast<std::size_t>(i) >= bank.size()) {
        engine::Log::warning("AudioManager on \"", gameObject().name(), "\": ", bankName,
                             " has no clip ", i, " (it holds ", bank.size(), ")");
        return;
    }
    engine::AudioSource* s = source();
    // An empty slot inside the bank is skipped without a log entry.
    if (s && bank[i]) s->playOneShot(bank[i]);
}

void AudioManager::playRandom(const Bank& bank, std::string_view bankName) {
    if (bank.empty()) {
        engine::Log::warning("AudioManager on \"", gameObject().name(), "\": ", bankName,
                             " holds no clips");
        return;
    }
    // Both ends are included, hence the minus one: three clips draw from 0 to 2. An empty bank
    // would ask for 0 to -1, which is why it returns above.
    const int i = engine::Random::rangeInclusive(0, static_cast<int>(bank.size()) - 1);
    play(bank, i, bankName);
}
