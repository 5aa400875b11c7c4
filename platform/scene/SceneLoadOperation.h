#pragma once
// A scene load in progress, as the loading screen watches it:
//   auto load = scenes.loadSceneAsync(1);
//   load->allowSceneActivation = false;   // keep the loading screen up
//   ... every frame: bar = load->progress(); if (load->progress() >= 0.9f) allow it ...
// progress() rises from 0 to 0.9 while the file is read a few objects per frame, stays at 0.9
// while activation is held back, and is 1 once the scene has replaced the old one.

#include "platform/scene/SceneNode.h"

#include <memory>
#include <string>

namespace engine {

class SceneReader;

class SceneLoadOperation {
public:
    SceneLoadOperation(std::string sceneName, int buildIndex);
    ~SceneLoadOperation();
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    const std::string& sceneName() const { return sceneName_; }
    int buildIndex() const { return buildIndex_; }

    float progress() const { return progress_; }
    // True once the scene is loaded, or the load has failed.
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    // While false, a scene that has been read waits at 0.9 instead of replacing the current one.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    enum class Stage { opening, reading, ready, activating, done };

    void fail(std::string message);
    void finish();

    std::string sceneName_;
    int buildIndex_;
    Stage stage_ = Stage::opening;
    std::unique_ptr<SceneReader> reader_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

} // namespace engine
