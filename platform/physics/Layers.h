#pragma once
// Physics layers. Every GameObject sits on one of 32 layers (GameObject::layer()); the physics
// world's layer matrix says which layers meet, and every query takes a mask of layer bits.

#include <cstdint>

namespace engine {

constexpr int kLayerCount = 32;
constexpr int kDefaultLayer = 0;
// The layer of things the hero can strike: enemies and breakable chests.
constexpr int kStrikeableLayer = 12;

// A query mask naming a single layer, e.g. layerBit(kStrikeableLayer) == 4096.
constexpr std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? std::uint32_t{1} << layer : 0;
}
constexpr std::uint32_t kAllLayers = 0xffffffffu;

} // namespace engine
