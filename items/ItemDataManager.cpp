#include "items/ItemDataManager.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/system/Application.h"

#include <array>

std::shared_ptr<ItemDataBase> ItemDataManager::itemDataBase;

namespace {
const engine::StaticReset itemStatics{"ItemDataManager", engine::StaticScope::program,
                                      &ItemDataManager::ResetStatics};
} // namespace

std::shared_ptr<ItemDataBase> ItemDataManager::Read(std::string_view resourcePath,
                                                    std::string& error) {
    static constexpr std::array<std::string_view, 1> kJson{".json"};
    auto file = engine::Resources::locate(resourcePath, kJson);
    if (!file) {
        error = "item database \"" + std::string(resourcePath) + "\": no file " +
                (engine::Resources::root() / (std::string(resourcePath) + ".json")).string();
        return nullptr;
    }
    // Parse errors are logged by the resource loader with the line and column.
    auto json = engine::Resources::loadJson(resourcePath);
    if (!json) {
        error = "item database " + file->string() + ": not valid JSON";
        return nullptr;
    }
    std::string entry;
    auto db = ItemDataBase::FromJson(*json, entry);
    if (!db) {
        error = "item database " + file->string() + ": " + entry;
        return nullptr;
    }
    return db;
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
}
