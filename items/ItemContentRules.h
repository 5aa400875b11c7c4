#pragma once
// What --check-content checks of the item database as the game scene uses it: every icon an item
// names is a picture in the content, every item has its texts in both menu languages, and the
// sword list and the hero's hand hold one row and one model per sword of the database.

#include "items/ItemDataBase.h"
#include "platform/scene/ContentRules.h"

#include <vector>

// The database on its own (icons and texts); `where` names it in the report.
void checkItemRecords(const ItemDataBase& db, const std::string& where,
                      engine::ContentReport& report);

void addItemContentRules(std::vector<engine::SceneRule>& rules);
