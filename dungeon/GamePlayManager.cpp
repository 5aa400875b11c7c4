/*
 * Keeps the shared dungeon state and runs the arena's wave cycle and the progress slider. When a
 * wave ends, EndOfArenaWave opens the panel; from there ContinueArena sets up the next wave
 * through Arenalevel and raises EnableEvent, while ExitArena puts the hero back at the start,
 * resets through Ini and raises DisableEvent. SetBossSlider and UpdateArenaSlider both start an
 * UpdateValue sequence, which moves the slider held in sliderStatic. onCreate has to copy the
 * scene's slider into that static first, because UpdateValue ends at once without it.
 */
#include "dungeon/GamePlayManager.h"

#include "combat/Int32.h"
#include "combat/PlayerManager.h"
#include "dialogue/LocalizationManager.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/EnemyTables.h"
#include "dungeon/SetEnemyRoom.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/GameController.h"
#include "shell/StartGame.h"

#include <algorithm>

engine::Ref<engine::Slider> GamePlayManager::sliderStatic;
Level GamePlayManager::level;
std::int32_t GamePlayManager::archers = 0;
std::int32_t GamePlayManager::monsteres = 0;
std::int32_t GamePlayManager::lich = 0;
std::int32_t GamePlayManager::boss = 0;
std::int32_t GamePlayManager::demon = 0;
std::int32_t GamePlayManager::leftEnemiesForDoor = 0;
std::int32_t GamePlayManager::leftEnemiesArena = 0;
std::int32_t GamePlayManager::waveOfArena = 0;
std::int32_t GamePlayManager::checkAreneEnemys = 0;
std::int32_t GamePlayManager::enemysOfWave = 0;
bool GamePlayManager::isLevel = false;
bool GamePlayManager::inside = false;
bool GamePlayManager::canResurection = false;
bool GamePlayManager::inTeleport = false;
engine::Ref<engine::GameObject> GamePlayManager::npcIndicator;
engine::Ref<engine::GameObject> GamePlayManager::staticNpcObject;
std::int32_t GamePlayManager::countDoor = 0;
bool GamePlayManager::isDoorOpen = false;
bool GamePlayManager::isBerserk = false;

namespace {
// The dungeon state is shared by every scene of a run; only a fresh start (a test) clears it.
const engine::StaticReset dungeonStatics{"GamePlayManager", engine::StaticScope::program,
                                         &GamePlayManager::ResetStatics};

// The slider glides rather than jumps, so the player sees a blow or a kill land.
constexpr float kSliderSeconds = 0.5f;
// The NPC's child that marks a quest to take or to hand in.
constexpr std::size_t kIndicatorChild = 4;
} // namespace

GamePlayManager::GamePlayManager() {
    // The arena panel's buttons.
    onMessage("ContinueArena", &GamePlayManager::ContinueArena);
    onMessage("ExitArena", &GamePlayManager::ExitArena);
    onMessage("UpdateArenaSlider", &GamePlayManager::UpdateArenaSlider);
}

// The order matters: SetBossSlider starts a sequence on sliderStatic, and Ini refreshes the
// indicator through npcIndicator, so both statics are filled before those calls.
void GamePlayManager::onCreate() {
    gameController = gameObject().getComponent<GameController>();
    startGame = gameObject().getComponent<StartGame>();
    staticNpcObject = npcObject;
    sliderStatic = slider;
    SetBossSlider(false, 0);
    npcIndicator.reset();
    if (engine::GameObject* n = npc.get()) {
        npcIndicator = n->child(kIndicatorChild);
        if (!npcIndicator)
            engine::Log::warning("dungeon: the NPC \"", n->name(), "\" has ", n->childCount(),
                                 " children; its quest indicator is child ", kIndicatorChild);
    }
    Ini();
}

void GamePlayManager::onEnable() {
    SetEnemyRoom::BossSlider.subscribe(this, &GamePlayManager::SetBossSlider);
}

void GamePlayManager::onDisable() {
    SetEnemyRoom::BossSlider.unsubscribe(this, &GamePlayManager::SetBossSlider);
}

// The arena counters, the per-kind enemy counts and inside are left as they are. canResurection
// becomes true here, whereas ResetStatics leaves it false.
void GamePlayManager::Ini() {
    level = Level{};
    leftEnemiesForDoor = 10;
    isLevel = false;
    canResurection = true;
    inTeleport = false;
    SetNpcIndicator();
}

