#pragma once
// Rules the game's content must keep that no file format can state: "the game scene has an object
// named GameManager", "the quest indicator is the NPC's fifth child". Each game folder that
// addresses content by name or position writes its rules down here, and the content check of the
// program runs them against the scene as loaded, so a layout edit that breaks a lookup is caught
// before anyone plays.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// What a check found: where (a scene, a file, an object path) and what is wrong.
struct ContentProblem {
    std::string where;
    std::string what;
};

class ContentReport {
public:
    void add(std::string where, std::string what);
    const std::vector<ContentProblem>& problems() const { return problems_; }
    bool clean() const { return problems_.empty(); }

private:
    std::vector<ContentProblem> problems_;
};

// A rule about one scene, run with the scene loaded into `world` (its objects are the roots).
struct SceneRule {
    std::string scene;
    std::string name; // what the rule checks, for the report
    std::function<void(World& world, ContentReport& report)> check;
};

// Lookups the rules share. A root object by name, active or not.
GameObject* findRoot(World& world, std::string_view name);
// "GameUI/HUD/Gold": the object under the root along the names; null when a step is missing.
GameObject* findPath(World& world, std::string_view path);
// The object's path from its root, for messages.
std::string pathOf(const GameObject& object);

} // namespace engine
