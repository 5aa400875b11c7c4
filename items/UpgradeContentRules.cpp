/*
 * Checks the upgrade page, the gem shop and the end panel, and reports what their components would
 * otherwise skip without notice while the game runs. Each of the three rules looks up its objects
 * in the world and adds every problem to the report with the path of the object concerned, or the
 * scene's name when the object itself is absent. A problem seldom ends a rule, so one run can list
 * many.
 */
#include "items/UpgradeContentRules.h"

#include "items/ShopGems.h"
#include "items/ShopMain.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/EndGame.h"

#include <string>

namespace {

constexpr const char* kGameScene = "GameScene";
// Fixed here, not read from the hero. If the number of characteristics changes, the report texts
// that spell out 12 must change with it.
constexpr std::size_t kCharacteristics = 12;

template <class T>
bool has(const engine::GameObject* o) {
    return o && o->getComponent<T>();
}

// A null object passes through as null, so the two-step form below stops quietly at the first
// missing child, and has turns that null into false.
engine::GameObject* at(const engine::GameObject* o, std::size_t first) {
    return o ? o->child(first) : nullptr;
}

engine::GameObject* at(const engine::GameObject* o, std::size_t first, std::size_t second) {
    return at(at(o, first), second);
}

// Gathers the components from the tree of every root, so a second list or shop in the scene is
// checked as well.
template <class T>
std::vector<T*> everywhere(engine::World& world) {
    std::vector<T*> found;
    for (const auto& root : world.roots())
        for (T* c : root->getComponentsInChildren<T>(true))
            found.push_back(c);
    return found;
}

void upgradePage(engine::World& world, engine::ContentReport& report) {
    const auto lists = everywhere<UpdateCharacteristicsInfo>(world);
    if (lists.empty()) report.add(kGameScene, "has no upgrade page (UpdateCharacteristicsInfo)");
    for (UpdateCharacteristicsInfo* list : lists) {
        const engine::GameObject& o = list->gameObject();
        const std::string where = engine::pathOf(o);
        // Both directions matter: a missing row hides a characteristic, and with twelve
        // characteristics and twelve names a thirteenth row is never written.
        if (o.childCount() != kCharacteristics)
            report.add(where, "has " + std::to_string(o.childCount()) +
                                  " rows; the hero has 12 characteristics");
        // Runs over the children that exist, not over 12, so a missing row is reported once, by
        // the count above.
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            const engine::GameObject* row = o.child(i);
            // These are the positions Info and SetLoc address. The upgrade control only has to
            // exist, since Info merely switches it on and off; the other three need their
            // component.
            if (!has<engine::Text>(at(row, 0, 0)) || !has<engine::Text>(at(row, 1, 0)) ||
                !at(row, 2) || !has<engine::Image>(at(row, 3, 1)))
                report.add(engine::pathOf(*row),
                           "a row needs a name label (0/0), a value label (1/0), an upgrade "
                           "control (2) and an icon (3/1)");
        }
        // Eleven English names, for example, would leave the last row's label unwritten in that
        // language, so each list must have exactly twelve entries.
        for (auto [field, size] :
             {std::pair{"russian", list->russian.size()},
              std::pair{"english", list->english.size()},
              std::pair{"characteristicSprite", list->characteristicSprite.size()}})
            if (size != kCharacteristics)
                report.add(where, std::string("UpdateCharacteristicsInfo: ") + field + " has " +
                                      std::to_string(size) + " entries of 12");
        // Without the panel, an upgrade tried with no crystals raises eventShop but turns no page.
        if (!list->infoPanel) report.add(where, "UpdateCharacteristicsInfo: infoPanel is not set");
    }
}

void gemShop(engine::World& world, engine::ContentReport& report) {
    const auto shops = everywhere<ShopMain>(world);
    if (shops.empty()) report.add(kGameScene, "has no gem shop page (ShopMain)");
    for (ShopMain* shop : shops) {
        const engine::GameObject& page = shop->gameObject();
        // Only a shortage is reported: ShopMain stops at kOfferRows, so further offers are not
        // read.
        if (shop->gems.size() < static_cast<std::size_t>(ShopMain::kOfferRows))
            report.add(engine::pathOf(page), "ShopMain: gems has " +
                                                 std::to_string(shop->gems.size()) +
                                                 " offers for 4 rows");
        for (int p = 1; p <= ShopMain::kOfferRows; ++p) {
            const engine::GameObject* row = at(&page, static_cast<std::size_t>(p));
            if (!row) {
                report.add(engine::pathOf(page), "has no offer row " + std::to_string(p));
                continue;
            }
            const std::string where = engine::pathOf(*row);
            // ShopGems uses the crystal label, the picture and the price label; ShopMain uses the
            // picture, the gold label and the marker. One check covers the needs of both.
            if (!has<engine::Text>(at(row, 0, 1)) || !has<engine::Image>(at(row, 1)) ||
                !has<engine::Text>(at(row, 1, 0)) || !has<engine::Text>(at(row, 3, 0)) ||
                !at(row, 4, 0))
                report.add(where, "an offer row needs a crystal label (0/1), a picture (1) with "
                                  "its price label (1/0), a gold label (3/0) and a marker (4/0)");
            const ShopGems* offer = row->getComponent<ShopGems>();
            if (!offer) {
                report.add(where, "has no ShopGems");
                continue;
            }
            const std::size_t entry = static_cast<std::size_t>(p - 1);
            // The row charges its own price while ShopMain::Info colours by the page's copy, so
            // the two must agree. With 500 in the row and 700 in the page, a hero with 600 gold
            // would see red on an offer he can buy. A row without an entry is left to the count
            // check above.
            if (entry < shop->gems.size() && shop->gems[entry].price != offer->price)
                report.add(where, "sells at " + std::to_string(offer->price) +
                                      " gold, but the page colours it by " +
                                      std::to_string(shop->gems[entry].price));
        }
    }
}

void endPanel(engine::World& world, engine::ContentReport& report) {
    engine::GameObject* panel = engine::findRoot(world, "EndGame");
    EndGame* end = panel ? panel->getComponent<EndGame>() : nullptr;
    // Also taken when no root is named "EndGame". The rule ends here because the checks below read
    // the component.
    if (!end) return report.add(kGameScene, "\"EndGame\" has no EndGame component");
    const std::string where = engine::pathOf(*panel);
    if (!end->medalPlayer || !end->resurectionPercent || !end->text)
        report.add(where, "EndGame: medalPlayer, resurectionPercent and text must all be set");
    // An unset resurection100 gives null through at, so it is reported by this same message.
    if (!at(end->resurection100.get(), 0, 1))
        report.add(where, "EndGame: resurection100 needs a second child in its first child");
}

} // namespace

void addUpgradeContentRules(std::vector<engine::SceneRule>& rules) {
    rules.push_back({kGameScene, "upgrade page", upgradePage});
    rules.push_back({kGameScene, "gem shop", gemShop});
    rules.push_back({kGameScene, "end panel", endPanel});
}
