#include "app/AutoplayMenu.h"

#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "items/ItemDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace app {

namespace {
// Frames at the headless frame time.
constexpr std::int64_t kPressGapFrames = 12; // a player finds the next control before pressing
constexpr std::int64_t kRestFrames = 3600;
constexpr int kFruitlessPresses = 8;
constexpr float kWheelNotches = 3; // a flick of the wheel over a long list
// Gold is worth most in the largest pack of the gem shop (30 gold a crystal against 100 or
// more in the others), and the shop is all gold buys: the bot saves for it.
constexpr std::int32_t kCrystalPackPrice = 3000;
// Hero levels at which the five artifact cells open.
constexpr std::array<std::int32_t, 5> kCellLevels = {2, 4, 6, 10, 15};

constexpr const char* kMenuButton = "Pause/MenuButton";
constexpr const char* kClose = "MenuUi/Window/Close";
constexpr const char* kPages = "MenuUi/Window/InfoPanel/Page";
constexpr const char* kEntries = "MenuUi/Window/Menu/Entry";

enum Row : int {
    fire,
    ice,
    electricity,
    death,
    attack,
    helth,
    armor,
    accurcy,
    miner,
    jesus,
    medal,
    lucky
};

struct Aim {
    int row;
    std::int32_t value;
};

// What a melee hero needs first: he must live through a room and kill in it. Every blow he takes
// costs 20 health on top of what armour lets through, so health carries him; the first enemies'
// armour eats most of a bare sword, so attack comes with it; armour pays once health has grown.
// The healing skill (electricity 2) early; the other skills when they cost little; luck and
// accuracy after.
const std::vector<std::vector<Aim>> kPlan = {
    {{helth, 150}, {attack, 6}, {armor, 3}},
    {{electricity, 2}},
    {{helth, 250}, {attack, 12}, {armor, 7}},
    {{death, 2}, {fire, 2}, {ice, 2}},
    {{helth, 400}, {attack, 20}, {armor, 10}, {electricity, 4}},
    {{accurcy, 65}, {lucky, 8}},
    {{helth, 700}, {attack, 40}, {armor, 25}, {accurcy, 80}, {lucky, 16}, {electricity, 10}},
    {{helth, 999}, {attack, 99}, {armor, 99}, {lucky, 25}, {jesus, 55}, {electricity, 30}},
    {{fire, 99}, {ice, 99}, {death, 99}, {electricity, 99}, {miner, 99}, {medal, 999}},
};

// Worth of one upgrade step of each characteristic to a melee hero, for ranking artifacts.
constexpr std::array<float, 12> kStepWorth = {1.0f, 1.0f, 1.5f, 1.0f, 3.0f, 3.0f,
                                              2.0f, 1.5f, 0.5f, 1.0f, 0.2f, 1.5f};

PlayerClass* heroRecord() {
    return HeroInformation::player.get();
}

const Item* artifact(std::int32_t id) {
    const ItemDataBase* db = ItemDataManager::itemDataBase.get();
    if (!db || id < 0 || static_cast<std::size_t>(id) >= db->artifactes.size()) return nullptr;
    return db->artifactes[static_cast<std::size_t>(id)].get();
}

const Item* sword(std::int32_t id) {
    const ItemDataBase* db = ItemDataManager::itemDataBase.get();
    if (!db || id < 0 || static_cast<std::size_t>(id) >= db->swords.size()) return nullptr;
    return db->swords[static_cast<std::size_t>(id)].get();
}

// How much an artifact adds to this hero, in upgrade steps weighed by their worth; what a
// characteristic's cap would cut off counts for nothing.
float artifactWorth(const PlayerClass& hero, std::int32_t id) {
    const Item* item = artifact(id);
    if (!item) return 0;
    const auto row = static_cast<std::size_t>(item->bonus);
    if (row >= hero.characterList.size() || row >= kStepWorth.size()) return 0;
    const Characteristic& c = *hero.characterList[row];
    const std::int32_t room = std::max(0, c.maxValue - c.bonus);
    const std::int32_t gain = std::min(item->bonusValue, room);
    return gain <= 0 ? 0 : kStepWorth[row] * float(gain) / float(std::max(1, c.k));
}

bool wearable(const PlayerClass& hero, std::int32_t id) {
    const Item* item = artifact(id);
    return item && hero.playerLevel >= item->requierLevel;
}

// Position in the inventory of the wearable artifact worth most; -1 when none is worth anything.
int bestCarried(const PlayerClass& hero) {
    int best = -1;
    float bestWorth = 0;
    for (std::size_t i = 0; i < hero.inventoryArtifacte.size(); ++i) {
        const std::int32_t id = hero.inventoryArtifacte[i];
        const float worth = artifactWorth(hero, id);
        if (wearable(hero, id) && worth > bestWorth) best = int(i), bestWorth = worth;
    }
    return best;
}

// The cell whose artifact is worth least.
int worstWorn(const PlayerClass& hero) {
    int worst = -1;
    float worstWorth = 0;
    for (std::size_t s = 0; s < hero.currentArtifactes.size() && s < kCellLevels.size(); ++s) {
        const float worth = artifactWorth(hero, hero.currentArtifactes[s]);
        if (worst < 0 || worth < worstWorth) worst = int(s), worstWorth = worth;
    }
    return worst;
}

// Swap when a carried artifact beats a worn one by more than a step's worth of noise.
bool swapPays(const PlayerClass& hero) {
    const int carried = bestCarried(hero);
    const int worn = worstWorn(hero);
    if (hero.cellArtifactes > 0 || carried < 0 || worn < 0) return false;
    return artifactWorth(hero, hero.inventoryArtifacte[std::size_t(carried)]) >
           artifactWorth(hero, hero.currentArtifactes[std::size_t(worn)]) + 0.5f;
}

// An artifact to sell: with every open cell filled, the inventory keeps the best ones for the
// cells still locked and the rest turns into gold (and so into crystals).
int surplusCarried(const PlayerClass& hero) {
    if (hero.cellArtifactes > 0 || swapPays(hero)) return -1;
    std::size_t locked = 0;
    for (std::int32_t level : kCellLevels)
        if (hero.playerLevel < level) ++locked;
    if (hero.inventoryArtifacte.size() <= locked) return -1;
    // Sell the least worth; ties go to the later row, so the older stock stays.
    int worst = -1;
    float worstWorth = 0;
    for (std::size_t i = 0; i < hero.inventoryArtifacte.size(); ++i) {
        const float worth = artifactWorth(hero, hero.inventoryArtifacte[i]);
        if (worst < 0 || worth <= worstWorth) worst = int(i), worstWorth = worth;
    }
    return worst;
}

// Crystals it takes to raise every characteristic to its cap.
std::int64_t stepsToCaps(const PlayerClass& hero) {
    std::int64_t steps = 0;
    for (const CharacteristicRef& c : hero.characterList)
        if (c && c->value < c->maxValue)
            steps += (std::int64_t{c->maxValue} - c->value + c->k - 1) / std::max(1, c->k);
    return steps;
}

// The owned sword the hero may hold that hits hardest, when it beats the one in hand.
int betterSword(const PlayerClass& hero) {
    const Item* held = sword(hero.currentSwordIndex);
    int best = -1;
    std::int32_t bestDamage = held ? held->damageMin + held->damageMax : 0;
    for (std::int32_t id : hero.inventorySword) {
        const Item* item = sword(id);
        if (!item || hero.playerLevel < item->requierLevel) continue;
        if (item->damageMin + item->damageMax > bestDamage)
            best = id, bestDamage = item->damageMin + item->damageMax;
    }
    return best;
}

engine::GameObject* childNamed(engine::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (engine::GameObject* c = parent->child(i); c && c->name() == name) return c;
    return nullptr;
}
} // namespace

