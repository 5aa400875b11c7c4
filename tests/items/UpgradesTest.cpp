// The menu's upgrade page and gem shop: crystals raise the hero's characteristics one step each,
// a try without crystals turns the menu to the shop, and gold buys crystals there.
#include "combat/SkillButton.h"
#include "dialogue/LocalizationManager.h"
#include "hero/HeroInformation.h"
#include "items/ShopGems.h"
#include "items/ShopMain.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "items/UpgradeContentRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/InfoPanel.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const engine::Color kRed{1, 0, 0, 1};
// The shop's colour for an affordable price is a different grey from the one in the characteristic
// list, so the two constants cannot stand in for each other.
const engine::Color kShopGrey{0.62f, 0.62f, 0.62f, 1};

// Positions in the hero's characteristic list.
enum Position { fire = 0, attack = 4, helth = 5, armor = 6, accurcy = 7, jesus = 9 };

// The menu's page panel as the game scene lays it out: page 1 holds the characteristic list with
// its twelve rows, page 4 the gem shop with four offer rows (children 1 to 4, the page's title
// before them). The sound banks sit on "GameManager".
class Upgrades : public ::testing::Test {
protected:
    // Kept in memory, so a test leaves no settings on disk. Being declared before the world, the
    // store is also destroyed after it.
    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    engine::World world;
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::GameObject& manager = world.createObject("GameManager");
    engine::GameObject& window = world.createObject("Window");
    engine::GameObject& panelObject = world.createObject("InfoPanel", &window);
    InfoPanel* panel = nullptr;
    UpdateCharacteristicsInfo* list = nullptr;
    ShopMain* shop = nullptr;
    // Counted from 0, while offerRow() counts from 1 because the title is child 0: offers[2] is
    // the component on offerRow(3).
    std::vector<ShopGems*> offers;
    // A plain pointer into HeroInformation::player. Whoever replaces that player must set this
    // again, as the first test does for each case.
    PlayerClass* hero = nullptr;

    // Gold asked by the four offer rows.
    static constexpr int kPrices[4] = {150, 600, 2000, 4500};
    // Pairs with kPrices by position: the second offer gives 5 crystals for 600 gold.
    static constexpr int kCrystals[4] = {1, 5, 20, 50};

    void SetUp() override {
        ASSERT_TRUE(store);
        // Made current before the hero and the pages are created, so settings they reach through
        // it stay in memory.
        engine::StoredSettings::setCurrent(store.get());
        HeroInformation::player = std::make_shared<PlayerClass>("Player");
        hero = HeroInformation::player.get();
        // The values have to be computed before build(), since the list appears there for the
        // first time and is expected to show 100 for helth without a further refresh.
        hero->UpdateAbilitys();
        build();
    }
    void TearDown() override { engine::StoredSettings::setCurrent(nullptr); }

    // A new object becomes the last child, so the order of these calls in build() is the layout.
    // The accessors and the components find parts by position, and moving a call changes what they
    // find.
    engine::GameObject& child(engine::GameObject& parent, const std::string& name) {
        return world.createObject(name, &parent);
    }
    template <class T>
    T& labelled(engine::GameObject& parent, const std::string& name) {
        return child(parent, name).addComponent<T>();
    }

