/*
 * Exchanges the hero's gold for crystals, held in his experiencePoint, and colours the offer rows
 * by what he can afford. The fixed exchanges here and the ShopGems rows both pay through the
 * static Exchange, which checks, pays and refreshes the HUD; recolouring the page is left to its
 * caller. Info runs when the page is enabled, after a purchase and on eventShop.
 */
#include "items/ShopMain.h"

#include "hero/HeroInformation.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"

#include <algorithm>
#include <limits>

namespace {
const engine::Color kCannotPay{1, 0, 0, 1};
const engine::Color kCanPay{0.62f, 0.62f, 0.62f, 1};
// Where the menu window rests while it holds the shop.
const engine::Vec3 kWindowPlace{-150, 10, 0};

engine::GameObject* grandChild(engine::GameObject* o, std::size_t first, std::size_t second) {
    engine::GameObject* a = o ? o->child(first) : nullptr;
    return a ? a->child(second) : nullptr;
}
} // namespace

ShopMain::ShopMain() {
    onMessage("BuyGems10", &ShopMain::BuyGems10);
    onMessage("BuyGems100", &ShopMain::BuyGems100);
    onMessage("Info", &ShopMain::Info);
}

void ShopMain::onCreate() {
    if (engine::GameObject* parent = gameObject().parent())
        if (engine::GameObject* window = parent->parent())
            window->transform().setLocalPosition(kWindowPlace);
    gameManager = world().findIncludingInactive("GameManager");
    if (engine::GameObject* manager = gameManager.get())
        audioManager = manager->getComponent<AudioManager>();
    // Row p is child p and its offer is gems[p - 1], so row 4 takes gems[3]. With fewer offers
    // than rows, the remaining pictures keep the sprite they had, but their markers are still
    // switched on.
    for (int p = 1; p <= kOfferRows; ++p) {
        engine::GameObject* row = gameObject().child(static_cast<std::size_t>(p));
        if (!row) continue;
        if (static_cast<std::size_t>(p - 1) < gems.size())
            if (engine::GameObject* picture = row->child(1))
                if (auto* image = picture->getComponent<engine::Image>())
                    image->sprite = gems[static_cast<std::size_t>(p - 1)].sprite;
        if (engine::GameObject* marker = grandChild(row, 4, 0)) marker->setActive(true);
    }
}

// The subscription lasts only while the page is enabled, so the gold may have changed unnoticed in
// between; the direct call to Info catches up.
void ShopMain::onEnable() {
    UpdateCharacteristicsInfo::eventShop.subscribe(this, &ShopMain::Info);
    Info();
}

void ShopMain::onDisable() {
    UpdateCharacteristicsInfo::eventShop.unsubscribe(this, &ShopMain::Info);
}

// All checks come before the first change, so a refusal leaves gold and crystals untouched. The
// crystal sum is formed in 64 bits and then clamped: 2147483640 plus 100 ends at 2147483647.
bool ShopMain::Exchange(std::int32_t price, std::int32_t crystals) {
    PlayerClass* hero = HeroInformation::player.get();
    // An offer authored with a negative price or amount would pay gold or take crystals.
    if (!hero || price < 0 || crystals < 0 || hero->gold < price) return false;
    // Gold is at least price and price is at least 0 here, so the result cannot go below zero.
    hero->gold -= price;
    // Crystals stay inside their 32-bit field however many are bought.
    hero->experiencePoint = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{hero->experiencePoint} + crystals, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
    HeroInformation::UpdateInformation();
    return true;
}

void ShopMain::buy(std::int32_t price, std::int32_t crystals) {
    if (!Exchange(price, crystals)) return;
    Info();
    if (AudioManager* sounds = audioManager.get()) sounds->MenuAudio(kBuySound);
}

void ShopMain::BuyGems10() {
    buy(kGems10Price, kGems10);
}

void ShopMain::BuyGems100() {
    buy(kGems100Price, kGems100);
}

void ShopMain::Info() {
    const PlayerClass* hero = HeroInformation::player.get();
    if (!hero) return;
    // Stops at the shorter of rows and offers: two offers colour rows 1 and 2 and leave the other
    // labels as they were.
    for (int p = 1; p <= kOfferRows && static_cast<std::size_t>(p - 1) < gems.size(); ++p) {
        engine::GameObject* label =
            grandChild(gameObject().child(static_cast<std::size_t>(p)), 3, 0);
        auto* text = label ? label->getComponent<engine::Text>() : nullptr;
        if (!text) continue;
        text->color =
            hero->gold < gems[static_cast<std::size_t>(p - 1)].price ? kCannotPay : kCanPay;
    }
}
