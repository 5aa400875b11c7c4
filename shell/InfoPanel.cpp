#include "shell/InfoPanel.h"

#include "combat/SkillButton.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "shell/Menu.h"

InfoPanel::InfoPanel() {
    onMessage("SetMenuState", &InfoPanel::SetMenuState);
}

void InfoPanel::onEnable() {
    SkillButton::EventSkillButton.subscribe(this, &InfoPanel::SetState);
}

void InfoPanel::onDisable() {
    SkillButton::EventSkillButton.unsubscribe(this, &InfoPanel::SetState);
}

void InfoPanel::SetMenuState(std::int32_t ii) {
    if (ii == kShopPage) world().setTimeScale(0);
    for (int p = 0; p < kPages; ++p) {
        engine::GameObject* page = gameObject().child(static_cast<std::size_t>(p));
        if (!page) {
            // Told once: the panel is switched often and a short scene is one mistake.
            if (!warned_)
                engine::Log::warning("menu panel \"", gameObject().name(), "\" has ",
                                     gameObject().childCount(), " pages of ", kPages);
            warned_ = true;
            continue;
        }
        page->setActive(p == ii);
    }
    // The menu's entries stand for the pages in order: the one shown is marked, however it was
    // turned to.
    if (engine::GameObject* window = gameObject().parent())
        if (Menu* menu = window->getComponentInChildren<Menu>(true)) menu->ShowChosen(ii);
}

void InfoPanel::SetState() {
    SetMenuState(kShopPage);
}

int InfoPanel::shownPage() const {
    for (int p = 0; p < kPages; ++p)
        if (const engine::GameObject* page = gameObject().child(static_cast<std::size_t>(p)))
            if (page->activeSelf()) return p;
    return -1;
}
