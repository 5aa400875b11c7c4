/*
 * Checks the translation from SDL key codes and events to the engine's own input types, one
 * hand-filled event at a time. An event with no counterpart, or one that would count the same
 * action twice, must give an empty result.
 */
#include "platform/input/SdlInputMapping.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(SdlInputMapping, KeysOfTheGame) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Several SDL keys may share one engine key: the keypad 3 gives digit3 and the Android back
    // key gives escape. A key without a counterpart gives unknown.
    const Case cases[] = {
        {SDLK_w, KeyCode::w},           {SDLK_a, KeyCode::a},
        {SDLK_j, KeyCode::j},           {SDLK_z, KeyCode::z},
        {SDLK_1, KeyCode::digit1},      {SDLK_5, KeyCode::digit5},
        {SDLK_KP_3, KeyCode::digit3},   {SDLK_SPACE, KeyCode::space},
        {SDLK_ESCAPE, KeyCode::escape}, {SDLK_AC_BACK, KeyCode::escape},
        {SDLK_LEFT, KeyCode::left},     {SDLK_F12, KeyCode::f12},
        {SDLK_RETURN, KeyCode::enter},  {SDLK_CAPSLOCK, KeyCode::unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST(SdlInputMapping, EventsBecomeInputEvents) {
    const Vec2 window{800, 600};
    SDL_Event e{};

    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_j;
    auto ev = inputEventFromSdl(e, window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->type, InputEvent::Type::keyDown);
    EXPECT_EQ(ev->key, KeyCode::j);
    e.key.repeat = 1;
    EXPECT_FALSE(inputEventFromSdl(e, window)) << "a held key is one press";

    // SDL_Event is a union, so it is zeroed between cases to keep leftovers such as the repeat
    // flag out of the next event.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 12;
    e.button.y = 34;
    ev = inputEventFromSdl(e, window);
    ASSERT_TRUE(ev);
    // SDL numbers the right button 3, while the engine counts left as 0 and right as 1.
    EXPECT_EQ(ev->button, 1);
    EXPECT_EQ(ev->position, (Vec2{12, 34}));
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(inputEventFromSdl(e, window)) << "SDL's mouse made up from a finger";

    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    e.motion.xrel = -4;
    e.motion.yrel = 3;
    ev = inputEventFromSdl(e, window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->delta, (Vec2{-4, 3}));

    e = {};
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 9;
    // SDL gives finger positions as fractions of the window: 0.25 * 800 = 200 and 0.5 * 600 = 300.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    ev = inputEventFromSdl(e, window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->type, InputEvent::Type::touchMove);
    EXPECT_EQ(ev->touchId, 9);
    EXPECT_EQ(ev->position, (Vec2{200, 300}));

    e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // The signed 16-bit range is lopsided, -32768 to 32767. The low end must give exactly -1; a
    // plain division by 32767 would go slightly past it.
    e.caxis.value = -32768;
    ev = inputEventFromSdl(e, window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->axis, GamepadAxis::leftY);
    EXPECT_EQ(ev->value, -1.0f);

    e = {};
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    ev = inputEventFromSdl(e, window);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->type, InputEvent::Type::gamepadButtonUp);
    EXPECT_EQ(ev->gamepadButton, GamepadButton::south);

    e = {};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(inputEventFromSdl(e, window));
}
