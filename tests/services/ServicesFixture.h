/*
 * Builds a small game scene in code so that tests can drive the reward offers without a scene
 * file. SetUp() fills what is shared outside the scene (settings, content root, component
 * registry, item database, hero record), and create(), which a test calls itself, places the
 * components and the offer prefab on objects the fixture already holds. After that a test calls
 * the offer manager or the controller, moves time on with frames(), and reads the outcome through
 * sounds(), text(), sprite(), shownPage() and the two receivers. The component pointers stay null
 * until create() has run, so the readers of the offer panel must not be called earlier.
 */
#pragma once
// The parts of the game scene the reward offers reach, built in code around the real offer
// prefab: "GameManager" with the sound banks, the game controller and the offer manager; the menu
// "MenuUi" (shut) with its six-page panel and an artifact list that records being refreshed; the
// main camera's sound source; a small item database of three swords and three artifacts.

#include "dialogue/DialogueComponents.h"
#include "hero/HeroInformation.h"
#include "items/ItemDataManager.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "services/AdsManager.h"
#include "services/ServicesComponents.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"
#include "shell/PauseFlag.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace servicestest {

// Counts the messages the offer manager sends to the menu and to the game controller.
class Receiver : public engine::Component {
public:
    int refreshed = 0;
    // Keeps the argument of each call in order, so a test can check both how often the message
    // came and with which flag.
    std::vector<bool> resurrections;
    // Messages are matched by these strings, so they must stay spelled exactly as the sender
    // writes them.
    Receiver() {
        onMessage("SetArtifactes", &Receiver::SetArtifactes);
        onMessage("Resurection", &Receiver::Resurection);
    }
    void SetArtifactes() { ++refreshed; }
    void Resurection(bool sure) { resurrections.push_back(sure); }
};

// The index also forms the icon path: item(ItemType::SWORD, 2, ...) gets "Sprites/Items/Sword2",
// while a type other than SWORD gets the "Art" prefix. Localization slot 0 takes the Russian name
// and slot 1 the second language.
inline ItemRef item(ItemType type, std::int32_t index, std::string ru, std::string second) {
    auto i = std::make_shared<Item>();
    i->itemType = type;
    i->index = index;
    i->icon = std::string(type == ItemType::SWORD ? "Sprites/Items/Sword" : "Sprites/Items/Art") +
              std::to_string(index);
    i->itemLocalizations[0].name = std::move(ru);
    i->itemLocalizations[1].name = std::move(second);
    return i;
}

class ServicesFixture : public ::testing::Test {
protected:
    // Seconds of game time per step, so 50 frames make one second.
    static constexpr float kFrame = 0.02f;

    // Declared before the world and therefore destroyed after it, so objects that go down with the
    // world can still reach the store.
    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    engine::ComponentRegistry registry;
    // Must stay above the references below: their initialisers create objects in this world, and
    // members are built in order of declaration.
    engine::World world;
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::GameObject& camera = world.createObject("Main Camera");
    engine::GameObject& manager = world.createObject("GameManager");
    engine::GameObject& menuUi = world.createObject("MenuUi");
    engine::GameObject& panelObject = world.createObject("InfoPanel", &menuUi);
    engine::GameObject& artifactList = world.createObject("ArtifactList", &menuUi);
    // Set by create(), as the components and the prefab do not exist before it.
    engine::GameObject* offers = nullptr;
    engine::GameObject* offerPanel = nullptr;
    GameController* controller = nullptr;
    AdsManager* ads = nullptr;
    InfoPanel* panel = nullptr;
    Receiver* listReceiver = nullptr;
    Receiver* controllerReceiver = nullptr;
    engine::AudioSource* listener = nullptr;

    void SetUp() override {
        ASSERT_TRUE(store);
        // The current store is a plain pointer, while ownership stays with the fixture's `store`.
        engine::StoredSettings::setCurrent(store.get());
        engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
        engine::registerUiComponents(registry);
        registerDialogueComponents(registry);
        registerServicesComponents(registry);

        // In both lists an item's index equals its position, so a lookup by either finds the same
        // item.
        auto db = std::make_shared<ItemDataBase>();
        db->swords = {item(ItemType::SWORD, 0, "Меч", "Sword"),
                      item(ItemType::SWORD, 1, "Клинок", "Blade"),
                      item(ItemType::SWORD, 2, "Сабля", "Sabre")};
        db->artifactes = {item(ItemType::ARTIFACTE, 0, "Кольцо", "Ring"),
                          item(ItemType::ARTIFACTE, 1, "Амулет", "Amulet"),
                          item(ItemType::ARTIFACTE, 2, "Перо", "Feather")};
        db->artifactes[0]->bonus = Bonus::armor; // a plain number
        db->artifactes[0]->bonusValue = 5;
        db->artifactes[1]->bonus = Bonus::accurcy; // a percentage
        db->artifactes[1]->bonusValue = 5;
        db->artifactes[2]->bonus = Bonus::lucky;
        db->artifactes[2]->bonusValue = 2;
        // The database and the hero record are static and outlive a test; fresh ones here keep
        // changes made by one test out of the next.
        ItemDataManager::itemDataBase = db;
        HeroInformation::player = std::make_shared<PlayerClass>("Player");
        // Shut before create() adds the menu's components, so they come up under an inactive
        // parent, as in a closed menu.
        menuUi.setActive(false);
    }
    // Clears the static pointer before the member `store` is destroyed, or it would dangle between
    // tests.
    void TearDown() override { engine::StoredSettings::setCurrent(nullptr); }

