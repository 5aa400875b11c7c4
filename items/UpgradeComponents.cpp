#include "items/UpgradeComponents.h"

#include "items/ShopGems.h"
#include "items/ShopMain.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/InfoPanel.h"

namespace engine {
// One gem shop offer: {"sprite", "price", "amount", "storePrice"}; members left out keep 0 or "".
template <>
struct FieldCodec<ShopMain::Gem> {
    static bool read(const Json& j, ShopMain::Gem& out, BindContext& ctx, std::string& err) {
        if (!j.is_object())
            return err = "expected {\"sprite\", \"price\", \"amount\", \"storePrice\"}", false;
        for (const auto& [key, value] : j.items()) {
            bool ok = false;
            if (key == "sprite")
                ok = FieldCodec<std::string>::read(value, out.sprite, ctx, err);
            else if (key == "price")
                ok = FieldCodec<std::int32_t>::read(value, out.price, ctx, err);
            else if (key == "amount")
                ok = FieldCodec<std::int32_t>::read(value, out.amount, ctx, err);
            else if (key == "storePrice")
                ok = FieldCodec<std::int32_t>::read(value, out.storePrice, ctx, err);
            else
                err = "unknown member \"" + key + "\"";
            if (!ok) return err = key + ": " + err, false;
        }
        return true;
    }
};
} // namespace engine

void registerUpgradeComponents(engine::ComponentRegistry& registry) {
    // The upgrade page's list; its children are the twelve rows, in characteristic order.
    registry.add<UpdateCharacteristicsInfo>("UpdateCharacteristicsInfo")
        .field<&UpdateCharacteristicsInfo::infoPanel>(
            "Path of the menu's page panel (InfoPanel); no crystals turns it to the shop page.")
        .field<&UpdateCharacteristicsInfo::characteristicSprite>(
            "Twelve icons under Sprites/, in characteristic order (the artifact and offer panels "
            "show the same).")
        .field<&UpdateCharacteristicsInfo::russian>("Twelve names shown in Russian.")
        .field<&UpdateCharacteristicsInfo::english>(
            "Twelve names shown in the second menu language.");
    // The gem shop page; its children 1 to 4 are the offer rows.
    registry.add<ShopMain>("ShopMain")
        .field<&ShopMain::gems>(
            "Offers, entry p - 1 for row p: {\"sprite\" (under Sprites/), \"price\" (gold), "
            "\"amount\", \"storePrice\"}.");
    // One offer row of the gem shop.
    registry.add<ShopGems>("ShopGems")
        .field<&ShopGems::gems>("Crystals the row gives.")
        .field<&ShopGems::price>("Gold the row asks.");
}
