// What world poses cost a frame: enemies that walk every frame, each with a small hierarchy of
// parts (body, arm, hand, weapon, head), read the way the renderer and the game read them, and
// one deep chain whose every link is asked where it is.

#include "platform/core/World.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

struct Enemy {
    GameObject* root;
    std::vector<Transform*> parts; // the root first, then every part below it
};

Enemy makeEnemy(World& world, int index) {
    GameObject& root = world.createObject("enemy");
    root.transform().setPosition({float(index % 32) * 2, 0, float(index / 32) * 2});
    Enemy enemy{&root, {&root.transform()}};
    GameObject* at = &root;
    for (const char* name : {"body", "arm", "hand", "sword"}) {
        at = &world.createObject(name, at);
        at->transform().setLocalPosition({0.2f, 0.4f, 0.1f});
        at->transform().setLocalRotation(Quat::euler(5, 10, 0));
        enemy.parts.push_back(&at->transform());
    }
    GameObject& head = world.createObject("head", root.child(0));
    head.transform().setLocalPosition({0, 0.8f, 0});
    enemy.parts.push_back(&head.transform());
    return enemy;
}

// Every enemy moves and turns, then every part's matrix is read (drawing) and its position and
// forward (aiming, distance checks).
void BM_WalkingEnemiesPoses(benchmark::State& state) {
    World world;
    std::vector<Enemy> enemies;
    for (int i = 0; i < state.range(0); ++i)
        enemies.push_back(makeEnemy(world, i));
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) / 60.0f;
        for (auto& e : enemies) {
            e.root->transform().translate({0, 0, 0.05f});
            e.root->transform().setRotation(Quat::euler(0, t * 20, 0));
        }
        float sum = 0;
        for (auto& e : enemies)
            for (Transform* part : e.parts) {
                const Mat4 m = part->localToWorldMatrix();
                sum += m.m[12] + part->position().y + part->forward().x;
            }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_WalkingEnemiesPoses)->Arg(100)->Arg(300)->Arg(1000);

// A chain `range(0)` deep below a root that moves every frame; every link reports its position.
void BM_DeepChainPositions(benchmark::State& state) {
    World world;
    GameObject& root = world.createObject("root");
    std::vector<Transform*> links;
    GameObject* at = &root;
    for (int i = 0; i < state.range(0); ++i) {
        at = &world.createObject("link", at);
        at->transform().setLocalPosition({0.1f, 0.3f, 0.05f});
        at->transform().setLocalRotation(Quat::euler(3, 7, 1));
        links.push_back(&at->transform());
    }
    int frame = 0;
    for (auto _ : state) {
        root.transform().setLocalPosition({static_cast<float>(frame++) * 0.01f, 0, 0});
        float sum = 0;
        for (Transform* link : links)
            sum += link->position().x;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DeepChainPositions)->Arg(1)->Arg(4)->Arg(16);

} // namespace
