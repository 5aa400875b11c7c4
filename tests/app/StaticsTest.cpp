// Every static the engine and the game keep goes back to its start value in one reset, whichever
// piece owns it: nothing a test (or an earlier run in the same process) left behind reaches the
// next one.

#include "hero/HeroInformation.h"
#include "items/ItemDataManager.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/StaticState.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"
#include "platform/system/Application.h"
#include "shell/GameController.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Each case pairs a step that spoils one static with a test for its start value, and all of them
// run through the same reset. The cases follow one another in one process, so each reset also
// clears the ground for the next case.
TEST(Statics, OneResetPutsEveryPieceBack) {
    // The input and the store are locals of this test. Once a case makes one of them current, the
    // reset has to let go of it before the test returns, or a static would go on naming a
    // destroyed object.
    engine::Input input;
    auto store = engine::StoredSettings::open(":memory:");
    ASSERT_TRUE(store);
    struct Case {
        const char* name;
        std::function<void()> dirty;
        std::function<bool()> clean;
    };
    const Case cases[] = {
        {"a quit request", [] { engine::Application::requestQuit(1); },
         [] {
             return !engine::Application::quitRequested() && engine::Application::exitCode() == 0;
         }},
        {"the current input", [&] { engine::Input::setCurrent(&input); },
         [&] { return &engine::Input::current() != &input; }},
        {"the current store", [&] { engine::StoredSettings::setCurrent(store.get()); },
         [&] { return &engine::StoredSettings::current() != store.get(); }},
        {"the content folder", [] { engine::Resources::setRoot("/nowhere"); },
         [] { return engine::Resources::root() == DUNGEON_CONTENT_DIR; }},
        {"the live hero",
         [] {
             HeroInformation::player = std::make_shared<PlayerClass>("Player");
             HeroInformation::alive = true;
         },
         [] { return !HeroInformation::player && !HeroInformation::alive; }},
        {"the pause flag", [] { GameController::pause = true; },
         [] { return !GameController::pause; }},
        {"the item database",
         [] { ItemDataManager::itemDataBase = std::make_shared<ItemDataBase>(); },
         [] { return !ItemDataManager::itemDataBase; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.dirty();
        // Shows that the spoiling step really took hold. Without it, a case that changes nothing
        // would pass after the reset as well.
        EXPECT_FALSE(c.clean());
        engine::StaticState::resetAll();
        EXPECT_TRUE(c.clean());
    }
}

TEST(Statics, ASceneLoadLetsGoOfCachedContentButNotOfTheRunLongState) {
    auto before = engine::AnimatorController::load("TestKnight");
    ASSERT_TRUE(before);
    // The second load must give the same controller. Only then does a different one after the
    // scene reset show that the cache was emptied.
    EXPECT_EQ(engine::AnimatorController::load("TestKnight"), before) << "cached";
    // The start value is false, as the test above shows, so a true that outlives resetScene() can
    // only have been left alone.
    HeroInformation::alive = true;
    engine::StaticState::resetScene();
    EXPECT_NE(engine::AnimatorController::load("TestKnight"), before) << "read again";
    EXPECT_TRUE(HeroInformation::alive);
}
