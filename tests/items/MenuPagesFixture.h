/*
 * Builds sword and artifact records and a world where a page prefab can be placed, driven by keys
 * or clicks, and read back as labels, sprites and visibility. SetUp publishes the fixture's input,
 * database and hero through static members, so menu code that reads those statics meets this
 * test's objects. A test fills db and hero, calls page(), acts through click() or press(), then
 * walks to the part it wants with at() and reads it with text(), sprite() or shown(). TearDown
 * clears just the input pointer; the other statics keep their values until they are set again.
 */
#pragma once
// The sword and artifact pages of the menu as the game scene places them (their prefabs under
// content/Prefabs/Menu), on a canvas with the menu focus, beside "GameManager" with its menu
// sounds. The item database is a small one made here, so each case can name its numbers.

#include "dialogue/DialogueComponents.h"
#include "dialogue/LocalizationManager.h"
#include "hero/HeroInformation.h"
#include "items/ItemDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "shell/AudioManager.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace itemstest {

// The icon number is one above the index, so index 0 uses "Sprites/Items/Sword1". The two names
// differ by a prefix, so a label written in the wrong language fails a comparison.
inline ItemRef sword(int index, const std::string& name, int min, int max, TypeDamageMage magic,
                     int chance, int level) {
    auto item = std::make_shared<Item>();
    item->itemType = ItemType::SWORD;
    item->index = index;
    item->icon = "Sprites/Items/Sword" + std::to_string(index + 1);
    item->itemLocalizations[0].name = "меч " + name;
    item->itemLocalizations[1].name = name;
    item->damageMin = min;
    item->damageMax = max;
    item->swordMageType = magic;
    item->mageDamage = chance;
    item->requierLevel = level;
    return item;
}

// Only the second name is filled, so a test that reads an artifact's name needs localizationIndex
// 1, as SetUp leaves it.
inline ItemRef artifact(int index, const std::string& name, Bonus bonus, int value, int price,
                        int level) {
    auto item = std::make_shared<Item>();
    item->itemType = ItemType::ARTIFACTE;
    item->index = index;
    item->icon = "Sprites/Items/Artifact" + std::to_string(index + 1);
    item->itemLocalizations[1].name = name;
    item->bonus = bonus;
    item->bonusValue = value;
    item->price = price;
    item->requierLevel = level;
    return item;
}

class MenuPages : public ::testing::Test {
protected:
    engine::ComponentRegistry registry;
    // Declared before the references below, whose initialisers call into it, and after the
    // registry, which therefore outlives the prefab library that was given it.
    engine::World world;
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::UiSystem& ui = world.addSystem<engine::UiSystem>();
    engine::Input input;
    engine::GameObject& manager = world.createObject("GameManager");
    engine::GameObject& canvas = world.createObject("MenuUi");
    std::shared_ptr<ItemDataBase> db = std::make_shared<ItemDataBase>();
    std::shared_ptr<PlayerClass> hero = std::make_shared<PlayerClass>("Player");
    engine::PrefabLibrary* prefabs = nullptr;

    void SetUp() override {
        engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
        engine::registerUiComponents(registry);
        registerItemComponents(registry);
        registerDialogueComponents(registry);
        prefabs = &world.addSystem<engine::PrefabLibrary>(world, registry);
        engine::Input::setCurrent(&input);
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::FocusScope>();
        manager.addComponent<engine::AudioSource>().playOnAwake = false;
        auto& banks = manager.addComponent<AudioManager>();
        // Each clip is named by its position in the bank, so a recorded "menu 3" means
        // menuAudio[3] was played.
        for (int i = 0; i < 4; ++i)
            banks.menuAudio.push_back(engine::AudioClip::fromSamples("menu " + std::to_string(i),
                                                                     std::vector<float>(64, 0.1f)));
        LocalizationManager::localizationIndex = 1;
        // The pointer is shared, so records a derived SetUp adds to db afterwards are seen through
        // this static too.
        ItemDataManager::itemDataBase = db;
        HeroInformation::player = hero;
    }
    // The input is a member and dies with the fixture, so the global pointer to it must not stay
    // behind.
    void TearDown() override { engine::Input::setCurrent(nullptr); }

    // Places a page prefab on the canvas and shows it.
    engine::GameObject& page(const std::string& prefab) {
        auto placed = prefabs->instantiate(prefab, &canvas);
        EXPECT_TRUE(placed) << placed.error();
        engine::GameObject& p = *placed.value();
        p.setActive(true);
        return p;
    }

    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const engine::PlayedSound& s : audio.played())
            names.push_back(s.clip);
        return names;
    }

    // Press and release fall in separate frames, so the key is down for one whole step and is not
    // still held when the next press comes.
    void press(engine::KeyCode key) {
        input.feed(engine::InputEvent::keyPressed(key));
        frame();
        input.feed(engine::InputEvent::keyReleased(key));
        frame();
    }
    void frame() {
        input.beginFrame(0.02f);
        world.step(0.02f);
    }

    // Follows child positions: {3, 1} is the second child of the fourth child. Once a step gives
    // null the rest of the path stays null, and the readers below turn that into a marker text or
    // false.
    static engine::GameObject* at(engine::GameObject* o, std::initializer_list<std::size_t> path) {
        for (std::size_t i : path)
            o = o ? o->child(i) : nullptr;
        return o;
    }
    static std::string text(engine::GameObject* o) {
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label>";
    }
    static std::string sprite(engine::GameObject* o) {
        auto* i = o ? o->getComponent<engine::Image>() : nullptr;
        return i ? i->sprite : "<no image>";
    }
    // Reads the object's own flag, not its parents', so a row on a hidden page can still count as
    // shown.
    static bool shown(engine::GameObject* o) { return o && o->activeSelf(); }
    static void click(engine::GameObject* o) {
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        ASSERT_TRUE(b) << "no control";
        b->click();
    }
};

} // namespace itemstest
