// Reward offers: what the panel shows for each kind of offer, and what accepting it pays.
#include "ServicesFixture.h"
#include "dialogue/LocalizationManager.h"
#include "dungeon/GamePlayManager.h"
#include "platform/core/Random.h"

using servicestest::ServicesFixture;
using Earned = AdsManager::Earned;

namespace {

// Replaces the global random source with one fed by the test, and returns the handle so that
// values can be pushed after it is installed. Push a roll before the AdInfo or ShoeAdBonus call
// that draws it.
std::shared_ptr<engine::ScriptedRandom> scripted() {
    auto source = std::make_shared<engine::ScriptedRandom>();
    engine::Random::setSource(source);
    return source;
}

} // namespace

TEST_F(ServicesFixture, CreationHidesThePanelAndFindsTheController) {
    create();
    EXPECT_EQ(AdsManager::instance.get(), ads);
    EXPECT_EQ(ads->gameController.get(), controller);
    EXPECT_FALSE(offerPanel->activeSelf());
    EXPECT_EQ(offers->transform().localPosition().x, 0);
    EXPECT_EQ(offers->transform().localPosition().z, 0);
    // The controller's link back to the manager is checked after a frame has run. The other tests
    // also run one before they make an offer.
    frames(1);
    EXPECT_EQ(controller->ads.get(), ads);
    // The result panel is hidden on the first frame too.
    EXPECT_FALSE(offers->findChild("Result")->activeSelf());
}

TEST_F(ServicesFixture, AGoldOfferOf10000AcceptedPaysItExactlyAndOpensTheShopWithTimeStopped) {
    create();
    frames(1);
    HeroInformation::player->gold = 250;
    ads->AdInfo(Earned::gold, 10000);
    EXPECT_TRUE(offerPanel->activeInHierarchy());
    EXPECT_EQ(text("Title"), "Клад!!!");
    EXPECT_EQ(text("Amount/Label"), "10000");
    EXPECT_EQ(sprite("Reward/Picture"), "Sprites/Items/Treasure");
    EXPECT_TRUE(part(AdsManager::kAmount).activeSelf());
    EXPECT_FALSE(part(AdsManager::kCharacteristic).activeSelf());
    EXPECT_EQ(HeroInformation::player->gold, 250) << "an offer pays only when accepted";

    // ShowAd takes no arguments: it pays what the last AdInfo left on the manager, here 250 +
    // 10000 = 10250.
    ads->ShowAd();
    EXPECT_EQ(HeroInformation::player->gold, 10250);
    EXPECT_FALSE(offerPanel->activeSelf());
    EXPECT_TRUE(menuUi.activeSelf());
    EXPECT_EQ(shownPage(), 4);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_EQ(sounds().back(), "item 2");
    // Time already stands still right after accepting; the extra frames show that no per-frame
    // update starts it again.
    frames(3);
    EXPECT_EQ(world.time().timeScale, 0) << "the shop keeps the game standing still";
}

TEST_F(ServicesFixture, TheTreasureTitleFollowsTheMenuLanguage) {
    create();
    frames(1);
    struct Case {
        std::int32_t language;
        const char* title;
    };
    // Index 7 shows the same title as index 1, so a language number past 1 still gets a title and
    // not an empty label.
    for (const Case& c : {Case{0, "Клад!!!"}, Case{1, "!! ﺰﻨﻛ"}, Case{7, "!! ﺰﻨﻛ"}}) {
        LocalizationManager::localizationIndex = c.language;
        ads->AdInfo(Earned::gold, 5);
        EXPECT_EQ(text("Title"), c.title) << "language " << c.language;
    }
}