    void build() {
        // The batch stays open until pages, rows and fields are complete. The shop's offers, for
        // instance, are filled in after its component is added, yet its rows must be dressed from
        // them.
        world.beginBatch();
        manager.addComponent<engine::AudioSource>().playOnAwake = false;
        auto& banks = manager.addComponent<AudioManager>();
        for (int i = 0; i < 4; ++i)
            banks.menuAudio.push_back(engine::AudioClip::fromSamples("menu " + std::to_string(i),
                                                                     std::vector<float>(64, 0.1f)));
        panel = &panelObject.addComponent<InfoPanel>();
        std::vector<engine::GameObject*> pages;
        // Created in page order, so child p of the panel is page p; shownPage() depends on that.
        for (int p = 0; p < InfoPanel::kPages; ++p)
            pages.push_back(&child(panelObject, "Page" + std::to_string(p)));

        engine::GameObject& listObject = child(*pages[1], "List");
        list = &listObject.addComponent<UpdateCharacteristicsInfo>();
        list->infoPanel = panel;
        for (int i = 0; i < 12; ++i) {
            // A row's children are name (0), value (1), upgrade control (2) and icon (3), the
            // positions that name(), value() and upgradeShown() use.
            engine::GameObject& row = child(listObject, "Row" + std::to_string(i));
            labelled<engine::Text>(child(row, "Name"), "Label");
            labelled<engine::Text>(child(row, "Value"), "Label");
            child(row, "Up");
            engine::GameObject& icon = child(row, "Icon");
            // Takes position 0, which puts the picture at position 1 of the icon.
            child(icon, "Frame");
            labelled<engine::Image>(icon, "Picture");
            list->russian.push_back("имя " + std::to_string(i));
            list->english.push_back("name " + std::to_string(i));
            list->characteristicSprite.push_back("Sprites/Icon" + std::to_string(i));
        }

        engine::GameObject& shopPage = *pages[InfoPanel::kShopPage];
        child(shopPage, "Title");
        for (int p = 0; p < 4; ++p) {
            // An offer's children are amount (0), picture (1), buy control (2), gold (3) and
            // marker (4). The amount's label is its second child, after the icon; the price label
            // hangs under the picture.
            engine::GameObject& row = child(shopPage, "Offer" + std::to_string(p + 1));
            engine::GameObject& amount = child(row, "Amount");
            child(amount, "Icon");
            labelled<engine::Text>(amount, "Label");
            engine::GameObject& picture = child(row, "Picture");
            picture.addComponent<engine::Image>();
            labelled<engine::Text>(picture, "Price");
            child(row, "Buy");
            labelled<engine::Text>(child(row, "Gold"), "Label");
            // Starts hidden, so finding it active later shows that the shop switched it on.
            child(child(row, "Marker"), "Glint").setActive(false);
            auto& offer = row.addComponent<ShopGems>();
            // The row sells by its own gems and price, while the page colours by the entries in
            // shop->gems. Both come from the same arrays here and have to agree.
            offer.gems = kCrystals[p];
            offer.price = kPrices[p];
            offers.push_back(&offer);
        }
        shop = &shopPage.addComponent<ShopMain>();
        for (int p = 0; p < 4; ++p)
            shop->gems.push_back({"Sprites/Gem" + std::to_string(p), kPrices[p], kCrystals[p], 99});
        // Only the characteristic page starts active, so the shop is set up while hidden.
        for (int p = 0; p < InfoPanel::kPages; ++p)
            pages[p]->setActive(p == 1);
        world.endBatch();
        world.step(0.02f);
    }

    // This accessor and those after it dereference without a check, so an index must lie inside
    // the layout that build() made.
    engine::GameObject& row(int i) { return *list->gameObject().child(std::size_t(i)); }
    engine::Text& value(int i) { return *row(i).child(1)->child(0)->getComponent<engine::Text>(); }
    engine::Text& name(int i) { return *row(i).child(0)->child(0)->getComponent<engine::Text>(); }
    bool upgradeShown(int i) { return row(i).child(2)->activeSelf(); }
    engine::GameObject& offerRow(int p) { return *shop->gameObject().child(std::size_t(p)); }
    // Colour of the label under "Gold", which tells whether the offer can be paid; the picture has
    // a colour of its own.
    engine::Color affordability(int p) {
        return offerRow(p).child(3)->child(0)->getComponent<engine::Text>()->color;
    }
    // Gives -1 when no page is active and the page's position when exactly one is. With pages 1
    // and 4 both active the result becomes 1 and then -2, so it matches no expected page.
    int shownPage() {
        int shown = -1;
        for (std::size_t p = 0; p < panelObject.childCount(); ++p)
            if (panelObject.child(p)->activeSelf()) shown = shown < 0 ? int(p) : -2;
        return shown;
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const engine::PlayedSound& s : audio.played())
            names.push_back(s.clip);
        return names;
    }
    // Every number of the record an upgrade may touch.
    std::vector<int> record() const {
        // Crystals are held in experiencePoint. Four numbers per characteristic follow the two
        // totals; the flags isUp, plus and percent are not part of the comparison.
        std::vector<int> r{hero->experiencePoint, hero->gold};
        for (const auto& c : hero->characterList)
            r.insert(r.end(), {c->value, c->bonus, c->maxValue, c->k});
        return r;
    }
};