void GamePlayManager::SetNpcIndicator() {
    const engine::StoredSettings& store = engine::StoredSettings::current();
    const int quest = store.getInt("QUEST_COUNT");
    // With QUEST_COUNT at 3 the key read is QUEST_3, and the indicator shows only if it holds 2; a
    // count of 0 shows it without reading a second key.
    const bool shown = quest == 0 || store.getInt("QUEST_" + std::to_string(quest)) == 2;
    if (engine::GameObject* indicator = npcIndicator.get()) indicator->setActive(shown);
}

// Interpolates linearly from the value found at the start: going from 0 to 1, the slider stands at
// 0.5 after 0.25 s. The time comes from the slider's own world, since a static method has no
// component to ask.
engine::Routine GamePlayManager::UpdateValue(float value) {
    // The slider is looked up at every step: a sequence outlives nothing it does not hold, and
    // one whose slider has gone ends quietly.
    engine::Slider* s = sliderStatic.get();
    if (!s) co_return;
    const float start = s->value();
    float elapsed = 0;
    while (elapsed < kSliderSeconds) {
        s = sliderStatic.get();
        if (!s) co_return;
        elapsed += s->gameObject().world().time().deltaTime;
        // A long frame cannot overshoot: 0.6 s elapsed gives 1.2, clamped to 1.
        const float t = std::clamp(elapsed / kSliderSeconds, 0.0f, 1.0f);
        s->setValue(start + (value - start) * t);
        co_await engine::WaitFrame{};
    }
    // Sets the exact target, free of rounding and of whatever another sequence wrote during the
    // last wait.
    if (engine::Slider* last = sliderStatic.get()) last->setValue(value);
}

void GamePlayManager::SetBossSlider(bool on, int i) {
    if (engine::Slider* s = slider.get()) s->gameObject().setActive(on);
    float target = 0;
    if (on) {
        // A position outside the list keeps the previous icon, and the slider still shows and
        // fills.
        if (i >= 0 && static_cast<std::size_t>(i) < sliderIcons.size()) {
            if (engine::Image* icon = sliderIcon.get())
                icon->sprite = sliderIcons[static_cast<std::size_t>(i)];
        } else {
            engine::Log::warning("dungeon: no slider icon at position ", i, " of ",
                                 sliderIcons.size());
        }
        target = 1;
    }
    // The sequence runs on the manager, not on the slider's object, which may just have been
    // switched off.
    startRoutine(UpdateValue(target));
}

// ---- arena waves ----------------------------------------------------------------------------

void GamePlayManager::Arenalevel() {
    leftEnemiesArena = 0;
    // Counted up before use: from -1 the first call gives wave 0, with 25 to 29 enemies and no
    // special kinds; wave 3 has 31 to 35.
    waveOfArena = int32::add(waveOfArena, 1);
    const std::int32_t w = waveOfArena;
    checkAreneEnemys = 0;
    // 25 to 29 enemies in the first wave, two more in each after it.
    enemysOfWave = int32::add(engine::Random::rangeInclusive(25, 29), int32::mul(2, w));
    // Drawn after the wave size, so a scripted random source must supply the size first.
    level.enemyType = enemytable::ForWave(w);
}

// ---- Teleporters and the arena waves ----

namespace {

// The panel's words when a wave is destroyed, by menu language (the second text is stored in
// presentation forms, in visual order).
constexpr const char* kWaveDestroyedRu = "Волна врагов уничтожена! Продолжить?";
constexpr const char* kWaveDestroyedAr = "؟ ﺔﻌﺑﺎﺘﻣ . ﺀﺍﺪﻋﻻﺍ ﺶﻴﺟ ﻰﻠﻋ ﺕﺮﺼﺘﻧﺍ";

// Codes for EnemyEvent::EnemyEventSystem: 0 raises EnableEvent and 3 raises DisableEvent.
constexpr int kEnemiesEnter = 0;
constexpr int kEnemiesLeave = 3;
constexpr int kArenaIcon = 0;

// Null when the hero, his PlayerManager or its animator is absent, so callers test the result.
engine::Animator* heroAnimator(const engine::Ref<engine::GameObject>& player) {
    const engine::GameObject* hero = player.get();
    const PlayerManager* manager = hero ? hero->getComponent<PlayerManager>() : nullptr;
    return manager ? manager->animator.get() : nullptr;
}

} // namespace

