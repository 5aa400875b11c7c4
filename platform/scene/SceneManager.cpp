/*
 * Moves the world between scenes by taking a SceneLoadOperation through opening, reading, ready
 * and activation to done. The public calls differ in who drives it: loadScene queues a full read
 * and activation for the end of the frame, loadSceneAsync leaves the operation to update, which
 * reads a slice per call, and loadSceneNow does everything on the spot. A request the build list
 * cannot match is failed when it is created, and all three paths then leave it alone. They share
 * read and activate, and activate swaps the scenes inside one world batch.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneReader.h"

#include <limits>
#include <unordered_set>

namespace engine {

namespace {
// A budget that is not reached in practice: the reader runs out of work first, so a single read
// call ends in ready or in failure.
constexpr std::size_t kEverything = std::numeric_limits<std::size_t>::max();

// Words the build list for an error message: scenes Menu and Game give: it has "Menu", "Game".
std::string listed(const BuildList& list) {
    std::string out;
    for (const auto& s : list.scenes())
        out += (out.empty() ? "\"" : ", \"") + s + "\"";
    return out.empty() ? "it is empty" : "it has " + out;
}
} // namespace

SceneManager::SceneManager(World& world, PrefabLibrary& prefabs, BuildList buildList)
    : world_(world), prefabs_(prefabs), buildList_(std::move(buildList)) {}

// An unknown name still yields an operation, already failed, so the caller gets an error to read
// and not a null pointer.
std::shared_ptr<SceneLoadOperation> SceneManager::byName(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name), buildList_.indexOf(name));
    if (op->buildIndex() < 0)
        failed(*op, "scene \"" + std::string(name) + "\" is not in the build list (" +
                        listed(buildList_) + ")");
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::byIndex(int index) {
    // A null name means the index is outside the list; the operation then has an empty scene name
    // and is failed before it is handed out.
    const std::string* name = buildList_.nameAt(index);
    auto op = std::make_shared<SceneLoadOperation>(name ? *name : std::string(), index);
    if (!name)
        failed(*op, "no scene at build index " + std::to_string(index) + " (the build list has " +
                        std::to_string(buildList_.size()) + ")");
    return op;
}

std::shared_ptr<SceneLoadOperation>
SceneManager::atEndOfFrame(std::shared_ptr<SceneLoadOperation> op) {
    if (op->isDone()) return op;
    // The callback holds its own reference to the operation, so the load goes on when the caller
    // drops the returned pointer. The manager is held by plain pointer and must still exist when
    // the callback runs.
    world_.runAtEndOfFrame([this, op] {
        read(*op, kEverything);
        if (!op->isDone()) activate(*op);
    });
    return op;
}

std::shared_ptr<SceneLoadOperation>
SceneManager::inBackground(std::shared_ptr<SceneLoadOperation> op) {
    if (!op->isDone()) background_.push_back(op);
    return op;
}

LoadResult<void> SceneManager::now(std::shared_ptr<SceneLoadOperation> op) {
    // Each step may end the operation by failing it, so isDone is asked again before the next one.
    if (!op->isDone()) read(*op, kEverything);
    if (!op->isDone()) activate(*op);
    if (op->failed()) return LoadFailure{op->error()};
    return {};
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadScene(std::string_view sceneName) {
    return atEndOfFrame(byName(sceneName));
}
std::shared_ptr<SceneLoadOperation> SceneManager::loadScene(int buildIndex) {
    return atEndOfFrame(byIndex(buildIndex));
}
std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view sceneName) {
    return inBackground(byName(sceneName));
}
std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(int buildIndex) {
    return inBackground(byIndex(buildIndex));
}
LoadResult<void> SceneManager::loadSceneNow(std::string_view sceneName) {
    return now(byName(sceneName));
}
LoadResult<void> SceneManager::loadSceneNow(int buildIndex) {
    return now(byIndex(buildIndex));
}

void SceneManager::update(World&, float) {
    // Finished operations leave the queue here, on the update after they ended. Only the front one
    // is worked on, so a load held at 0.9 also holds back those behind it.
    while (!background_.empty() && background_.front()->isDone())
        background_.pop_front();
    if (background_.empty()) return;
    std::shared_ptr<SceneLoadOperation> op = background_.front();
    using Stage = SceneLoadOperation::Stage;
    if (op->stage_ == Stage::opening || op->stage_ == Stage::reading) read(*op, objectsPerFrame_);
    // Tested after the read above, so a scene whose last objects were read in this call can be
    // activated at the end of the same frame.
    if (op->stage_ == Stage::ready && op->allowSceneActivation) {
        // The stage changes before the callback is queued, so another update cannot queue a second
        // activation for the same operation.
        op->stage_ = Stage::activating;
        world_.runAtEndOfFrame([this, op] { activate(*op); });
    }
}

void SceneManager::read(SceneLoadOperation& op, std::size_t budget) {
    using Stage = SceneLoadOperation::Stage;
    // Opening goes straight on to reading, so the first call also spends its budget on objects.
    if (op.stage_ == Stage::opening) {
        auto source = SceneLoader::open(op.sceneName());
        if (!source) return failed(op, source.error());
        op.reader_ = std::make_unique<SceneReader>(source.value(), prefabs_.registry(), prefabs_);
        op.stage_ = Stage::reading;
    }
    if (op.stage_ != Stage::reading) return;
    op.reader_->step(budget);
    if (op.reader_->failed()) return failed(op, op.reader_->error());
    if (op.reader_->finished()) {
        op.stage_ = Stage::ready;
        op.progress_ = 0.9f;
    } else {
        // Reading fills the first nine tenths of the bar: a reader that is half way, at 0.5, shows
        // as 0.45.
        op.progress_ = 0.9f * op.reader_->progress();
    }
}

void SceneManager::activate(SceneLoadOperation& op) {
    using Stage = SceneLoadOperation::Stage;
    // ready comes from loadScene and loadSceneNow, activating from update; in other stages there
    // is no fully read scene to build.
    if (op.stage_ != Stage::ready && op.stage_ != Stage::activating) return;
    SceneReader& reader = *op.reader_;

    // Gathered before the build so that no new root gets in, and held as Refs because destroying
    // objects changes the list of roots. Roots with scene -1 are the ones kept across loads.
    std::vector<Ref<GameObject>> old;
    for (const auto& root : world_.roots())
        if (root->scene() != -1) old.emplace_back(*root);
    const int previousScene = world_.currentScene();
    world_.setCurrentScene(op.buildIndex());
    // What belongs to a scene (content caches) is let go before the new one loads its own.
    StaticState::resetScene();

    // Inside the batch nothing runs while the scene is built, so its roots are the ones added
    // after the old scene's.
    const std::size_t firstNew = world_.roots().size();
    world_.beginBatch();
    SceneBuilder builder(world_, &prefabs_, reader.sources().front()->file);
    auto built = builder.build(reader.roots());
    if (!built) {
        // The old objects have not been destroyed yet and build has removed its own, so putting
        // the scene index back leaves the old scene current.
        world_.setCurrentScene(previousScene);
        world_.endBatch();
        return failed(op, built.error());
    }
    // The new scene and what is kept across loads.
    std::unordered_set<const GameObject*> standing;
    // Must run before anything is destroyed, while positions still tell old from new. With 3 roots
    // before the build and 2 built, firstNew is 3: roots 3 and 4 stand, and so does any of 0 to 2
    // whose scene is -1.
    for (std::size_t i = 0; i < world_.roots().size(); ++i) {
        const GameObject* root = world_.roots()[i].get();
        if (i >= firstNew || root->scene() == -1) standing.insert(root);
    }
    world_.destroyImmediate(old);
    // What the old scene made while it went (a dying enemy's loot) belongs to it, not to the new
    // scene; still inside the batch, it goes without a call.
    std::vector<Ref<GameObject>> leftovers;
    for (const auto& root : world_.roots())
        if (root->scene() != -1 && !standing.contains(root.get())) leftovers.emplace_back(*root);
    world_.destroyImmediate(leftovers);
    // Set before the batch ends, so that components coming alive in endBatch already see the new
    // scene's name and index.
    currentName_ = op.sceneName();
    currentIndex_ = op.buildIndex();
    // Copied out now because op.finish() frees the reader that this reference points to.
    const std::size_t objects = reader.objectCount();
    world_.endBatch();

    // Comes after endBatch, so isDone turns true only when the new components have had their first
    // calls.
    op.finish();
    Log::info("scene: loaded \"", currentName_, "\" (build index ", currentIndex_, ", ", objects,
              " objects)");
    sceneLoaded.raise(currentName_, currentIndex_);
}

void SceneManager::failed(SceneLoadOperation& op, std::string message) {
    // Logged first, since fail takes the message over by move.
    Log::error("scene: ", message);
    op.fail(std::move(message));
}

} // namespace engine