// Counts raises of a channel.
struct Counter {
    int shop = 0;
    // Keeps each value in order, so a test can check both how often the channel was raised and
    // with what.
    std::vector<bool> buttons;
    void onShop() { ++shop; }
    void onButton(bool b) { buttons.push_back(b); }
};

} // namespace

TEST_F(Upgrades, OneCrystalRaisesACharacteristicByItsStepAndNoCrystalOpensTheShop) {
    struct Case {
        const char* what;
        Position position;
        int crystals;
        int crystalsAfter;
        int bonusAdded;
        int pageAfter;
    };
    // The bonus column is the step of that characteristic: 10 for helth, 1 for fire. A row with 0
    // expects the refusal path, which a negative count takes just like an empty one.
    for (const Case& c :
         {Case{"helth, one crystal", helth, 1, 0, 10, 1},
          Case{"fire, several crystals", fire, 5, 4, 1, 1},
          Case{"helth, no crystal", helth, 0, 0, 0, InfoPanel::kShopPage},
          Case{"armor, a debt of crystals", armor, -2, -2, 0, InfoPanel::kShopPage}}) {
        SCOPED_TRACE(c.what);
        // Every case gets a new hero, so a raise from one case cannot shift the numbers of the
        // next.
        HeroInformation::player = std::make_shared<PlayerClass>("Player");
        hero = HeroInformation::player.get();
        hero->UpdateAbilitys();
        // An earlier case may have ended on the shop page with time stopped. Page and time scale
        // are put back, so a scale of 0 below belongs to this case.
        panel->SetMenuState(1);
        world.setTimeScale(1);
        hero->experiencePoint = c.crystals;
        hero->gold = 100; // below every offer: the shop colours its rows red when it refreshes
        Counter seen;
        UpdateCharacteristicsInfo::eventShop.subscribe(&seen, &Counter::onShop);
        HeroInformation::SetButton.subscribe(&seen, &Counter::onButton);
        // Taken after crystals and gold are set and before the call, so any difference comes from
        // SetIndex alone.
        std::vector<int> before = record();
        const Characteristic& raised = *hero->characterList[c.position];
        const int bonusBefore = raised.bonus;

        // With one crystal on helth, experiencePoint goes from 1 to 0 and the bonus grows by 10.
        // With none, the bonus is left alone, the shop channel is raised once and the panel turns
        // to the shop page.
        list->SetIndex(c.position);

        EXPECT_EQ(list->index, c.position);
        EXPECT_EQ(hero->experiencePoint, c.crystalsAfter);
        EXPECT_EQ(raised.bonus, bonusBefore + c.bonusAdded);
        EXPECT_EQ(shownPage(), c.pageAfter);
        if (c.bonusAdded == 0) {
            EXPECT_EQ(record(), before) << "nothing in the record changes";
            EXPECT_EQ(seen.shop, 1);
            EXPECT_TRUE(seen.buttons.empty());
            EXPECT_EQ(world.time().timeScale, 0) << "the shop page stops the game";
            for (int p = 1; p <= 4; ++p)
                EXPECT_EQ(affordability(p), kRed) << "the shop refreshed its offers";
        } else {
            // A value left over from before the raise would trail the bonus by one step, 10 in the
            // case of helth.
            EXPECT_EQ(raised.value, raised.bonus) << "the characteristics were recomputed";
            EXPECT_EQ(value(c.position).text, std::to_string(raised.value));
            EXPECT_EQ(seen.shop, 0);
            EXPECT_EQ(seen.buttons, std::vector<bool>{true}) << "the skill buttons re-check";
        }
        // The counter lives only for this pass of the loop, so both channels must let go of it
        // before it is destroyed.
        UpdateCharacteristicsInfo::eventShop.unsubscribe(&seen, &Counter::onShop);
        HeroInformation::SetButton.unsubscribe(&seen, &Counter::onButton);
    }
}

