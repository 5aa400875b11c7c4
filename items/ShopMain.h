#pragma once
// The gem shop page of the menu, where gold buys crystals. Its direct children 1 to 4 are the
// offer rows (each with its own ShopGems); inside a row, child 1 is the offer's picture, child
// 3 -> child 0 a label coloured by whether the hero can pay, and child 4 -> child 0 a marker.
// Two fixed exchanges (BuyGems10, BuyGems100) are called by controls of the page.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

class AudioManager;

class ShopMain : public engine::Component {
public:
    // One offer: the game reads `sprite` and `price`; `amount` and `storePrice` are kept with it.
    struct Gem {
        std::string sprite;
        std::int32_t price = 0;
        std::int32_t amount = 0;
        std::int32_t storePrice = 0;
    };

    static constexpr std::int32_t kGems10 = 10;
    static constexpr std::int32_t kGems10Price = 1000;
    static constexpr std::int32_t kGems100 = 100;
    static constexpr std::int32_t kGems100Price = 3000;
    static constexpr int kOfferRows = 4;
    // Of the menu bank: a purchase.
    static constexpr int kBuySound = 1;

    // Authored: entry p - 1 for offer row p.
    std::vector<Gem> gems;
    // Found when created.
    engine::Ref<engine::GameObject> gameManager;
    engine::Ref<AudioManager> audioManager;

    ShopMain();

    // Sets the menu window's resting place, each row's picture and marker, finds the sounds.
    void onCreate() override;
    // Listens to eventShop while shown, and refreshes at once.
    void onEnable() override;
    void onDisable() override;

    // 10 crystals for 1000 gold; nothing below 1000.
    void BuyGems10();
    // 100 crystals for 3000 gold; nothing below 3000.
    void BuyGems100();
    // Colours each row's label red when the hero cannot pay its price, grey when he can.
    void Info();

    // The hero pays `price` gold for `crystals`, if he has the gold; the HUD and the rows follow.
    // True when he paid.
    static bool Exchange(std::int32_t price, std::int32_t crystals);

private:
    void buy(std::int32_t price, std::int32_t crystals);
};
