#pragma once
// The game-scene hub on "GameManager": it obtains the hero when the scene is created and holds it,
// with the flags every other part reads, in static fields; it wires the HUD (gold, crystals,
// score, hero level), counts gold and score up when they grow, and opens and closes the end panel.
//
// Obtaining the hero (CreatePlayer): the record stored under "GameSave" if there is one; else the
// record of the earlier version under "PlayerSave1", migrated once into "GameSave"; else a new
// hero, first saved at the next save point. A "GameSave" that cannot be read is not thrown away:
// its text is kept under "GameSave.corrupt" (replacing an older one), the reason is logged, and
// the hero is obtained as if there were no "GameSave".
//
// Count-ups (UpdateStat) add their amounts to the hero at once and animate only the HUD labels,
// on the hub: overlapping count-ups each pay exactly their own amounts, and a payer switched off
// (an enemy's corpse, a chest) or a hub stopped half way (Reset, a scene change) loses nothing.

#include "hero/PlayerClass.h"
#include "items/ItemDataBase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class ComponentRegistry;
class Text;
} // namespace engine

class GameController;
class PlayerManager;

class HeroInformation : public engine::Component {
public:
    static constexpr std::string_view kSaveKey = "GameSave";
    static constexpr std::string_view kOldSaveKey = "PlayerSave1";
    static constexpr std::string_view kCorruptSaveKey = "GameSave.corrupt";
    // Crystals every game scene starts with at least; a record holding more keeps them.
    static constexpr std::int32_t kStartCrystals = 3;
    // How long a count-up takes, in seconds of game time.
    static constexpr float kCountUpSeconds = 0.5f;

    // The live hero record.
    static std::shared_ptr<PlayerClass> player;
    // The hero is alive and may act.
    static bool alive;
    // A skill is being cast.
    static bool isSkill;
    // The shield skill is up.
    static bool isShield;
    // The four HUD labels: gold, score, crystals, hero level.
    static engine::Ref<engine::Text> gold;
    static engine::Ref<engine::Text> score;
    static engine::Ref<engine::Text> experiencePoint;
    static engine::Ref<engine::Text> playerLevelText;
    // The HUD root ("GameUI") and the end panel ("EndGame").
    static engine::Ref<engine::GameObject> playerStat;
    static engine::Ref<engine::GameObject> endGame;
    using Button = engine::Event<bool>;
    using NullButton = engine::Event<>;
    // Raised with true after an upgrade or an artifact equip that may unlock skills, with false
    // at death; the skill buttons follow it.
    static Button SetButton;
    // Tells the skill buttons to reset.
    static NullButton nullButton;

    // Authored on the scene: the objects that carry the four HUD labels.
    engine::Ref<engine::GameObject> textPlayerGold;
    engine::Ref<engine::GameObject> textPlayerScore;
    engine::Ref<engine::GameObject> textPlayerExp;
    engine::Ref<engine::GameObject> playerLevel;
    // The hero's manager, whose experience and health bars Reset clears.
    engine::Ref<PlayerManager> playerManager;
    // The upgrade panel: a count-up that runs while the game is paused refreshes it (its "Info").
    engine::Ref<engine::GameObject> updateCharacteristicsInfo;
    // The tutorial; the hub does not use it.
    engine::Ref<engine::GameObject> training;
    // The item database the hero's swords come from: the shared one (ItemDataManager) unless a
    // test or a scene gives another before the hub is created.
    std::shared_ptr<ItemDataBase> itemDataBase;

    // Found when the hub is created.
    engine::Ref<engine::GameObject> menuUi;
    engine::Ref<GameController> gameController;

    HeroInformation();

    void onCreate() override;
    void start() override;

    // Obtains the hero: loaded, migrated or new (see above).
    void CreatePlayer();
    // Stores 0 under "QUEST_COUNT" and "QUEST_1" to "QUEST_5".
    static void SetGlobalVar();
    // Starts over with a new hero: stops the hub's timed sequences, deletes "GameSave", makes the
    // new hero and clears what the HUD shows of the old one.
    void Reset();

    // Writes the hero's gold, crystals, score and level into the HUD labels (gold and score less
    // what running count-ups have not shown yet).
    static void UpdateInformation();
    // Pays gold and score: the hero has them at once, the HUD counts up to them over half a
    // second of game time.
    void UpdateStat(std::int32_t goldValue, std::int32_t scoreValue);
    // Raises SetButton with i.
    static void ButtonSet(bool i);
    // Raises nullButton.
    void NullButtonVoid();
    // The hero has died: the skill buttons lock, the HUD goes, the hero is saved and the end
    // panel opens and is filled (its "ResurectionMenu").
    static void EndGame();
    // Closes the end panel and brings the HUD back.
    static void Resurection();

    // Clears the statics; registered with engine::StaticState, so a fresh start (a test) does.
    static void ResetStatics();

private:
    // A running count-up: what it added to the hero and how much of that the HUD shows yet.
    struct CountUp {
        std::uint64_t id = 0;
        std::int32_t gold = 0;
        std::int32_t score = 0;
        std::int32_t goldShown = 0;
        std::int32_t scoreShown = 0;
    };
    static std::vector<CountUp> countUps_;
    static std::uint64_t nextCountUp_;

    engine::Routine countUp(std::uint64_t id);
    static CountUp* findCountUp(std::uint64_t id);

    bool requireDataBase();
    bool loadSaved();
    bool migrateOld();
    void makeNew();
    void takeSword(std::int32_t position);
};

void registerHeroComponents(engine::ComponentRegistry& registry);