TEST_F(Upgrades, AnUpgradeControlOfNoCharacteristicBuysNothing) {
    testsupport::LogCapture log;
    // With crystals in hand, a refusal can only come from the position and not from an empty
    // purse.
    hero->experiencePoint = 3;
    const std::vector<int> before = record();
    // The value 12 is the first position past the twelve rows.
    for (int i : {-1, 12, 1000}) {
        list->SetIndex(i);
        EXPECT_EQ(record(), before) << i;
    }
    // One line for each refused position. The page check that follows shows that a bad position
    // does not lead to the shop as a lack of crystals would.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(shownPage(), 1);
}

TEST_F(Upgrades, EveryRowShowsItsValueColouredByArtifactsAndCap) {
    struct Case {
        const char* what;
        Position position;
        int value;
        bool isUp;
        bool plus;
        bool percent;
        const char* text;
        engine::Color colour;
        bool upgradable;
    };
    // Red wins over green: jesus is raised by an artifact and at its cap of 55, and shows red
    // without an upgrade control. Being over the cap counts like being at it, as helth at 1200
    // shows.
    for (const Case& c : {
             Case{"accurcy: a percentage", accurcy, 45, false, false, true, "45%", kGrey, true},
             Case{"attack: a plus", attack, 1, false, true, false, "+1", kGrey, true},
             Case{"both signs", fire, 5, false, true, true, "+5%", kGrey, true},
             Case{"raised by an artifact", armor, 12, true, false, false, "12", kGreen, true},
             Case{"at its cap", jesus, 55, true, false, true, "55%", kRed, false},
             Case{"past its cap", helth, 1200, false, false, false, "1200", kRed, false},
         }) {
        SCOPED_TRACE(c.what);
        Characteristic& ch = *hero->characterList[c.position];
        ch.value = c.value;
        ch.isUp = c.isUp;
        ch.plus = c.plus;
        ch.percent = c.percent;
        // Draws the record as it stands and does not recompute it; otherwise the values set by
        // hand above would be overwritten.
        list->Info();
        const engine::Text& label = value(c.position);
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.color, c.colour);
        EXPECT_EQ(upgradeShown(c.position), c.upgradable);
        // build() sets none of these fitting limits, so they must come from the list itself.
        EXPECT_TRUE(label.bestFit);
        EXPECT_EQ(label.minSize, 0);
        EXPECT_EQ(label.maxSize, 15);
    }
}

TEST_F(Upgrades, ALockedSkillButtonAndAPausedCountUpRefreshTheList) {
    // Written straight into the record, so the label stays old until something asks the list to
    // refresh.
    hero->characterList[attack]->value = 7;
    SkillButton::EventSkillButton.raise();
    EXPECT_EQ(value(attack).text, "+7");
    // Hidden, the list no longer listens.
    panel->SetMenuState(3);
    hero->characterList[attack]->value = 8;
    SkillButton::EventSkillButton.raise();
    EXPECT_EQ(value(attack).text, "+7");
    // The hub's count-up reaches the list by message.
    list->gameObject().sendMessage("Info");
    EXPECT_EQ(value(attack).text, "+8");
}

TEST_F(Upgrades, TurningToThePageShowsTheHeroAsHeStands) {
    EXPECT_EQ(value(helth).text, "100") << "shown from the first time";
    panel->SetMenuState(0);
    hero->characterList[attack]->value = 9; // an artifact equipped elsewhere in the menu
    // No refresh is called by hand; the page becoming active again has to bring the new value in.
    panel->SetMenuState(1);
    EXPECT_EQ(value(attack).text, "+9");
}

