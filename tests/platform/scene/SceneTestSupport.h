#pragma once
// Components and content folders the scene tests build on.

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/PrefabRef.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <string>
#include <string_view>
#include <vector>

namespace scenetest {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using testsupport::LogCapture;

// Everything the probes did, in order, across every world of a test.
extern std::vector<std::string> journal;

// Writes what happens to it into the journal under its label; onCreate also says where its
// references point, so the tests see that they were resolved before the first call.
class TestProbe : public Component {
public:
    std::string label;
    float speed = 0;
    engine::Color tint;
    int count = 0;
    Ref<GameObject> target;
    Ref<TestProbe> partner;
    engine::PrefabRef spawn;

    void onCreate() override;
    void onEnable() override { journal.push_back("enable " + label); }
    void onDisable() override { journal.push_back("disable " + label); }
    void onDestroy() override { journal.push_back("destroy " + label); }
    void update() override { journal.push_back("update " + label); }
    void lateUpdate() override { journal.push_back("late " + label); }
};

// Asks the scene manager for another scene from inside its own update, once, and goes on using
// itself afterwards: the old scene must still be there until the frame ends.
class SceneSwitcher : public Component {
public:
    std::string scene;
    int updates = 0;
    void update() override;
};

void registerTestComponents(engine::ComponentRegistry& registry);
engine::ComponentRegistry testRegistry();

// A world with the test components registered and a prefab library.
struct SceneWorld {
    SceneWorld();
    engine::ComponentRegistry registry;
    engine::World world;
    engine::PrefabLibrary& prefabs;
};

// A content folder of its own for one test, made the resource root while it lives.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;
    // Writes `<root>/<file>`, folders included ("Scenes/Bad.json").
    void write(std::string_view file, std::string_view text) const;
    void remove(std::string_view file) const;

private:
    testsupport::TempDir dir_{"scene-test"};
};

// {"objects": [<n> plain objects "Object 0".. with a probe each]}
std::string generatedScene(int objects, std::string_view labelPrefix);

} // namespace scenetest
