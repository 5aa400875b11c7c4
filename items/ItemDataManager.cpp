#include "items/ItemDataManager.h"

#include "items/ArtifacteButton.h"
#include "items/ArtifactesInfo.h"
#include "items/PlayerSword.h"
#include "items/RemoveArtifacte.h"
#include "items/SelectSword.h"
#include "items/SwordButton.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "items/UpgradeComponents.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/resources/JsonResource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabRef.h"
#include "platform/system/Application.h"
#include "shell/AudioManager.h"

std::shared_ptr<ItemDataBase> ItemDataManager::itemDataBase;

namespace {
const engine::StaticReset itemStatics{"ItemDataManager", engine::StaticScope::program,
                                      &ItemDataManager::ResetStatics};
} // namespace

std::shared_ptr<ItemDataBase> ItemDataManager::Read(std::string_view resourcePath,
                                                    std::string& error) {
    auto document = engine::loadJsonResource(resourcePath);
    if (!document) {
        error = "item database " + document.error();
        return nullptr;
    }
    auto db = ItemDataBase::FromJson(document.value());
    if (!db) {
        error = "item database " + db.error();
        return nullptr;
    }
    return std::move(db).value();
}

bool ItemDataManager::Load(std::string* error) {
    if (itemDataBase) return true;
    std::string reason;
    itemDataBase = Read(kResourcePath, reason);
    if (!itemDataBase) {
        engine::Log::error("items: ", reason);
        if (error) *error = reason;
        return false;
    }
    engine::Log::debug("items: loaded ", itemDataBase->swords.size(), " swords, ",
                       itemDataBase->artifactes.size(), " artifacts, ", itemDataBase->relic.size(),
                       " relics");
    return true;
}

void ItemDataManager::ResetStatics() {
    itemDataBase.reset();
}

void ItemDataManager::start() {
    if (Load()) return;
    engine::Log::error("items: the game cannot go on without its item database; quitting");
    engine::Application::requestQuit(1);
}

void registerItemComponents(engine::ComponentRegistry& registry) {
    // Loads content/DataBase/Items/ItemData.json on its first frame; no authored fields.
    registry.add<ItemDataManager>("ItemDataManager");
    registerUpgradeComponents(registry);

    // The sword list of the menu: its children are the rows, one per database sword.
    registry.add<SelectSword>("SelectSword")
        .field<&SelectSword::swordComponents>(
            "Sprites of the equip control: [a sword not in hand, the sword in hand].");
    // On each sword row; its equip control calls GetIndex.
    registry.add<SwordButton>("SwordButton");
    // The sword in the hero's hand: its models and glow effects.
    registry.add<PlayerSword>("PlayerSword")
        .field<&PlayerSword::model>("Path of the holder of the sword models, one per database "
                                    "sword; child 0 when left out.")
        .field<&PlayerSword::fx>(
            "Path of the holder of the glow effects (1 and 2 play for a magical sword); child 1 "
            "when left out.");
    // The artifact panel: child 0 the five cells, child 1 the inventory list (child 0 its rows).
    registry.add<ArtifactesInfo>("ArtifactesInfo")
        .field<&ArtifactesInfo::row>("Prefab of one inventory row.")
        .field<&ArtifactesInfo::abilityObject>(
            "Path of the upgrade page's characteristic list; the rows show its twelve icons.")
        .field<&ArtifactesInfo::bonusAbility>(
            "Sprites of the twelve characteristics, in the order of the hero's list, for a panel "
            "without abilityObject.");
    // On each inventory row; its controls call GetButton and SellButton.
    registry.add<ArtifacteButton>("ArtifacteButton")
        .field<&ArtifacteButton::audioManager>(
            "Path of the sound banks; those of \"GameManager\" when left out.");
    // On each equip cell; its control calls Remove.
    registry.add<RemoveArtifacte>("RemoveArtifacte")
        .field<&RemoveArtifacte::audioManager>(
            "Path of the sound banks; those of \"GameManager\" when left out.")
        .field<&RemoveArtifacte::artifactesInfo>(
            "Path of the artifact panel; the nearest above the cell when left out.");
}
