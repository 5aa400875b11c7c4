#include "hero/HeroInformation.h"

#include "combat/PlayerManager.h"
#include "dungeon/GamePlayManager.h"
#include "hero/Indicator.h"
#include "hero/LevelInfo.h"
#include "hero/ObjectSerialization.h"
#include "hero/PlayerBar.h"
#include "hero/SetStars.h"
#include "items/ItemDataManager.h"
#include "items/SelectSword.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/Application.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/GameController.h"
#include "shell/PlayerResurection.h"
#include "shell/StartGame.h"

#include <algorithm>
#include <limits>
#include <string>

std::shared_ptr<PlayerClass> HeroInformation::player;
bool HeroInformation::alive = false;
bool HeroInformation::isSkill = false;
bool HeroInformation::isShield = false;
engine::Ref<engine::Text> HeroInformation::gold;
engine::Ref<engine::Text> HeroInformation::score;
engine::Ref<engine::Text> HeroInformation::experiencePoint;
engine::Ref<engine::Text> HeroInformation::playerLevelText;
engine::Ref<engine::GameObject> HeroInformation::playerStat;
engine::Ref<engine::GameObject> HeroInformation::endGame;
HeroInformation::Button HeroInformation::SetButton;
HeroInformation::NullButton HeroInformation::nullButton;
std::vector<HeroInformation::CountUp> HeroInformation::countUps_;
std::uint64_t HeroInformation::nextCountUp_ = 1;

