#pragma once
// Registers the on-screen controls scene files may name: OnScreenJoystick, TouchPad,
// OnScreenButton.

namespace engine {

class ComponentRegistry;

void registerInputComponents(ComponentRegistry& registry);

} // namespace engine
