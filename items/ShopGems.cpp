/*
 * Takes its labels, picture, page and sounds by position once, at creation, then serves two
 * messages. Buy leaves the payment to ShopMain::Exchange and, only when that succeeds, plays the
 * purchase sound and has the page recolour its rows. SetInfo tints this row's own picture from the
 * hero's current gold.
 */
#include "items/ShopGems.h"

#include "hero/HeroInformation.h"
#include "items/ShopMain.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"

#include <string>

namespace {
const engine::Color kCanPay = engine::Color::white();
const engine::Color kCannotPay{1, 0, 0, 1};

template <class T>
T* componentAt(engine::GameObject& row, std::size_t first, std::size_t second) {
    engine::GameObject* a = row.child(first);
    engine::GameObject* b = a ? a->child(second) : nullptr;
    return b ? b->getComponent<T>() : nullptr;
}
} // namespace

ShopGems::ShopGems() {
    onMessage("Buy", &ShopGems::Buy);
    onMessage("SetInfo", &ShopGems::SetInfo);
}

void ShopGems::onCreate() {
    engine::GameObject& row = gameObject();
    if (engine::GameObject* picture = row.child(1)) image = picture->getComponent<engine::Image>();
    if (engine::GameObject* page = row.parent()) shopMain = page->getComponent<ShopMain>();
    gemsText = componentAt<engine::Text>(row, 0, 1);
    priceText = componentAt<engine::Text>(row, 1, 0);
    gameManager = world().findIncludingInactive("GameManager");
    if (engine::GameObject* manager = gameManager.get())
        audioManager = manager->getComponent<AudioManager>();
    if (engine::Text* t = gemsText.get()) t->text = std::to_string(gems);
    if (engine::Text* t = priceText.get()) t->text = std::to_string(price);
}

void ShopGems::Buy() {
    // Exchange is static and reaches no page, so after a successful payment the row asks its page
    // for the recolouring itself.
    if (!ShopMain::Exchange(price, gems)) return;
    if (AudioManager* sounds = audioManager.get()) sounds->MenuAudio(ShopMain::kBuySound);
    if (ShopMain* page = shopMain.get()) page->Info();
}

void ShopGems::SetInfo() {
    const PlayerClass* hero = HeroInformation::player.get();
    engine::Image* picture = image.get();
    if (!hero || !picture) return;
    // Equality counts as payable, as in Exchange: 1000 gold against a price of 1000 gives white,
    // 999 gives red.
    picture->color = hero->gold >= price ? kCanPay : kCannotPay;
}