TEST_F(ServicesFixture, AnArtifactOfferShowsWhatAcceptingItPays) {
    create();
    frames(1);
    auto rolls = scripted();
    struct Case {
        int drawn;
        const char* name;
        const char* bonus;
        const char* icon;
    };
    // Accuracy is a percentage, armour and luck are plain numbers.
    for (const Case& c : {Case{1, "Amulet", "+5%", "Sprites/Characteristics/7"},
                          Case{0, "Ring", "+5", "Sprites/Characteristics/6"},
                          Case{2, "Feather", "+2", "Sprites/Characteristics/11"}}) {
        LocalizationManager::localizationIndex = 1;
        ads->AdInfo(Earned::gold, 700); // a gold offer before leaves its amount on the panel
        // The roll is used up when the offer is made, not when it is accepted. One value is queued
        // per round, and itemIndex holds it, so the artifact shown is the one ShowAd adds.
        rolls->push(c.drawn);
        ads->AdInfo(Earned::artifacte, 1);
        EXPECT_EQ(ads->itemIndex, c.drawn);
        EXPECT_EQ(text("Title"), c.name);
        EXPECT_EQ(sprite("Reward/Picture"), "Sprites/Items/Art" + std::to_string(c.drawn));
        // The two parts swap: the amount that the gold offer showed must go, and the bonus takes
        // its place.
        EXPECT_FALSE(part(AdsManager::kAmount).activeSelf());
        EXPECT_TRUE(part(AdsManager::kCharacteristic).activeSelf());
        EXPECT_EQ(text("Characteristic/Value"), c.bonus);
        EXPECT_EQ(sprite("Characteristic/Picture"), c.icon);

        // The old size is also the index at which the new artifact must appear, since it is added
        // at the end.
        const std::size_t owned = HeroInformation::player->inventoryArtifacte.size();
        ads->ShowAd();
        ASSERT_EQ(HeroInformation::player->inventoryArtifacte.size(), owned + 1);
        EXPECT_EQ(HeroInformation::player->inventoryArtifacte[owned], c.drawn);
    }
    // Three accepted artifacts, one refresh of the list for each; the gold offers in between were
    // never accepted and refresh nothing.
    EXPECT_EQ(listReceiver->refreshed, 3);
    EXPECT_TRUE(menuUi.activeSelf());
    EXPECT_EQ(shownPage(), 3);
    EXPECT_EQ(world.time().timeScale, 1) << "the artifact page leaves the game time alone";
    EXPECT_EQ(sounds().back(), "win 1");
}

TEST_F(ServicesFixture, TheSameArtifactMayBeOwnedTwiceAndShoeAdBonusDrawsItsOwn) {
    create();
    frames(1);
    auto rolls = scripted();
    rolls->push(2);
    ads->AdInfo(Earned::artifacte, 1);
    ads->ShowAd();
    rolls->push(2);
    // No AdInfo comes before this call. ShoeAdBonus draws the second 2 itself, sets the kind of
    // reward and adds the artifact, all in one go.
    ads->ShoeAdBonus();
    EXPECT_EQ(ads->idEarned, Earned::artifacte);
    const IntList& owned = HeroInformation::player->inventoryArtifacte;
    // The inventory is a list of artifact indices and not a set, so the same index stays in it
    // twice.
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[0], 2);
    EXPECT_EQ(owned[1], 2);
}

TEST_F(ServicesFixture, AnOfferMadeInTheMenuDoesNotResumeTheGameButMarksTheAcceptControl) {
    create();
    frames(1);
    menuUi.setActive(true); // the pause flag follows the menu
    ASSERT_TRUE(GameController::pause);
    // Time is stopped by hand so that an unwanted resume would show as a scale of 1.
    world.setTimeScale(0);
    ads->AdInfo(Earned::gold, 100);
    EXPECT_EQ(world.time().timeScale, 0);
    // Resuming also saves the hero, so a missing save key is a second sign that the game was not
    // resumed.
    EXPECT_FALSE(store->hasKey(HeroInformation::kSaveKey));
    // The first child of the accept control is the mark for an offer made in the menu.
    EXPECT_TRUE(part(AdsManager::kAccept).child(0)->activeSelf());

    // Out of the menu the offer resumes the game, which saves the hero.
    menuUi.setActive(false);
    ads->AdInfo(Earned::gold, 100);
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_TRUE(store->hasKey(HeroInformation::kSaveKey));
    EXPECT_FALSE(part(AdsManager::kAccept).child(0)->activeSelf());
}

