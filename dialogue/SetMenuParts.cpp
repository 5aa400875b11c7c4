/*
 * Copies captions onto menu labels by position, stopping at the shorter of the two lists.
 */
#include "dialogue/SetMenuParts.h"

#include "dialogue/LoadTextFiles.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void SetMenuParts::start() {
    menuParts = LoadTextFiles::Load(kCaptions, U'/');
    const engine::GameObject& menu = gameObject();
    for (std::size_t i = 0; i < menu.childCount() && i < menuParts.size(); ++i) {
        const engine::GameObject& entry = *menu.child(i);
        // Tested first because child(0) is read below; a skipped entry still uses up its caption.
        if (entry.childCount() == 0) continue;
        if (auto* label = entry.child(0)->getComponent<engine::Text>()) label->text = menuParts[i];
    }
}
