// What a message by name costs: to an object of a few components, each with a few operations,
// when the argument is the operation's own type, when it is converted (a whole float to an int
// operation, as an animation event authored with 3.0 is), and when no component has the name.

#include "platform/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Health : public Component {
public:
    Health() {
        onMessage("Damage", &Health::Damage);
        onMessage("Heal", &Health::Heal);
        onMessage("Die", &Health::Die);
    }
    void Damage(int amount) { hp -= amount; }
    void Heal(float amount) { hp += static_cast<int>(amount); }
    void Die() { hp = 0; }
    int hp = 1000000;
};

// An object with `components` components that all listen to the three operations.
GameObject& target(World& world, int components) {
    GameObject& o = world.createObject("enemy");
    for (int i = 0; i < components; ++i)
        o.addComponent<Health>();
    return o;
}

void BM_MessageOfTheOperationsType(benchmark::State& state) {
    World world;
    GameObject& o = target(world, static_cast<int>(state.range(0)));
    for (auto _ : state)
        o.sendMessage("Damage", 1);
    benchmark::DoNotOptimize(o.getComponent<Health>()->hp);
}
BENCHMARK(BM_MessageOfTheOperationsType)->Arg(1)->Arg(8);

void BM_MessageConverted(benchmark::State& state) {
    World world;
    GameObject& o = target(world, static_cast<int>(state.range(0)));
    for (auto _ : state)
        o.sendMessage("Damage", 1.0f);
    benchmark::DoNotOptimize(o.getComponent<Health>()->hp);
}
BENCHMARK(BM_MessageConverted)->Arg(1)->Arg(8);

void BM_MessageNobodyTakes(benchmark::State& state) {
    World world;
    GameObject& o = target(world, static_cast<int>(state.range(0)));
    for (auto _ : state)
        o.sendMessage("Kick", 1);
    benchmark::DoNotOptimize(o.getComponent<Health>()->hp);
}
BENCHMARK(BM_MessageNobodyTakes)->Arg(1)->Arg(8);

} // namespace