    // A clip of 64 samples is enough, because the tests compare the name and not the sound.
    static engine::AudioClipRef clip(const std::string& name) {
        return engine::AudioClip::fromSamples(name, std::vector<float>(64, 0.1f));
    }

    // Creates the scene as a scene load does: fields first, then onCreate and onEnable.
    void create() {
        auto& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);
        // Until endBatch() the components' start-up callbacks are held back, which lets the lines
        // below assign fields after addComponent().
        world.beginBatch();
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        listener = &camera.addComponent<engine::AudioSource>();
        listener->playOnAwake = false;
        listener->mute = true;
        manager.addComponent<engine::AudioSource>().playOnAwake = false;
        auto& banks = manager.addComponent<AudioManager>();
        // Clips are named by bank and index, so "item 2" in sounds() means entry 2 of itemAudio.
        // The banks not named here stay empty.
        for (int i = 0; i < 4; ++i) {
            banks.menuAudio.push_back(clip("menu " + std::to_string(i)));
            banks.itemAudio.push_back(clip("item " + std::to_string(i)));
            banks.winAudio.push_back(clip("win " + std::to_string(i)));
        }
        controller = &manager.addComponent<GameController>();
        controllerReceiver = &manager.addComponent<Receiver>();
        menuUi.addComponent<PauseFlag>();
        panel = &panelObject.addComponent<InfoPanel>();
        // The pages are added in order as the panel's first children, so child(p) in shownPage()
        // is page p.
        for (int p = 0; p < InfoPanel::kPages; ++p)
            world.createObject("page " + std::to_string(p), &panelObject);
        listReceiver = &artifactList.addComponent<Receiver>();
        auto placed = prefabs.instantiate("Services/Offers");
        ASSERT_TRUE(placed) << placed.error();
        offers = placed.value();
        offers->transform().setLocalPosition({3, 4, 5});
        offerPanel = offers->findChild("OfferPanel");
        ASSERT_NE(offerPanel, nullptr);
        // The offer manager comes after the prefab, since it needs the OfferPanel found in it.
        ads = &manager.addComponent<AdsManager>();
        ads->adsInfo = offerPanel;
        ads->infoPanel = panel;
        ads->artifactesInfo = &artifactList;
        ads->menuUI = &menuUi;
        ads->treasure = "Sprites/Items/Treasure";
        // The upgrade panel lends the offer its characteristic icons.
        auto& upgrades =
            world.createObject("Upgrades", &menuUi).addComponent<UpdateCharacteristicsInfo>();
        // One path per characteristic, with the position in the list equal to the number in the
        // path.
        for (int c = 0; c < HeroClass::kCharacteristicCount; ++c)
            upgrades.characteristicSprite.push_back("Sprites/Characteristics/" + std::to_string(c));
        ads->abilityObject = &upgrades;
        world.endBatch();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }
    // Clip names in the order they were played, which lets a test compare a whole sequence at
    // once.
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const engine::PlayedSound& s : audio.played())
            names.push_back(s.clip);
        return names;
    }
    // The child is dereferenced unchecked, so `i` must be a valid child index.
    engine::GameObject& part(std::size_t i) const { return *offerPanel->child(i); }
    // The text of the label, or the sprite of the picture, at `path` inside the offer panel.
    std::string text(std::string_view path) const {
        // A wrong path or a missing component gives a placeholder holding the path, so the
        // comparison fails with a readable text instead of a crash.
        engine::GameObject* o = offerPanel->findChild(path);
        engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label at " + std::string(path) + ">";
    }
    std::string sprite(std::string_view path) const {
        engine::GameObject* o = offerPanel->findChild(path);
        engine::Image* i = o ? o->getComponent<engine::Image>() : nullptr;
        return i ? i->sprite : "<no picture at " + std::string(path) + ">";
    }
    // The one page of the menu panel that is shown, or -1.
    int shownPage() const {
        int shown = -1;
        // A second shown page turns the result into -2, and it stays there: with pages 1 and 4
        // shown the value goes -1, 1, -2. Two open pages therefore never pass for one.
        for (int p = 0; p < InfoPanel::kPages; ++p)
            if (panelObject.child(std::size_t(p))->activeSelf()) shown = shown == -1 ? p : -2;
        return shown;
    }
};

} // namespace servicestest
