#include "items/ItemDataManager.h"

#include "items/UpgradeComponents.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/resources/JsonResource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/system/Application.h"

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
}
