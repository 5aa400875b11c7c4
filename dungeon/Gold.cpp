/*
 * Turns a touch by the hero into money and a label. onTriggerEnter draws an amount, Pickup scales
 * it, the purse is credited and HeroInformation refreshed, and only then does ShowLabel try to
 * display it, so a missing template, camera or prefab library costs the label but not the gold.
 */
#include "dungeon/Gold.h"

#include "combat/Int32.h"
#include "dungeon/GoldLabel.h"
#include "hero/HeroInformation.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
// The label appears this far above the heap.
constexpr float kLabelHeight = 1.0f;
} // namespace

Gold::Gold() {
    onMessage("GoldInformation", &Gold::GoldInformation);
}

// Only whole hundreds of the miner value count: a draw of 55 pays 55 at 99, 110 at 100 and 165 at
// 250.
std::int32_t Gold::Pickup(const CharactersClass& hero, std::int32_t draw) {
    return int32::add(draw, int32::mul(draw, hero.miner->value / 100));
}

void Gold::GoldInformation(std::int32_t value) {
    goldInformation = value;
}

void Gold::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    PlayerClass* hero = HeroInformation::player.get();
    // Without a hero record nothing is paid, and goldInformation keeps its last amount.
    if (!hero) return;
    const std::int32_t g = Pickup(*hero, engine::Random::rangeInclusive(50, 59));
    goldInformation = g;
    // A purse at the top of the range stays full rather than turning over.
    hero->gold = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{hero->gold} + g, std::numeric_limits<std::int32_t>::max()));
    HeroInformation::UpdateInformation();
    ShowLabel(g);
}

void Gold::ShowLabel(std::int32_t amount) {
    engine::PrefabLibrary* prefabs = world().system<engine::PrefabLibrary>();
    if (!goldLable || !prefabs) return;
    const engine::Camera* camera = engine::Camera::main(world());
    if (!camera) return;
    const engine::UiSystem* ui = world().system<engine::UiSystem>();
    // Only the ratio of the sides is used; without a UI system it is 1280 / 720, or 16:9.
    const engine::Vec2 screen = ui ? ui->screenSize() : engine::Vec2{1280, 720};
    const engine::Vec3 above = transform().position() + engine::Vec3{0, kLabelHeight, 0};
    const engine::Vec3 at = camera->worldToViewportPoint(above, screen.x / screen.y);
    // Behind the camera the point has no place on the screen.
    if (at.z <= 0) return;
    // The copy is made only once the point is known to be in front of the camera; GoldLabel later
    // destroys it.
    auto copy = prefabs->instantiate(goldLable.name, nullptr, {}, engine::Quat{});
    if (!copy) return;
    if (GoldLabel* label = copy.value()->getComponentInChildren<GoldLabel>(true))
        label->Show(amount, {at.x, at.y});
    else
        engine::Log::warning("dungeon: the gold label \"", goldLable.name,
                             "\" has no GoldLabel to show the amount on");
}