bool buttonOnTop(engine::World& world, engine::Button& button) {
    auto* ui = world.system<engine::UiSystem>();
    auto* rect = button.gameObject().getComponent<engine::RectTransform>();
    if (!ui || !rect) return false;
    std::vector<engine::GameObject*> hits =
        ui->hitTest(world, rect->screenRect(ui->screenSize()).center());
    for (engine::GameObject* o = hits.empty() ? nullptr : hits.front(); o; o = o->parent())
        if (o == &button.gameObject()) return true;
    return false;
}

void tapButton(engine::World& world, engine::Button& button) {
    auto* ui = world.system<engine::UiSystem>();
    auto* rect = button.gameObject().getComponent<engine::RectTransform>();
    if (!ui || !rect) return;
    const engine::Vec2 at = rect->screenRect(ui->screenSize()).center();
    ui->pointerDown(world, 0, at);
    ui->pointerUp(world, 0, at);
}

AutoplayMenu::AutoplayMenu(engine::World& world) : world_(world) {}

bool AutoplayMenu::open() const {
    return world_.find(kClose) != nullptr;
}

int AutoplayMenu::upgradeChoice() {
    const PlayerClass* hero = heroRecord();
    if (!hero) return -1;
    for (const std::vector<Aim>& tier : kPlan) {
        int best = -1;
        std::int32_t bestSteps = 0;
        for (const Aim& aim : tier) {
            if (aim.row < 0 || std::size_t(aim.row) >= hero->characterList.size()) continue;
            const Characteristic& c = *hero->characterList[std::size_t(aim.row)];
            // A capped row has no upgrade control.
            if (c.value >= c.maxValue || c.value >= aim.value) continue;
            const std::int32_t steps = (aim.value - c.value + c.k - 1) / std::max(1, c.k);
            if (steps > bestSteps) best = aim.row, bestSteps = steps;
        }
        if (best >= 0) return best;
    }
    return -1;
}

