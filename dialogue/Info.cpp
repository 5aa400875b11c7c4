/*
 * Loads the hint pieces once at start and writes a random one into a label.
 */
#include "dialogue/Info.h"

#include "dialogue/LoadTextFiles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"

void Info::start() {
    infoText = LoadTextFiles::Load(kHints, U'/');
    // No file, no hint: there is nothing to pick from.
    if (infoText.empty()) return;
    // Both bounds are included, hence the minus one: five hints give positions 0 to 4.
    const int pick = engine::Random::rangeInclusive(0, static_cast<int>(infoText.size()) - 1);
    engine::GameObject* shown = infoObject.get();
    if (!shown) return;
    if (auto* label = shown->getComponent<engine::Text>())
        label->text = infoText[static_cast<std::size_t>(pick)];
}
