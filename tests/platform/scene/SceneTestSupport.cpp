/*
 * Gives the scene tests components that record their calls, a ready world, a temporary content
 * root and generated scene text. The components are registered under the names scene files use,
 * and what they do ends up in one global journal, which the tests clear themselves.
 */
#include "tests/platform/scene/SceneTestSupport.h"

#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"

#include <filesystem>

namespace scenetest {

std::vector<std::string> journal;

// A reference that was not resolved leaves its part out: with a partner the line reads "create
// hero =>manager", without one just "create hero".
void TestProbe::onCreate() {
    std::string line = "create " + label;
    if (target) line += " ->" + target->name();
    if (partner) line += " =>" + partner->label;
    journal.push_back(line);
}

void SceneSwitcher::update() {
    // The counter lets only the first update ask for the scene.
    if (updates++ == 0) world().system<engine::SceneManager>()->loadScene(scene);
    journal.push_back("switcher still here in " + gameObject().name());
}

void registerTestComponents(engine::ComponentRegistry& registry) {
    registry.add<TestProbe>("TestProbe")
        .field("label", &TestProbe::label, "Name written into the journal.")
        .field("speed", &TestProbe::speed, "Any number.")
        .field("tint", &TestProbe::tint, "Any colour.")
        .field("count", &TestProbe::count, "Any whole number.")
        .field("target", &TestProbe::target, "An object by path.")
        .field("partner", &TestProbe::partner, "Another probe, by its object's path.")
        .field("spawn", &TestProbe::spawn, "A prefab by name.");
    registry.add<SceneSwitcher>("SceneSwitcher")
        .field("scene", &SceneSwitcher::scene, "Scene loaded on the first update.");
}

engine::ComponentRegistry testRegistry() {
    engine::ComponentRegistry registry;
    registerTestComponents(registry);
    return registry;
}

// The library is handed both the registry and the world, so the header must keep declaring those
// two before it.
SceneWorld::SceneWorld()
    : registry(testRegistry()), prefabs(world.addSystem<engine::PrefabLibrary>(world, registry)) {}

TempContent::TempContent() {
    engine::Resources::setRoot(dir_.path());
}

// Sets the game's folder, not the root that was there before, so a test that needs another one
// sets it again.
TempContent::~TempContent() {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
}

void TempContent::write(std::string_view file, std::string_view text) const {
    dir_.write(std::string(file), text);
}

void TempContent::remove(std::string_view file) const {
    std::filesystem::remove(dir_ / std::string(file));
}

// Stays on one line and ends in "]}", which a test relies on to append an object. The prefix is
// not escaped, so a quote in it would break the JSON.
std::string generatedScene(int objects, std::string_view labelPrefix) {
    std::string out = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) out += ",";
        out += "{\"name\": \"Object " + std::to_string(i) +
               "\", \"components\": [{\"type\": \"TestProbe\", \"fields\": {\"label\": \"" +
               std::string(labelPrefix) + std::to_string(i) + "\"}}]}";
    }
    return out + "]}";
}

} // namespace scenetest
