#pragma once
// The game-scene hub on "GameManager": it obtains the hero when the scene is created and holds it,
// with the flags every other part reads, in static fields.
//
// Obtaining the hero (CreatePlayer): the record stored under "GameSave" if there is one; else the
// record of the earlier version under "PlayerSave1", migrated once into "GameSave"; else a new
// hero, first saved at the next save point. A "GameSave" that cannot be read is not thrown away:
// its text is kept under "GameSave.corrupt" (replacing an older one), the reason is logged, and
// the hero is obtained as if there were no "GameSave".

#include "hero/PlayerClass.h"
#include "items/ItemDataBase.h"
#include "platform/core/Component.h"

#include <memory>
#include <string_view>

namespace engine {
class ComponentRegistry;
}

class HeroInformation : public engine::Component {
public:
    static constexpr std::string_view kSaveKey = "GameSave";
    static constexpr std::string_view kOldSaveKey = "PlayerSave1";
    static constexpr std::string_view kCorruptSaveKey = "GameSave.corrupt";

    // The live hero record.
    static std::shared_ptr<PlayerClass> player;
    // The hero is alive and may act.
    static bool alive;
    // A skill is being cast.
    static bool isSkill;
    // The shield skill is up.
    static bool isShield;

    // The item database the hero's swords come from: the shared one (ItemDataManager) unless a
    // test or a scene gives another before the hub is created.
    std::shared_ptr<ItemDataBase> itemDataBase;

    void onCreate() override;

    // Obtains the hero: loaded, migrated or new (see above).
    void CreatePlayer();
    // Stores 0 under "QUEST_COUNT" and "QUEST_1" to "QUEST_5".
    static void SetGlobalVar();
    // Starts over with a new hero: stops the hub's timed sequences, deletes "GameSave" and makes
    // the new hero.
    void Reset();

    // Clears the statics; registered with engine::StaticState, so a fresh start (a test) does.
    static void ResetStatics();

private:
    bool requireDataBase();
    bool loadSaved();
    bool migrateOld();
    void makeNew();
    void takeSword(std::int32_t position);
};

void registerHeroComponents(engine::ComponentRegistry& registry);