TEST_F(Upgrades, NamesAndIconsFollowTheMenuLanguage) {
    // The language is changed before the page is hidden and shown, because showing it is what
    // writes the names. The loop ends on 1, which is what the static keeps afterwards.
    for (int language : {0, 1}) {
        LocalizationManager::localizationIndex = language;
        panel->SetMenuState(0);
        panel->SetMenuState(1); // shown again: the names are written anew
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(name(i).text, (language == 0 ? "имя " : "name ") + std::to_string(i));
            EXPECT_EQ(row(i).child(3)->child(1)->getComponent<engine::Image>()->sprite,
                      "Sprites/Icon" + std::to_string(i));
        }
    }
}

// The prices are 1000 gold for 10 crystals and 3000 for 100, tried one coin short and at the exact
// sum, which is enough. With 2500 gold one call makes one exchange and leaves 1500.
TEST_F(Upgrades, TheFixedExchangesTakeTheirGoldOrNothing) {
    struct Case {
        const char* what;
        bool hundred;
        int gold;
        int goldAfter;
        int crystalsAdded;
    };
    for (const Case& c :
         {Case{"10 at 999", false, 999, 999, 0}, Case{"10 at 1000", false, 1000, 0, 10},
          Case{"10 at 2500", false, 2500, 1500, 10}, Case{"100 at 2999", true, 2999, 2999, 0},
          Case{"100 at 3000", true, 3000, 0, 100}}) {
        SCOPED_TRACE(c.what);
        // Recorded sounds pile up from case to case, so each one starts with an empty record.
        audio.clearPlayed();
        hero->gold = c.gold;
        // Starting from 2 tells adding crystals apart from overwriting the count.
        hero->experiencePoint = 2;
        if (c.hundred)
            shop->BuyGems100();
        else
            shop->BuyGems10();
        EXPECT_EQ(hero->gold, c.goldAfter);
        EXPECT_EQ(hero->experiencePoint, 2 + c.crystalsAdded);
        EXPECT_EQ(sounds(), c.crystalsAdded ? std::vector<std::string>{"menu 1"}
                                            : std::vector<std::string>{});
    }
}

TEST_F(Upgrades, AnOfferRowSellsItsCrystalsAndEveryRowIsRecolouredAtOnce) {
    panel->SetMenuState(InfoPanel::kShopPage);
    // Enough for the first three offers but not for 4500. After paying 600, 1500 is left, which
    // puts the 2000 offer out of reach while 150 and 600 stay within it.
    hero->gold = 2100;
    hero->experiencePoint = 0;
    // The gold was changed after the page was shown, so the colours need a refresh before they are
    // read.
    shop->Info();
    const std::vector<engine::Color> before = {affordability(1), affordability(2), affordability(3),
                                               affordability(4)};
    EXPECT_EQ(before, (std::vector<engine::Color>{kShopGrey, kShopGrey, kShopGrey, kRed}));

    offers[3]->Buy(); // 4500: too dear
    EXPECT_EQ(hero->gold, 2100);
    EXPECT_EQ(hero->experiencePoint, 0);
    EXPECT_TRUE(sounds().empty());

    // Only this row is bought from, yet the third row must change colour with no further call from
    // the test.
    offers[1]->Buy(); // 600 for 5
    EXPECT_EQ(hero->gold, 1500);
    EXPECT_EQ(hero->experiencePoint, 5);
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu 1"});
    EXPECT_EQ(affordability(3), kRed) << "2000 is now out of reach";
    EXPECT_EQ(affordability(1), kShopGrey);
    EXPECT_EQ(affordability(2), kShopGrey);

    // Its picture shows red once the row is tried without the gold.
    offers[2]->SetInfo();
    // SetInfo colours the picture, apart from the gold label checked above: the row asks 2000 and
    // the hero has 1500.
    EXPECT_EQ(offerRow(3).child(1)->getComponent<engine::Image>()->color, kRed);
    offers[0]->SetInfo();
    EXPECT_EQ(offerRow(1).child(1)->getComponent<engine::Image>()->color, engine::Color::white());
}

