#pragma once
// Reads a scene or prefab file into object descriptions (SceneNode.h): every key is checked, every
// component type and field name is looked up in the registry, prefab instances are expanded
// through the prefab library (which reads each prefab once) and their overrides applied. Nothing
// is created in a world here; SceneBuilder does that.
//
// A scene is read a few objects at a time, so a background load can spread the reading over
// frames and report how far it got.

#include "platform/resources/LoadResult.h"
#include "platform/scene/SceneNode.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class PrefabLibrary;

// A documented part of the file format, for the component reference.
struct SceneFormatKey {
    std::string_view key;
    std::string_view doc;
};
struct SceneFormatSection {
    std::string_view title;
    std::vector<SceneFormatKey> keys;
};

class SceneReader {
public:
    // `source` holds the parsed file; a prefab file describes one object (the prefab's root), a
    // scene file is {"objects": [...]}.
    SceneReader(std::shared_ptr<SceneSource> source, const ComponentRegistry& registry,
                PrefabLibrary& prefabs);

    // Reads up to `budget` more object descriptions; true once the file is read or has failed.
    bool step(std::size_t budget);
    // Reads the rest at once.
    LoadResult<void> run();

    bool finished() const { return failed_ || work_.empty(); }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Descriptions read so far against those written in the file, from 0 to 1.
    float progress() const;

    // The file's root objects (a prefab has one), and every file they point into.
    std::vector<ObjectNode>& roots() { return roots_; }
    std::vector<std::shared_ptr<const SceneSource>>& sources() { return sources_; }
    // Objects described, prefab contents included.
    std::size_t objectCount() const { return objectCount_; }

    // Every key the reader accepts, with its doc line.
    static std::vector<SceneFormatSection> formatReference();

    struct Work {
        const Json* json = nullptr;
        ObjectNode* node = nullptr;
        std::string parentPath; // path of names in the file ("Room/Door"), empty at the roots
        std::string label;      // how to call the object before its name is known
        int depth = -1;         // below the prefab's root; -1 in a scene
    };

private:
    void fail(std::string message);
    void read(Work work);
    void readInstance(Work& work, const std::string& path);
    void pushChildren(ObjectNode& node, const Json& children, const std::string& path, int depth);
    void addSources(const std::vector<std::shared_ptr<const SceneSource>>& more);

    std::shared_ptr<SceneSource> source_;
    const ComponentRegistry& registry_;
    PrefabLibrary& prefabs_;
    std::vector<ObjectNode> roots_;
    std::vector<std::shared_ptr<const SceneSource>> sources_;
    std::vector<Work> work_; // a stack: the next description to read is at the back
    std::size_t written_ = 0;
    std::size_t read_ = 0;
    std::size_t objectCount_ = 0;
    bool failed_ = false;
    std::string error_;
};

} // namespace engine
