#pragma once

namespace engine {
class ComponentRegistry;
// Canvas, RectTransform, Text, Image, Slider, Toggle, Button and TextMesh for scene files.
void registerUiComponents(ComponentRegistry& registry);
} // namespace engine
