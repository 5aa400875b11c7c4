#include "platform/ui/NoticeLine.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

NoticeLine& NoticeLine::create(World& world) {
    GameObject& root = world.createObject("Notices");
    world.keepAcrossLoads(root);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = 900; // over the game's interface, under the diagnostics overlay
    canvas.screenMatchMode = ScreenMatchMode::expand; // whole on a 4:3 monitor and a wide phone
    GameObject& line = world.createObject("NoticeLine", &root);
    auto& rt = line.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, 80}; // above the bottom line of hints and buttons
    rt.sizeDelta = {-48, 60};
    auto& text = line.addComponent<Text>();
    text.fontSize = 22;
    text.alignment = TextAnchor::lowerCenter;
    text.color = {1, 0.85f, 0.4f, 1};
    text.raycastTarget = false;
    return line.addComponent<NoticeLine>();
}

Text* NoticeLine::label() const {
    return gameObject().getComponent<Text>();
}

void NoticeLine::onEnable() {
    Notices::posted.subscribe(this, &NoticeLine::onPosted);
    // A notice raised while nothing could show it (during the game's start) is shown now.
    if (Notices::latest().serial > shownSerial_) onPosted(Notices::latest());
}

void NoticeLine::onDisable() {
    Notices::posted.unsubscribe(this, &NoticeLine::onPosted);
}

void NoticeLine::onPosted(const Notices::Notice& notice) {
    shownSerial_ = notice.serial;
    remaining_ = seconds;
    if (Text* text = label()) text->text = notice.text;
}

void NoticeLine::update() {
    if (remaining_ <= 0) return;
    remaining_ -= world().time().unscaledDeltaTime;
    if (remaining_ <= 0)
        if (Text* text = label()) text->text.clear();
}

} // namespace engine