namespace {
// The live hero lives for the whole run, across scenes; only a fresh start clears it.
const engine::StaticReset heroStatics{"HeroInformation", engine::StaticScope::program,
                                      &HeroInformation::ResetStatics};

// Gold and score stay within the record's 32-bit fields however much is paid.
std::int32_t addSaturated(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// One step of a count-up, in 32-bit float and truncated toward zero as the HUD always counted;
// the float is kept inside the integer's range (2^31 - 1 has no float of its own).
std::int32_t stepTowards(std::int32_t shown, std::int32_t target, float t) {
    const float next =
        static_cast<float>(shown) + static_cast<float>(target - std::int64_t{shown}) * t;
    const double bounded = std::clamp<double>(next, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(bounded);
}

void setLabel(const engine::Ref<engine::Text>& label, std::int64_t value) {
    if (engine::Text* t = label.get()) t->text = std::to_string(value);
}

engine::Text* labelOf(const engine::Ref<engine::GameObject>& carrier, const char* field) {
    engine::GameObject* o = carrier.get();
    engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
    if (!t) engine::Log::warning("hero: the HUD label \"", field, "\" has no text to write");
    return t;
}

engine::GameObject* findNamed(const engine::World& world, const char* name) {
    if (engine::GameObject* o = world.find(name)) return o;
    // The menu and the end panel wait hidden until they are called up.
    if (engine::GameObject* o = world.findIncludingInactive(name)) return o;
    engine::Log::warning("hero: the game scene has no object \"", name, "\"");
    return nullptr;
}
} // namespace

HeroInformation::HeroInformation() {
    // Controls of the menu and the end panel call these.
    onMessage("Reset", &HeroInformation::Reset);
    onMessage("NullButtonVoid", &HeroInformation::NullButtonVoid);
}

void HeroInformation::onCreate() {
    if (engine::GameObject* panel = findNamed(world(), "EndGame")) {
        endGame = panel;
        panel->setActive(false);
    }
    playerStat = findNamed(world(), "GameUI");
    menuUi = findNamed(world(), "MenuUi");
    experiencePoint = labelOf(textPlayerExp, "textPlayerExp");
    gold = labelOf(textPlayerGold, "textPlayerGold");
    score = labelOf(textPlayerScore, "textPlayerScore");
    playerLevelText = labelOf(playerLevel, "playerLevel");
    gameController = gameObject().getComponent<GameController>();
    CreatePlayer();
    UpdateInformation();
}

void HeroInformation::start() {
    // Every game scene opens with a few crystals to spend; a hero made later by Reset keeps 0.
    // Crystals the hero found or bought with gold in an earlier session stay his: setting the
    // count to the starting few would throw them away on every launch.
    if (!player) return;
    player->experiencePoint = std::max(player->experiencePoint, kStartCrystals);
    UpdateInformation();
}

void HeroInformation::CreatePlayer() {
    if (!requireDataBase()) return;
    if (loadSaved() || migrateOld()) return;
    makeNew();
}

// The hero's sword is a record of the sword list, so nothing can be obtained without it.
bool HeroInformation::requireDataBase() {
    if (!itemDataBase && ItemDataManager::Load()) itemDataBase = ItemDataManager::itemDataBase;
    if (itemDataBase && !itemDataBase->swords.empty()) return true;
    engine::Log::error("hero: no item database to take the hero's sword from; quitting");
    engine::Application::requestQuit(1);
    return false;
}

bool HeroInformation::loadSaved() {
    engine::StoredSettings& store = engine::StoredSettings::current();
    if (!store.hasKey(kSaveKey)) return false;
    ObjectSerialization::LoadResult loaded = ObjectSerialization::Load(kSaveKey);
    if (!loaded) {
        // Keep the player's record for a later fix instead of overwriting it at the next save.
        store.setString(kCorruptSaveKey, store.getString(kSaveKey));
        store.deleteKey(kSaveKey);
        engine::Log::error("hero: the stored hero cannot be read (", loaded.error,
                           "); it is kept under \"", kCorruptSaveKey, "\"");
        return false;
    }
    player = std::move(loaded.player);
    takeSword(player->currentSwordIndex);
    alive = true;
    player->score = 0;
    return true;
}

bool HeroInformation::migrateOld() {
    engine::StoredSettings& store = engine::StoredSettings::current();
    if (!store.hasKey(kOldSaveKey)) return false;
    ObjectSerialization::LoadResult loaded = ObjectSerialization::Load(kOldSaveKey);
    if (!loaded) {
        // The old key is never written, so leaving it as it is loses nothing.
        engine::Log::error("hero: the hero of the earlier version cannot be read (", loaded.error,
                           "); starting a new hero");
        return false;
    }
    player = std::move(loaded.player);
    PlayerClass& p = *player;
    // The earlier version's swords do not carry over: the hero keeps only the first, in hand.
    p.inventorySword.clear();
    p.indicatorSwordList = 1;
    p.inventorySword.push_back(itemDataBase->swords[0]->index);
    p.currentSwordIndex = 0;
    takeSword(0);
    alive = true;
    p.score = 0;
    p.dungeonLevel = 0;
    p.gameLevel = 1;
    p.statePlayerForDialogue = CharactersClass::StatePlayerForDialogue::FirstMeet;
    p.itemMeet = p.storyMeet = p.bossMeet = p.demonMeet = false;
    p.firstBoss = p.firstDemon = p.firstDead = false;
    SetGlobalVar();
    ObjectSerialization::Save(kSaveKey, p);
    store.deleteKey(kOldSaveKey);
    return true;
}

void HeroInformation::makeNew() {
    player = std::make_shared<PlayerClass>("Player");
    SetGlobalVar();
    player->inventorySword.push_back(itemDataBase->swords[0]->index);
    takeSword(0);
    alive = true;
    player->UpdateAbilitys();
}

void HeroInformation::takeSword(std::int32_t position) {
    const auto& swords = itemDataBase->swords;
    if (position < 0 || static_cast<std::size_t>(position) >= swords.size()) {
        // A record from a database with more swords: hand the hero the first one rather than fail.
        engine::Log::warning("hero: the stored sword ", position, " is not in the sword list of ",
                             swords.size(), "; the hero takes the first sword");
        position = 0;
        player->currentSwordIndex = 0;
    }
    player->sword = swords[static_cast<std::size_t>(position)];
}

void HeroInformation::SetGlobalVar() {
    engine::StoredSettings& store = engine::StoredSettings::current();
    for (const char* key : {"QUEST_COUNT", "QUEST_1", "QUEST_2", "QUEST_3", "QUEST_4", "QUEST_5"})
        store.setInt(key, 0);
}

void HeroInformation::Reset() {
    stopAllRoutines();
    // The old hero's count-ups are gone with him; their frames may be freed a little later.
    countUps_.clear();
    engine::StoredSettings::current().deleteKey(kSaveKey);
    CreatePlayer();
    // The new hero's sword is in his hand at once.
    SelectSword::SetSword();
    NullButtonVoid();
    if (PlayerManager* manager = playerManager.get()) {
        if (engine::Slider* bar = manager->sliderExperiance.get()) bar->setValue(0);
        if (engine::Slider* bar = manager->sliderHelth.get()) bar->setValue(0);
        // The new hero starts at the entrance with full health and a fresh dungeon state.
        if (auto* comeback = manager->gameObject().getComponent<PlayerResurection>())
            comeback->NoResurection();
    }
    // The opening runs on the hub, so a second Reset stops it with the rest.
    if (auto* opening = gameObject().getComponent<StartGame>())
        startRoutine(opening->StartBeginGame());
    SetStars::Set();
    if (auto* dungeon = gameObject().getComponent<GamePlayManager>())
        dungeon->SetBossSlider(false, 0);
    UpdateInformation();
}

void HeroInformation::UpdateInformation() {
    if (!player) return;
    std::int64_t goldHidden = 0;
    std::int64_t scoreHidden = 0;
    for (const CountUp& c : countUps_) {
        goldHidden += std::int64_t{c.gold} - c.goldShown;
        scoreHidden += std::int64_t{c.score} - c.scoreShown;
    }
    setLabel(gold, player->gold - goldHidden);
    setLabel(experiencePoint, player->experiencePoint);
    setLabel(score, player->score - scoreHidden);
    setLabel(playerLevelText, player->playerLevel);
}

void HeroInformation::UpdateStat(std::int32_t goldValue, std::int32_t scoreValue) {
    if (!player) return;
    CountUp c;
    c.id = nextCountUp_++;
    const std::int32_t goldBefore = player->gold;
    const std::int32_t scoreBefore = player->score;
    player->gold = addSaturated(goldBefore, goldValue);
    player->score = addSaturated(scoreBefore, scoreValue);
    c.gold = player->gold - goldBefore;
    c.score = player->score - scoreBefore;
    countUps_.push_back(c);
    // A hub that cannot run the count-up (switched off) shows the new totals at once.
    if (!startRoutine(countUp(c.id))) {
        std::erase_if(countUps_, [&](const CountUp& x) { return x.id == c.id; });
        UpdateInformation();
    }
}

HeroInformation::CountUp* HeroInformation::findCountUp(std::uint64_t id) {
    auto it = std::find_if(countUps_.begin(), countUps_.end(),
                           [&](const CountUp& c) { return c.id == id; });
    return it == countUps_.end() ? nullptr : &*it;
}

engine::Routine HeroInformation::countUp(std::uint64_t id) {
    // However the routine ends (done, stopped, its hub switched off), the labels stop holding
    // back its amounts.
    struct Done {
        std::uint64_t id;
        ~Done() {
            std::erase_if(countUps_, [this](const CountUp& c) { return c.id == id; });
            UpdateInformation();
        }
    } done{id};
    float elapsed = 0;
    while (elapsed < kCountUpSeconds) {
        CountUp* c = findCountUp(id);
        if (!c) co_return;
        elapsed += world().time().deltaTime;
        const float t = std::clamp(elapsed / kCountUpSeconds, 0.0f, 1.0f);
        c->scoreShown = stepTowards(c->scoreShown, c->score, t);
        c->goldShown = stepTowards(c->goldShown, c->gold, t);
        if (GameController::pause) {
            if (engine::GameObject* panel = updateCharacteristicsInfo.get())
                panel->sendMessage("Info");
        }
        UpdateInformation();
        co_await engine::WaitFrame{};
    }
}

void HeroInformation::ButtonSet(bool i) {
    SetButton.raise(i);
}

void HeroInformation::NullButtonVoid() {
    nullButton.raise();
}

void HeroInformation::EndGame() {
    ButtonSet(false);
    if (engine::GameObject* hud = playerStat.get()) hud->setActive(false);
    GameController::PlayerSave();
    if (engine::GameObject* panel = endGame.get()) {
        panel->setActive(true);
        // The end panel's own component fills it.
        panel->sendMessage("ResurectionMenu");
    }
}

void HeroInformation::Resurection() {
    if (engine::GameObject* panel = endGame.get()) panel->setActive(false);
    if (engine::GameObject* hud = playerStat.get()) hud->setActive(true);
}

void HeroInformation::ResetStatics() {
    player.reset();
    alive = false;
    isSkill = false;
    isShield = false;
    gold.reset();
    score.reset();
    experiencePoint.reset();
    playerLevelText.reset();
    playerStat.reset();
    endGame.reset();
    SetButton.clear();
    nullButton.clear();
    countUps_.clear();
    nextCountUp_ = 1;
}

void registerHeroComponents(engine::ComponentRegistry& registry) {
    // The hub on "GameManager": obtains the hero when the game scene is created, keeps the HUD.
    registry.add<HeroInformation>("HeroInformation")
        .field<&HeroInformation::textPlayerGold>("Path of the HUD's gold label.")
        .field<&HeroInformation::textPlayerScore>("Path of the HUD's score label.")
        .field<&HeroInformation::textPlayerExp>("Path of the HUD's crystal label.")
        .field<&HeroInformation::playerLevel>("Path of the HUD's hero-level label.")
        .field<&HeroInformation::playerManager>("Path of the hero (its PlayerManager).")
        .field<&HeroInformation::updateCharacteristicsInfo>(
            "Path of the upgrade panel; a count-up while paused sends it \"Info\".")
        .field<&HeroInformation::training>("Path of the tutorial; the hub does not use it.");
    registry.add<SetStars>("SetStars")
        .field<&SetStars::starsSprite>(
            "Sprites under Sprites/: [empty star, cycle 1, cycle 2, cycle 3 and later].");
    registry.add<PlayerBar>("PlayerBar");
    registry.add<Indicator>("Indicator")
        .field<&Indicator::indicator>(
            "Path of the indicator: child 0 carries its image, child 1 its text.")
        .field<&Indicator::sprites>("Sprites under Sprites/ that ShowIndicator picks from.");
    registry.add<LevelInfo>("LevelInfo")
        .field<&LevelInfo::isSweepText>("Path of the label: is the room cleared.")
        .field<&LevelInfo::currentLevel>("Path of the label: the room's difficulty number.")
        .field<&LevelInfo::leftenemy>("Path of the label: kills left before the doors open.")
        .field<&LevelInfo::inside>("Path of the label: is the hero inside a room.");
}
