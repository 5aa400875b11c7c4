/*
 * Shows a reward offer on a panel and pays it out. AdInfo records the kind and amount and fills
 * the panel; the ShowAd message then closes it, pays through EarnedResult and resumes the room
 * fight, while CloseAd resumes without paying. ShoeAdBonus skips the panel and pays a random
 * artifact directly. Filling and paying share idEarned, amountEarned and itemIndex, so these must
 * stay unchanged between the two steps for the player to get what was shown.
 */
#include "services/AdsManager.h"

#include "dialogue/LocalizationManager.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "items/ItemDataManager.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"

#include <algorithm>
#include <limits>
#include <string>

engine::Ref<AdsManager> AdsManager::instance;

namespace {
const engine::StaticReset adsStatics{"AdsManager", engine::StaticScope::program,
                                     &AdsManager::ResetStatics};

constexpr std::string_view kTreasureRussian = "Клад!!!";
constexpr std::string_view kTreasureSecond = "!! ﺰﻨﻛ";

// Gold stays within the record's 32-bit field however large the treasure.
std::int32_t addSaturated(std::int32_t a, std::int32_t b) {
    // Widened to 64 bits before adding, since signed 32-bit overflow is undefined. 2147483000 +
    // 1000 is clamped to 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

const ItemDataBase* dataBase() {
    return ItemDataManager::itemDataBase.get();
}

// The record at `position` of `list`, or null when the position is outside it: a hero who has
// been given every sword, or an artifact list the content left empty, gets no offer of it.
Item* at(const std::vector<ItemRef>& list, std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(position)].get();
}

// The hero's indicatorSwordList is the position of the next sword to give. With three swords it
// runs 0, 1, 2; at 3 there is none left and the result is null.
Item* nextSword() {
    const ItemDataBase* db = dataBase();
    if (!db || !HeroInformation::player) return nullptr;
    return at(db->swords, HeroInformation::player->indicatorSwordList);
}

// A null object gives an empty Ref, so lookups through a missing panel child need no checks of
// their own.
template <class T>
engine::Ref<T> componentOf(engine::GameObject* object) {
    return object ? engine::Ref<T>(object->getComponent<T>()) : engine::Ref<T>();
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

} // namespace

AdsManager::AdsManager() {
    onMessage("ShowAd", &AdsManager::ShowAd);
    onMessage("ShoeAdBonus", &AdsManager::ShoeAdBonus);
    onMessage("EarnedResult", &AdsManager::EarnedResult);
    onMessage("CloseAd", &AdsManager::CloseAd);
}

// Panel parts are looked up once here and kept in parts_; the fill methods rely on them and skip
// whichever are empty.
void AdsManager::onCreate() {
    instance = this;
    if (engine::GameObject* manager = world().findIncludingInactive("GameManager"))
        gameController = manager->getComponent<GameController>();
    if (engine::GameObject* panel = adsInfo.get()) {
        if (engine::GameObject* holder = panel->parent())
            holder->transform().setLocalPosition({0, 0, 0});
        takePanelParts();
        panel->setActive(false);
    } else {
        engine::Log::warning("AdsManager on \"", gameObject().name(),
                             "\": no offer panel (adsInfo) is set");
    }
    if (UpdateCharacteristicsInfo* upgrades = abilityObject.get())
        bonusAbility = upgrades->characteristicSprite;
}

// Needs adsInfo to be set, as it is dereferenced unchecked. Parts are found by child position, not
// by name, so reordering the panel's children in the scene breaks the lookup.
void AdsManager::takePanelParts() {
    engine::GameObject& panel = *adsInfo;
    auto child = [&](std::size_t i) { return panel.child(i); };
    auto first = [](engine::GameObject* o, std::size_t i = 0) { return o ? o->child(i) : nullptr; };
    parts_.picture = componentOf<engine::Image>(first(child(kPicture)));
    parts_.acceptMark = first(child(kAccept));
    parts_.amountGroup = child(kAmount);
    parts_.amount = componentOf<engine::Text>(first(child(kAmount)));
    parts_.title = componentOf<engine::Text>(child(kTitle));
    parts_.characteristicGroup = child(kCharacteristic);
    parts_.characteristicPicture = componentOf<engine::Image>(first(child(kCharacteristic)));
    parts_.characteristicValue = componentOf<engine::Text>(first(child(kCharacteristic), 1));
    // A missing part is only reported; the offer still works without it. The accept mark and the
    // two groups are not covered by this check.
    if (!parts_.picture || !parts_.amount || !parts_.title || !parts_.characteristicPicture ||
        !parts_.characteristicValue)
        engine::Log::warning("offer panel \"", panel.name(), "\" lacks some of its parts (",
                             panel.childCount(), " children)");
}

// Opens an offer without paying anything. The pause flag is read for the mark before Pause() is
// called, so an offer that itself pauses the game is not marked as a menu one.
void AdsManager::AdInfo(Earned earned, std::int32_t amount) {
    // The mark tells an offer made in the menu; it does not stay on for the offers after it.
    setActive(parts_.acceptMark, GameController::pause);
    if (!GameController::pause)
        if (GameController* controller = gameController.get()) controller->Pause();
    // Kept for EarnedResult, which takes no arguments and reads the offer from these fields.
    idEarned = earned;
    amountEarned = amount;
    switch (earned) {
    case Earned::sword:
        fillSword();
        break;
    case Earned::artifacte:
        fillArtifacte();
        break;
    case Earned::resurrection:
        fillResurrection();
        break;
    case Earned::gold:
        fillGold(amount);
        break;
    }
    setActive(adsInfo, true);
}

// Does not store which sword was shown: paySword looks it up again through the same counter, which
// must not move in between.
void AdsManager::fillSword() {
    const Item* sword = nextSword();
    if (!sword) return;
    if (engine::Image* picture = parts_.picture.get()) picture->sprite = sword->icon;
    if (engine::Text* title = parts_.title.get())
        title->text = sword->Name(LocalizationManager::localizationIndex);
}

void AdsManager::fillArtifacte() {
    setActive(parts_.amountGroup, false);
    // Drawn once here and kept, so payArtifacte hands over the same artifact the panel shows.
    itemIndex = drawArtifacte();
    const ItemDataBase* db = dataBase();
    const Item* artifacte = db ? at(db->artifactes, itemIndex) : nullptr;
    if (!artifacte) return;
    if (engine::Image* picture = parts_.picture.get()) picture->sprite = artifacte->icon;
    if (engine::Text* title = parts_.title.get())
        title->text = artifacte->Name(LocalizationManager::localizationIndex);
    setActive(parts_.characteristicGroup, true);
    // The bonus number indexes both the sprite list and the hero's characteristics. Each use
    // checks its own range, because the two lists come from different places and may differ in
    // length.
    const auto bonus = static_cast<std::size_t>(artifacte->bonus);
    if (engine::Image* picture = parts_.characteristicPicture.get())
        picture->sprite = bonus < bonusAbility.size() ? bonusAbility[bonus] : std::string();
    // Whether the bonus reads as a percentage is decided by the hero's matching characteristic;
    // with no hero or no such entry it is shown as a plain value.
    bool percent = false;
    if (PlayerClass* hero = HeroInformation::player.get())
        if (bonus < hero->characterList.size() && hero->characterList[bonus])
            percent = hero->characterList[bonus]->percent;
    if (engine::Text* value = parts_.characteristicValue.get())
        value->text = artifacte->BonusText(percent);
}

void AdsManager::fillResurrection() {
    // Clears the name a previous offer may have left in the shared title.
    if (engine::Text* title = parts_.title.get()) title->text.clear();
}

void AdsManager::fillGold(std::int32_t amount) {
    if (engine::Text* title = parts_.title.get())
        title->text =
            LocalizationManager::localizationIndex != 0 ? kTreasureSecond : kTreasureRussian;
    // The panel is shared between offers, so the characteristic group an artifact offer switched
    // on is turned off here, and the amount group it hid is turned back on.
    setActive(parts_.characteristicGroup, false);
    if (engine::Image* picture = parts_.picture.get()) picture->sprite = treasure;
    setActive(parts_.amountGroup, true);
    if (engine::Text* label = parts_.amount.get()) label->text = std::to_string(amount);
}

// Pays before the fight resumes, so a resurrection message is sent while the fight is still held.
void AdsManager::ShowAd() {
    setActive(adsInfo, false);
    EarnedResult();
    GameController::ResumeRoomFight();
}

void AdsManager::CloseAd() {
    setActive(adsInfo, false);
    GameController::ResumeRoomFight();
}

// Replaces whatever offer was recorded, and draws its own position because no panel was filled
// first. It does not resume a fight.
void AdsManager::ShoeAdBonus() {
    idEarned = Earned::artifacte;
    itemIndex = drawArtifacte();
    EarnedResult();
}

void AdsManager::EarnedResult() {
    PlayerClass* hero = HeroInformation::player.get();
    // The pay methods dereference the player without checking and depend on this guard; call them
    // only from here.
    if (!hero) return;
    // Sound is switched back on only if the player has not chosen mute in the settings.
    if (!hero->settings.mute)
        if (engine::AudioSource* listener = GameController::audioListener.get())
            listener->mute = false;
    switch (idEarned) {
    case Earned::gold:
        payGold();
        break;
    case Earned::artifacte:
        payArtifacte();
        break;
    case Earned::resurrection:
        payResurrection();
        break;
    case Earned::sword:
        paySword();
        break;
    }
}

void AdsManager::payGold() {
    PlayerClass& hero = *HeroInformation::player;
    hero.gold = addSaturated(hero.gold, amountEarned);
    // Must follow the change of gold, so that the refresh works from the new total.
    HeroInformation::UpdateInformation();
    setActive(menuUI, true);
    if (AudioManager* banks = sounds()) banks->ItemAudio(kGoldSound);
    showMenuPage(kShopPage);
}

void AdsManager::payArtifacte() {
    const ItemDataBase* db = dataBase();
    // An empty or absent database makes drawArtifacte return 0, which is no valid position then;
    // this check catches it before the inventory is touched.
    if (!db || !at(db->artifactes, itemIndex)) {
        engine::Log::warning("artifact offer: no artifact at position ", itemIndex);
        return;
    }
    // The inventory stores the position in the database list, not the item, so reordering that
    // list changes what is owned. Drawing the same artifact twice adds it twice.
    HeroInformation::player->inventoryArtifacte.push_back(itemIndex);
    setActive(menuUI, true);
    if (AudioManager* banks = sounds()) banks->WinAudio(kArtifactSound);
    showMenuPage(kArtifactPage);
    // Sent after the inventory has grown, so the list can include the new artifact.
    if (engine::GameObject* list = artifactesInfo.get()) list->sendMessage("SetArtifactes");
}

void AdsManager::payResurrection() {
    // The controller's resurrection step answers the message with its sure form.
    if (GameController* controller = gameController.get())
        controller->gameObject().sendMessage("Resurection", true);
    GamePlayManager::canResurection = false;
}

// A sword is marked on its database record, while progress is counted on the hero; both must
// change together. nextSword returns null without a player, so the increment below has one.
void AdsManager::paySword() {
    Item* sword = nextSword();
    if (!sword) return;
    sword->avialable = true;
    ++HeroInformation::player->indicatorSwordList;
}

void AdsManager::showMenuPage(std::int32_t page) {
    if (InfoPanel* panel = infoPanel.get()) panel->SetMenuState(page);
}

std::int32_t AdsManager::drawArtifacte() const {
    const ItemDataBase* db = dataBase();
    const auto count = db ? static_cast<std::int32_t>(db->artifactes.size()) : 0;
    if (count == 0) return 0;
    // Both ends are included, hence count - 1: five artifacts give 0 to 4.
    return engine::Random::rangeInclusive(0, count - 1);
}

// Prefers the controller's sound bank and falls back to one on this object. The result may be
// null, so callers test it.
AudioManager* AdsManager::sounds() const {
    if (GameController* controller = gameController.get())
        if (AudioManager* banks = controller->audioManager.get()) return banks;
    return gameObject().getComponent<AudioManager>();
}

void AdsManager::ResetStatics() {
    instance.reset();
}