void GamePlayManager::ActivateTeleport(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= teleports.size() || !teleports[i]) {
        engine::Log::warning("dungeon: no teleporter at position ", i, " of ", teleports.size());
        return;
    }
    engine::GameObject& teleporter = *teleports[static_cast<std::size_t>(i)];
    teleporter.setActive(true);
    teleporter.sendMessage("EnableTeleport");
}

// Pause is called here and again by whichever button closes the panel. The pause control is hidden
// meanwhile, and both buttons show it again.
void GamePlayManager::EndOfArenaWave() {
    if (GameController* controller = gameController.get()) controller->Pause();
    if (StartGame* opening = startGame.get())
        if (engine::GameObject* control = opening->pauseObject.get()) control->setActive(false);
    engine::GameObject* panel = arenaInfo.get();
    if (panel) {
        panel->setActive(true);
        // The label must sit on the first child of the panel's first child; a break anywhere in
        // that path leads to the warning, and the panel stays open.
        engine::GameObject* frame = panel->child(0);
        engine::GameObject* line = frame ? frame->child(0) : nullptr;
        if (engine::Text* label = line ? line->getComponent<engine::Text>() : nullptr)
            label->text =
                LocalizationManager::localizationIndex == 0 ? kWaveDestroyedRu : kWaveDestroyedAr;
        else
            engine::Log::warning("dungeon: the arena panel \"", panel->name(),
                                 "\" has no text label at child 0 of child 0");
    }
    if (engine::Animator* animator = heroAnimator(player)) animator->setBool("attack1", false);
    if (panel) panel->transform().setLocalPosition({0, 0, 0});
    SetBossSlider(false, 0);
}

void GamePlayManager::ContinueArena() {
    if (GameController* controller = gameController.get()) controller->Pause();
    if (StartGame* opening = startGame.get())
        if (engine::GameObject* control = opening->pauseObject.get()) control->setActive(true);
    if (engine::GameObject* panel = arenaInfo.get()) panel->setActive(false);
    // The new size, counters and enemy table must be in place before EnableEvent makes the enemy
    // places add enemies.
    Arenalevel();
    EnemyEvent::EnemyEventSystem(kEnemiesEnter);
    SetBossSlider(true, kArenaIcon);
}

void GamePlayManager::ExitArena() {
    if (GameController* controller = gameController.get()) controller->Pause();
    if (StartGame* opening = startGame.get())
        if (engine::GameObject* control = opening->pauseObject.get()) control->setActive(true);
    if (engine::GameObject* panel = arenaInfo.get()) panel->setActive(false);
    if (engine::Animator* animator = heroAnimator(player)) animator->play("in");
    // Back at the start facing into the hall, as a new start and a teleporter arrival put him.
    if (engine::GameObject* hero = player.get())
        hero->transform().setPositionAndRotation(kStartPoint, engine::Quat::identity());
    if (engine::GameObject* rig = cameras.get()) rig->transform().setPosition(kStartPoint);
    EnemyEvent::DoorClose();
    EnemyEvent::ChestClose(true);
    // Reset before DisableEvent goes out, so its subscribers already see a default Level and
    // isLevel false.
    Ini();
    EnemyEvent::EnemyEventSystem(kEnemiesLeave);
}

void GamePlayManager::UpdateArenaSlider() {
    // A wave of no enemies has nothing to show (and no share to divide by).
    if (enemysOfWave == 0) return;
    // With 30 enemies and 12 killed the target is 18 / 30 = 0.6. The casts keep the division from
    // truncating to 0.
    startRoutine(UpdateValue(static_cast<float>(enemysOfWave - leftEnemiesArena) /
                             static_cast<float>(enemysOfWave)));
}

// Goes further than Ini: it also clears the arena counters, the per-kind counts and the object
// references, which onCreate fills again.
void GamePlayManager::ResetStatics() {
    sliderStatic.reset();
    level = Level{};
    archers = monsteres = lich = boss = demon = 0;
    leftEnemiesForDoor = leftEnemiesArena = waveOfArena = checkAreneEnemys = enemysOfWave = 0;
    isLevel = inside = canResurection = inTeleport = false;
    npcIndicator.reset();
    staticNpcObject.reset();
    countDoor = 0;
    isDoorOpen = isBerserk = false;
}
