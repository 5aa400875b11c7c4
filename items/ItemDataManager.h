#pragma once
// Loads the item database from the content and publishes it to every reader through the static
// `itemDataBase`. The component loads on its first frame; code that needs the database earlier
// (the hero is made when the game scene is created) calls Load() itself, which loads once.
//
// The game cannot be played without its items, so a missing or broken database is an error
// naming the file and the entry, `itemDataBase` stays null, and the component asks the
// application to quit rather than run on with no swords.

#include "items/ItemDataBase.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class ComponentRegistry;
}

class ItemDataManager : public engine::Component {
public:
    // Resource path of the database (content/DataBase/Items/ItemData.json).
    static constexpr std::string_view kResourcePath = "DataBase/Items/ItemData";

    // The one shared database; null until loaded, or when loading failed.
    static std::shared_ptr<ItemDataBase> itemDataBase;

    // Loads the database unless it is loaded already. False when it is missing or broken; the
    // reason is logged and, when `error` is given, also returned there.
    static bool Load(std::string* error = nullptr);
    // Reads a database from a resource path without publishing it (tests, tools).
    static std::shared_ptr<ItemDataBase> Read(std::string_view resourcePath, std::string& error);
    // Forgets the loaded database; registered with engine::StaticState, so a fresh start does.
    static void ResetStatics();

    void start() override;
};

void registerItemComponents(engine::ComponentRegistry& registry);