TEST_F(ServicesFixture, AcceptingUnmutesTheCameraUnlessTheHeroMutedTheGame) {
    create();
    frames(1);
    for (bool heroMuted : {false, true}) {
        // Both rounds start muted: the first proves that accepting turns the sound on, the second
        // that it leaves the hero's own choice alone.
        listener->mute = true;
        HeroInformation::player->settings.mute = heroMuted;
        ads->AdInfo(Earned::gold, 1);
        ads->ShowAd();
        EXPECT_EQ(listener->mute, heroMuted) << "hero muted: " << heroMuted;
    }
}

TEST_F(ServicesFixture, ASwordOfferGrantsTheNextSwordOnceAndStopsAtTheEndOfTheList) {
    create();
    frames(1);
    PlayerClass& hero = *HeroInformation::player;
    // This is the index of the next sword to grant, not of the last one owned. At 1, the offer
    // shows Sword1, accepting it makes swords[1] available, and the index moves to 2.
    ASSERT_EQ(hero.indicatorSwordList, 1);
    ads->AdInfo(Earned::sword, 0);
    EXPECT_EQ(text("Title"), "Клинок");
    EXPECT_EQ(sprite("Reward/Picture"), "Sprites/Items/Sword1");
    ads->ShowAd();
    EXPECT_TRUE(ItemDataManager::itemDataBase->swords[1]->avialable);
    EXPECT_EQ(hero.indicatorSwordList, 2);

    ads->AdInfo(Earned::sword, 0);
    ads->ShowAd();
    EXPECT_TRUE(ItemDataManager::itemDataBase->swords[2]->avialable);
    EXPECT_EQ(hero.indicatorSwordList, 3);
    // Every sword given: a further offer shows and pays nothing rather than reading past the list.
    ads->AdInfo(Earned::sword, 0);
    ads->ShowAd();
    // The index stays at 3, one past the last sword granted, however often another offer is
    // accepted.
    EXPECT_EQ(hero.indicatorSwordList, 3);
}

TEST_F(ServicesFixture, AResurrectionOfferResurrectsForCertainAndSpendsTheDungeonsChance) {
    create();
    frames(1);
    GamePlayManager::canResurection = true;
    // This offer is never accepted. The next one replaces it, so its 10 gold must not be paid and
    // its title must not stay on the panel.
    ads->AdInfo(Earned::gold, 10);
    ads->AdInfo(Earned::resurrection, 0);
    EXPECT_EQ(text("Title"), "");
    ads->ShowAd();
    // Comparing the whole list also proves that the request was sent just once; the value true
    // asks for a certain resurrection.
    EXPECT_EQ(controllerReceiver->resurrections, std::vector<bool>{true});
    EXPECT_FALSE(GamePlayManager::canResurection);
    EXPECT_EQ(HeroInformation::player->gold, 0);
}

TEST_F(ServicesFixture, AnArtifactOfferWithNoArtifactsInTheDatabasePaysNothing) {
    // Emptied before create(), so the manager never sees an artifact in the database.
    ItemDataManager::itemDataBase->artifactes.clear();
    create();
    frames(1);
    ads->AdInfo(Earned::artifacte, 1);
    ads->ShowAd();
    // Both ways of paying meet the empty list: the accepted offer and the direct bonus. Neither
    // may add an index to the inventory or refresh the list.
    ads->ShoeAdBonus();
    EXPECT_TRUE(HeroInformation::player->inventoryArtifacte.empty());
    EXPECT_EQ(listReceiver->refreshed, 0);
}
