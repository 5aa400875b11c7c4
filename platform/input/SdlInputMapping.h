#pragma once
// SDL's key codes and events in our own terms, so the window layer only passes them on:
//
//   SDL_Event e;
//   while (SDL_PollEvent(&e))
//       if (auto event = inputEventFromSdl(e, windowSize)) input.feed(*event);
//
// Key repeats are dropped (a held key is one press). Mouse events SDL makes up from touches are
// dropped too: the input turns touches into the pointer itself. Finger positions, which SDL
// gives as fractions of the window, become pixels of `windowSize`.

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"

#include <SDL.h>
#include <optional>

namespace engine {

KeyCode keyFromSdl(SDL_Keycode key);
std::optional<GamepadButton> gamepadButtonFromSdl(Uint8 button);
std::optional<GamepadAxis> gamepadAxisFromSdl(Uint8 axis);
// 0 primary, 1 secondary, 2 middle, 3 and 4 the side buttons.
int pointerButtonFromSdl(Uint8 button);

std::optional<InputEvent> inputEventFromSdl(const SDL_Event& event, Vec2 windowSize);

} // namespace engine
