/*
 * Puts up an image with a number and takes it down again, by a direct call or by the
 * HiddenIndicator message. The image and text are looked up once in onCreate and kept, so a later
 * show only sets them and switches the object on.
 */
#include "hero/Indicator.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

Indicator::Indicator() {
    // A control hides it.
    onMessage("HiddenIndicator", &Indicator::HiddenIndicator);
}

void Indicator::onCreate() {
    engine::GameObject* shown = indicator.get();
    if (!shown) return;
    if (engine::GameObject* c = shown->child(0)) image_ = c->getComponent<engine::Image>();
    if (engine::GameObject* c = shown->child(1)) text_ = c->getComponent<engine::Text>();
    if (!image_ || !text_)
        engine::Log::warning("hero: the indicator \"", shown->name(),
                             "\" needs an image at child 0 and a text at child 1");
    // Last, after the children have been found, so the indicator starts out hidden.
    shown->setActive(false);
}

void Indicator::ShowIndicator(std::int32_t i, std::int32_t ii) {
    engine::GameObject* shown = indicator.get();
    if (!shown) return;
    shown->setActive(true);
    if (engine::Image* image = image_.get()) {
        // An index outside the list leaves the picture as it was and logs a warning; the number
        // below is written either way.
        if (i >= 0 && static_cast<std::size_t>(i) < sprites.size())
            image->sprite = sprites[static_cast<std::size_t>(i)];
        else
            engine::Log::warning("hero: the indicator has no sprite ", i, " of ", sprites.size());
    }
    if (engine::Text* text = text_.get()) text->text = std::to_string(ii);
}

void Indicator::HiddenIndicator() {
    if (engine::GameObject* shown = indicator.get()) shown->setActive(false);
}
