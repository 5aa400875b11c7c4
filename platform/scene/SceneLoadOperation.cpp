/*
 * Ends a scene load in one of two ways, both of which mark it done and free the reader: failure
 * keeps the message and the progress reached, success sets progress to 1.
 */
#include "platform/scene/SceneLoadOperation.h"

#include "platform/scene/SceneReader.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(std::string sceneName, int buildIndex)
    : sceneName_(std::move(sceneName)), buildIndex_(buildIndex) {}

// Defined here, where SceneReader is a complete type, as the unique_ptr to it needs.
SceneLoadOperation::~SceneLoadOperation() = default;

void SceneLoadOperation::fail(std::string message) {
    stage_ = Stage::done;
    done_ = true;
    failed_ = true;
    error_ = std::move(message);
    reader_.reset();
}

void SceneLoadOperation::finish() {
    stage_ = Stage::done;
    done_ = true;
    progress_ = 1;
    reader_.reset();
}

} // namespace engine
