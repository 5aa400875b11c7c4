#pragma once
// The scenes of the game by build index, from content/Scenes/BuildList.json:
//   {"scenes": ["Loading", "GameScene", "Ondrak"]}
// Index 0 is the scene the game starts with.

#include "platform/resources/LoadResult.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BuildList {
public:
    BuildList() = default;
    explicit BuildList(std::vector<std::string> scenes) : scenes_(std::move(scenes)) {}

    // Reads the list; fails naming the file for bad JSON, unknown keys, empty or repeated names.
    static LoadResult<BuildList> load(std::string_view resourcePath = "Scenes/BuildList");

    // The build index of a scene, or -1 when it is not in the list.
    int indexOf(std::string_view sceneName) const;
    // The scene at a build index, or null.
    const std::string* nameAt(int buildIndex) const;
    std::size_t size() const { return scenes_.size(); }
    const std::vector<std::string>& scenes() const { return scenes_; }

private:
    std::vector<std::string> scenes_;
};

} // namespace engine
