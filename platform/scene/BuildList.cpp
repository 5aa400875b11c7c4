/*
 * Loads the ordered list of scene names from a JSON resource and translates between a name and its
 * position. load checks the whole file before it builds a BuildList, so a failure never yields a
 * partial list. An empty array is accepted and gives a list of size 0.
 */
#include "platform/scene/BuildList.h"

#include "platform/resources/JsonResource.h"

#include <algorithm>

namespace engine {

LoadResult<BuildList> BuildList::load(std::string_view resourcePath) {
    LoadResult<JsonDocument> loaded = loadJsonResource(resourcePath);
    if (!loaded) return LoadFailure{loaded.error()};
    const JsonDocument& doc = loaded.value();
    const nlohmann::json& j = doc.root;
    if (!j.is_object()) return LoadFailure{doc.place(j) + ": expected {\"scenes\": [...]}"};
    for (const auto& [key, value] : j.items())
        // "scenes": scene names in build order; a name is the file under Scenes/ without ".json".
        if (key != "scenes")
            return LoadFailure{doc.placeOfKey(j, key) + ": unknown key \"" + key + "\""};
    auto scenes = j.find("scenes");
    // Placed at the value when it has the wrong type, or at the root object when the key is
    // absent.
    if (scenes == j.end() || !scenes->is_array())
        return LoadFailure{doc.place(scenes == j.end() ? j : *scenes) +
                           ": \"scenes\" must be an array of scene names"};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& n = (*scenes)[i];
        std::string at = doc.place(n) + ": \"scenes\"[" + std::to_string(i) + "]: ";
        // The type test must come first: get_ref throws when the value is not a string.
        if (!n.is_string() || n.get_ref<const std::string&>().empty())
            return LoadFailure{at + "expected a scene name"};
        // indexOf returns the first match, so with "A", "B", "A" nameAt(2) would give "A" but
        // indexOf("A") would give 0.
        if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end())
            return LoadFailure{at + "\"" + n.get<std::string>() + "\" is listed twice"};
        names.push_back(n.get<std::string>());
    }
    return BuildList(std::move(names));
}

int BuildList::indexOf(std::string_view sceneName) const {
    auto it = std::find(scenes_.begin(), scenes_.end(), sceneName);
    return it == scenes_.end() ? -1 : static_cast<int>(it - scenes_.begin());
}

// The pointer refers into the list's own storage, so it is valid only while the list lives
// unchanged.
const std::string* BuildList::nameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) return nullptr;
    return &scenes_[buildIndex];
}

} // namespace engine