bool AutoplayMenu::wanted(Errand errand) {
    const PlayerClass* hero = heroRecord();
    if (!hero) return false;
    switch (errand) {
    case Errand::sword:
        return betterSword(*hero) >= 0;
    case Errand::equipArtifact:
        return hero->cellArtifactes > 0 && bestCarried(*hero) >= 0;
    case Errand::freeCell:
        return swapPays(*hero);
    case Errand::sellArtifact:
        return surplusCarried(*hero) >= 0;
    case Errand::buyCrystals:
        // Crystals with no row left to take them are gold thrown away.
        return hero->gold >= kCrystalPackPrice && hero->experiencePoint < stepsToCaps(*hero);
    case Errand::upgrade:
        return hero->experiencePoint > 0 && upgradeChoice() >= 0;
    case Errand::none:
    case Errand::count:
        break;
    }
    return false;
}

AutoplayMenu::Errand AutoplayMenu::nextErrand() const {
    // The cheap ones first; the crystals the shop gives are spent in the same visit.
    for (Errand errand : {Errand::sword, Errand::equipArtifact, Errand::freeCell,
                          Errand::sellArtifact, Errand::buyCrystals, Errand::upgrade})
        if (frame_ >= restUntil_[std::size_t(errand)] && wanted(errand)) return errand;
    return Errand::none;
}

const char* AutoplayMenu::errandName(Errand errand, int& entry) {
    switch (errand) {
    case Errand::upgrade:
        entry = 1;
        return "upgrade";
    case Errand::sword:
        entry = 2;
        return "take a better sword";
    case Errand::freeCell:
        entry = 3;
        return "free an artifact cell";
    case Errand::equipArtifact:
        entry = 3;
        return "wear an artifact";
    case Errand::sellArtifact:
        entry = 3;
        return "sell an artifact";
    case Errand::buyCrystals:
        entry = 4;
        return "buy crystals";
    case Errand::none:
    case Errand::count:
        break;
    }
    entry = 0;
    return "close the menu";
}

AutoplayMenu::Snapshot AutoplayMenu::snapshot() {
    const PlayerClass* hero = heroRecord();
    if (!hero) return {};
    return {hero->experiencePoint, hero->gold, hero->currentSwordIndex,
            hero->currentArtifactes.size(), hero->inventoryArtifacte.size()};
}