TEST_F(Upgrades, TheShopPageIsDressedWhenCreatedAndListensOnlyWhileShown) {
    // build() never places the window, so this offset has to come from the components as they set
    // themselves up.
    EXPECT_EQ(window.transform().localPosition(), (engine::Vec3{-150, 10, 0}));
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        // The page has not been shown yet at this point, so the sprites and labels must have been
        // filled while it was hidden.
        EXPECT_EQ(offerRow(p).child(1)->getComponent<engine::Image>()->sprite,
                  "Sprites/Gem" + std::to_string(p - 1));
        EXPECT_TRUE(offerRow(p).child(4)->child(0)->activeSelf()) << "the marker";
        EXPECT_EQ(offerRow(p).child(0)->child(1)->getComponent<engine::Text>()->text,
                  std::to_string(kCrystals[p - 1]));
        EXPECT_EQ(offerRow(p).child(1)->child(0)->getComponent<engine::Text>()->text,
                  std::to_string(kPrices[p - 1]));
    }
    hero->gold = 0;
    UpdateCharacteristicsInfo::Shop(); // hidden: not listening
    // With no gold a refresh would have turned the label red, so any other colour shows that the
    // hidden page ignored the call.
    EXPECT_NE(affordability(1), kRed);
    panel->SetMenuState(InfoPanel::kShopPage); // shown: refreshes at once
    EXPECT_EQ(affordability(1), kRed);
    hero->gold = 10000;
    // The same call now reaches the page: 10000 covers the dearest offer at 4500, and its label
    // turns from red to grey.
    UpdateCharacteristicsInfo::Shop();
    EXPECT_EQ(affordability(4), kShopGrey);
}

// A negative price has to be refused outright: 500 gold is more than -1000, and subtracting that
// price would leave the hero with 1500.
TEST_F(Upgrades, AnOfferAuthoredWithANegativePriceOrAmountSellsNothing) {
    hero->gold = 500;
    hero->experiencePoint = 4;
    offers[0]->price = -1000;
    offers[0]->Buy();
    offers[1]->gems = -5;
    offers[1]->Buy();
    EXPECT_EQ(hero->gold, 500);
    EXPECT_EQ(hero->experiencePoint, 4);
}

TEST_F(Upgrades, TheContentCheckNamesALayoutTheCodeCannotUseAndARowSoldAtAnotherPrice) {
    std::vector<engine::SceneRule> rules;
    addUpgradeContentRules(rules);
    // Runs the rules on the world as it stands at each call, so the same check can be repeated
    // after the layout is changed.
    auto check = [&] {
        engine::ContentReport report;
        // The rule named "end panel" is skipped, as build() creates no such object.
        for (const engine::SceneRule& rule : rules)
            if (rule.name != "end panel") rule.check(world, report);
        std::vector<std::string> lines;
        for (const engine::ContentProblem& p : report.problems())
            lines.push_back(p.where + ": " + p.what);
        return lines;
    };
    // The untouched layout must give no problems, so those found below come from the two changes
    // that follow.
    EXPECT_EQ(check(), std::vector<std::string>{});

    // Only the row's own price moves; the page's entry keeps 2000, and the two no longer match.
    offers[2]->price = 1999;
    // A bare thirteenth row causes two problems at once: the list has too many rows, and this one
    // lacks the children a row needs.
    world.createObject("Row12", &list->gameObject());
    const std::vector<std::string> problems = check();
    // Stops the test if the count is wrong, since the checks below index the list and rely on its
    // order: the two list problems first, then the offer.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("has 13 rows"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Row12: a row needs"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("Offer3: sells at 1999 gold, but the page colours it by 2000"),
              std::string::npos)
        << problems[2];
}
