/*
 * Sends the parent list this row's sibling index: the third row sends 2, for swords[2].
 */
#include "items/SwordButton.h"

#include "platform/core/GameObject.h"

#include <cstdint>

SwordButton::SwordButton() {
    onMessage("GetIndex", &SwordButton::GetIndex);
}

void SwordButton::GetIndex() {
    if (engine::GameObject* list = gameObject().parent())
        list->sendMessage("SwordButton", static_cast<std::int32_t>(gameObject().siblingIndex()));
}
