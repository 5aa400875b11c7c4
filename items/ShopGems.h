#pragma once
// One offer row of the gem shop: `gems` crystals for `price` gold. Its labels show both from the
// start; the row's control buys (Buy) and tints the offer's picture by whether the hero can pay
// (SetInfo).

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
} // namespace engine

class AudioManager;
class ShopMain;

class ShopGems : public engine::Component {
public:
    // Authored: crystals given and gold asked.
    std::int32_t gems = 0;
    std::int32_t price = 0;

    // Taken when created: the row's picture (child 1), the page (parent), the crystal label
    // (child 0 -> child 1), the price label (child 1 -> child 0) and the sounds.
    engine::Ref<engine::Image> image;
    engine::Ref<ShopMain> shopMain;
    engine::Ref<engine::Text> gemsText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::GameObject> gameManager;
    engine::Ref<AudioManager> audioManager;

    ShopGems();

    void onCreate() override;

    // The hero pays `price` gold for `gems` crystals; nothing when he has less gold.
    void Buy();
    // The picture white when the hero can pay, red when he cannot.
    void SetInfo();
};