engine::GameObject* AutoplayMenu::controlFor(Errand errand) const {
    const PlayerClass* hero = heroRecord();
    if (!hero) return nullptr;
    const std::string page = kPages;
    engine::GameObject* rows = world_.find(page + "3/Artifacts/Inventory/Rows");
    switch (errand) {
    case Errand::upgrade: {
        const int row = upgradeChoice();
        return row < 0 ? nullptr : world_.find(page + "1/List/Row" + std::to_string(row) + "/Up");
    }
    case Errand::sword:
        return world_.find(page + "2/List/Swords/Sword" + std::to_string(betterSword(*hero)) +
                           "/Equip");
    case Errand::freeCell:
        return world_.find(page + "3/Artifacts/Cells/Cell" + std::to_string(worstWorn(*hero)) +
                           "/Worn");
    case Errand::equipArtifact: {
        const int row = bestCarried(*hero);
        return rows && row >= 0 ? childNamed(rows->child(std::size_t(row)), "Equip") : nullptr;
    }
    case Errand::sellArtifact: {
        const int row = surplusCarried(*hero);
        return rows && row >= 0 ? childNamed(rows->child(std::size_t(row)), "Sell") : nullptr;
    }
    case Errand::buyCrystals:
        return world_.find(page + "4/Buy100");
    case Errand::none:
    case Errand::count:
        break;
    }
    return nullptr;
}

bool AutoplayMenu::press(engine::GameObject* object) {
    engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
    if (frame_ < nextPressFrame_) return true;
    auto* ui = world_.system<engine::UiSystem>();
    if (!ui) return false;
    if (!buttonOnTop(world_, *button)) {
        // A row scrolled out of its list: turn the wheel over the list towards it.
        auto* list = object->getComponentInParent<engine::ScrollView>();
        auto* listRect = list ? list->gameObject().getComponent<engine::RectTransform>() : nullptr;
        auto* rect = object->getComponent<engine::RectTransform>();
        if (!listRect || !rect) return false;
        const engine::Vec2 centre = listRect->screenRect(ui->screenSize()).center();
        const float below = rect->screenRect(ui->screenSize()).center().y < centre.y ? -1 : 1;
        const float before = list->position();
        ui->scroll(world_, centre, below * kWheelNotches);
        // A list that moves is on its way; one that stands still hides nothing more.
        if (list->position() == before) ++fruitlessPresses_;
    } else {
        tapButton(world_, *button);
        ++fruitlessPresses_;
    }
    nextPressFrame_ = frame_ + kPressGapFrames;
    return true;
}

void AutoplayMenu::rest(Errand errand) {
    int entry = 0;
    engine::Log::debug("autoplay: the menu does not answer \"", errandName(errand, entry),
                       "\" at frame ", frame_, "; it waits a while");
    restUntil_[std::size_t(errand)] = frame_ + kRestFrames;
}

bool AutoplayMenu::step(std::int64_t frame, std::string& goal) {
    frame_ = frame;
    if (const Snapshot now = snapshot(); now != last_) {
        last_ = now;
        fruitlessPresses_ = 0;
    }
    if (fruitlessPresses_ >= kFruitlessPresses) {
        rest(current_);
        fruitlessPresses_ = 0;
    }
    const Errand errand = current_ = nextErrand();
    int entry = 0;
    goal = errandName(errand, entry);
    if (errand == Errand::none) {
        if (!open()) return false;
        const int before = fruitlessPresses_;
        const bool pressed = press(world_.find(kClose));
        fruitlessPresses_ = before; // leaving is not a try at the plan
        return pressed;
    }
    if (!open()) return press(world_.find(kMenuButton));
    const std::string page = kPages + std::to_string(entry);
    if (!world_.find(page))
        return press(world_.find(kEntries + std::to_string(entry))) || press(world_.find(kClose));
    if (press(controlFor(errand))) return true;
    // The page does not offer what the record promised.
    rest(errand);
    goal = errandName(Errand::none, entry);
    return press(world_.find(kClose));
}

} // namespace app
