/*
 * Hides the first two children at start, skipping missing ones.
 */
#include "services/AdsInfo.h"

#include "platform/core/GameObject.h"

void AdsInfo::start() {
    for (std::size_t i = 0; i < 2; ++i)
        if (engine::GameObject* panel = gameObject().child(i)) panel->setActive(false);
}
