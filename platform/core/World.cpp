#include "platform/core/World.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
} // namespace

World::World() : routines_(time_) {}

World::~World() {
    tearingDown_ = true;
    routines_.stopEverything();
    // Components get their disable and destroy calls (so they leave the static channels they
    // joined) while the systems they use still exist.
    while (!roots_.empty())
        destroyNow(*roots_.back());
    systemIndex_.clear();
    while (!systems_.empty())
        systems_.pop_back();
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *owned;
    attachRoot(std::move(owned));
    if (parent) ref.setParent(parent, false);
    return ref;
}

void World::attachRoot(std::unique_ptr<GameObject> object) {
    if (object->scene_ != -1) object->scene_ = currentScene_;
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> World::detachRoot(GameObject& object) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    DUNGEON_ASSERT(it != roots_.end(), "object \"", object.name(),
                   "\" is not a root of this world");
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void World::keepAcrossLoads(GameObject& object) {
    GameObject& r = object.root();
    if (&r != &object)
        Log::warning("keepAcrossLoads: \"", object.name(), "\" is not a root; keeping its root");
    r.scene_ = -1;
}

void World::unloadSceneObjects() {
    for (std::size_t i = roots_.size(); i-- > 0;) {
        if (i >= roots_.size()) continue;
        if (roots_[i]->scene_ != -1) destroyNow(*roots_[i]);
    }
}

void World::destroy(GameObject& object, float delaySeconds) {
    if (object.destroyPending_) return;
    if (delaySeconds > 0) {
        delayedDestroys_.emplace_back(time_.time + delaySeconds, Ref<GameObject>(object));
        return;
    }
    markDestroyed(object);
    destroyQueue_.emplace_back(object);
}

void World::markDestroyed(GameObject& object) {
    object.destroyPending_ = true;
    for (auto& c : object.children_)
        markDestroyed(*c);
}

void World::destroy(Component& component) {
    if (component.destroyed_) return;
    componentDestroyQueue_.emplace_back(component);
}

void World::destroyImmediate(GameObject& object) {
    destroyNow(object);
}

GameObject* World::find(std::string_view path) const {
    std::size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = path.substr(0, slash);
        for (auto& r : roots_)
            if (r->name() == first && r->activeInHierarchy() && !r->destroyPending_)
                if (GameObject* o = r->findChild(path.substr(slash + 1)))
                    if (o->activeInHierarchy()) return o;
        return nullptr;
    }
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_ || o->destroyPending_) continue;
        if (o->name() == path) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_ || o->destroyPending_) continue;
        if (o->tag() == tag) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

void World::beginBatch() {
    ++batchDepth_;
}

void World::endBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Component>> created;
    created.swap(batchCreated_);
    for (auto& c : created)
        if (c) createComponent(*c);
    for (auto& c : created)
        if (c) refreshEnabled(*c);
}

void World::componentAdded(Component& c) {
    if (batchDepth_ > 0) {
        batchCreated_.emplace_back(c);
        return;
    }
    createComponent(c);
    if (!c.destroyed_) refreshEnabled(c);
}

void World::createComponent(Component& c) {
    if (c.created_ || c.destroyed_) return;
    c.created_ = true;
    c.onCreate();
}

void World::refreshEnabled(Component& c) {
    bool want =
        c.created_ && c.enabled_ && !c.destroyed_ && !tearingDown_ && c.owner_->activeInHierarchy();
    if (want && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.slot_ = behaviours_.size();
        behaviours_.push_back(&c);
        if (!c.started_) startPending_.emplace_back(c);
        c.onEnable();
    } else if (!want && c.enabledCalled_) {
        c.enabledCalled_ = false;
        if (c.slot_ != kNoSlot && c.slot_ < behaviours_.size() && behaviours_[c.slot_] == &c)
            behaviours_[c.slot_] = nullptr;
        c.slot_ = kNoSlot;
        c.onDisable();
    }
}

void World::hierarchyActivationChanged(GameObject& object, bool nowActive) {
    Ref<GameObject> guard = object;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!nowActive) routines_.stopAll(&c);
        refreshEnabled(c);
        if (!guard) return;
    }
    // A callback may move a child away or bring one in: walk the children present now, each
    // brought in line with where it is when its turn comes.
    std::vector<Ref<GameObject>> children;
    children.reserve(object.children_.size());
    for (auto& c : object.children_)
        children.emplace_back(c.get());
    for (auto& ref : children) {
        GameObject* child = ref.get();
        if (!child || !child->activeSelf_) continue;
        hierarchyActivationChanged(*child, child->activeInHierarchy());
        if (!guard) return;
    }
}

template <class Fn>
void World::forEachBehaviour(Fn fn) {
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && c->started_) fn(*c);
    }
}

void World::runStarts() {
    // start() may enable more components; those start in the same frame. A chain that is still
    // growing after this many rounds is a start that keeps enabling new components: the rest
    // waits for the next frame, and the chain is reported.
    constexpr int kStartRounds = 64;
    for (int round = 0; round < kStartRounds && !startPending_.empty(); ++round) {
        std::vector<Ref<Component>> pending;
        pending.swap(startPending_);
        for (auto& ref : pending) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->start();
        }
    }
    if (startPending_.empty()) return;
    const Component* next = nullptr;
    for (auto& ref : startPending_)
        if ((next = ref.get())) break;
    std::string where = next ? "\"" + next->gameObject().name() + "\"" : std::string("(gone)");
    Log::error("start chain still growing after ", kStartRounds, " rounds (next on object ", where,
               "): ", startPending_.size(), " components start next frame");
    DUNGEON_ASSERT(false, "start() calls keep enabling new components (next on object ", where,
                   ")");
}

void World::step(float dt) {
    if (dt < 0) dt = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    float capped = std::min(dt, time_.maximumDeltaTime);
    float delta = capped * time_.timeScale;
    time_.deltaTime = delta;
    time_.time += delta;

    runStarts();

    fixedAccumulator_ += delta;
    if (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
        // Inside a physics step the clock reads that step's time, so what a step schedules
        // (a delayed destroy, a cooldown) counts from when it happened, not from the frame's end.
        const double frameTime = time_.time;
        time_.deltaTime = time_.fixedDeltaTime;
        while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
            fixedAccumulator_ -= time_.fixedDeltaTime;
            time_.fixedTime += time_.fixedDeltaTime;
            time_.time = time_.fixedTime;
            forEachBehaviour([](Component& c) { c.fixedUpdate(); });
            for (auto& s : systems_)
                s->fixedStep(*this, time_.fixedDeltaTime);
            // What a step switched on (a trigger waking a room's enemies) starts before the next
            // step and the frame's update, not a frame late.
            runStarts();
        }
        time_.time = frameTime;
        time_.deltaTime = delta;
    }

    forEachBehaviour([](Component& c) { c.update(); });
    routines_.resumeReady();
    for (auto& s : systems_)
        s->update(*this, delta);
    forEachBehaviour([](Component& c) { c.lateUpdate(); });
    for (auto& s : systems_)
        s->lateUpdate(*this, delta);

    flushDestroyed();
    std::vector<std::function<void()>> actions;
    actions.swap(endOfFrame_);
    for (auto& a : actions)
        a();
    compactBehaviours();
}

void World::applicationPause(bool paused) {
    std::vector<Ref<Component>> targets;
    for (Component* c : behaviours_)
        if (c) targets.emplace_back(*c);
    for (auto& c : targets)
        if (c) c->onApplicationPause(paused);
}

void World::flushDestroyed() {
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].first <= time_.time + 1e-9) {
            Ref<GameObject> o = delayedDestroys_[i].second;
            delayedDestroys_.erase(delayedDestroys_.begin() + i);
            if (o) destroy(*o);
        } else {
            ++i;
        }
    }
    while (!componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(componentDestroyQueue_);
        for (auto& c : queue)
            if (c) destroyComponentNow(*c);
    }
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> queue;
        queue.swap(destroyQueue_);
        for (auto& o : queue)
            if (o) destroyNow(*o);
    }
}

void World::destroyComponentNow(Component& c) {
    Ref<Component> guard = c;
    routines_.stopAll(&c);
    c.destroyed_ = true;
    refreshEnabled(c);
    if (guard && c.created_) c.onDestroy();
    if (!guard) return;
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::disableSubtree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        routines_.stopAll(&c);
        c.destroyed_ = true;
        refreshEnabled(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        disableSubtree(*object.children_[i]);
}

void World::notifyDestroySubtree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.created_) c.onDestroy();
        c.created_ = false;
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        notifyDestroySubtree(*object.children_[i]);
}

bool World::subtreeHasLiveComponents(const GameObject& object) const {
    for (auto& c : object.components_)
        if (!c->destroyed_ || c->created_ || c->enabledCalled_) return true;
    for (auto& ch : object.children_)
        if (subtreeHasLiveComponents(*ch)) return true;
    return false;
}

void World::forgetSubtree(GameObject& object) {
    for (auto& c : object.components_) {
        routines_.stopAll(c.get());
        c->destroyed_ = true;
        c->created_ = false;
        if (c->enabledCalled_ && c->slot_ < behaviours_.size() && behaviours_[c->slot_] == c.get())
            behaviours_[c->slot_] = nullptr;
        c->enabledCalled_ = false;
        c->slot_ = kNoSlot;
    }
    for (auto& ch : object.children_)
        forgetSubtree(*ch);
}

void World::destroyNow(GameObject& object) {
    Ref<GameObject> guard = object;
    // onDisable and onDestroy may add components or children to the dying object; they go with
    // it, with their own calls, so nothing of it is left in the update list.
    for (int pass = 0; pass < 8; ++pass) {
        markDestroyed(object);
        disableSubtree(object);
        if (!guard) return;
        notifyDestroySubtree(object);
        if (!guard) return;
        if (!subtreeHasLiveComponents(object)) break;
        if (pass == 7) {
            Log::error("object \"", object.name(), "\" keeps gaining components while destroyed");
            forgetSubtree(object);
        }
    }
    // Callbacks may have moved the object; find it where it is now.
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = object.parent_) {
        auto& list = p->children_;
        auto it =
            std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &object; });
        if (it == list.end()) return;
        owned = std::move(*it);
        list.erase(it);
    } else {
        auto it =
            std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
        if (it == roots_.end()) return;
        owned = std::move(*it);
        roots_.erase(it);
    }
    owned.reset();
}

void World::compactBehaviours() {
    auto it = std::remove(behaviours_.begin(), behaviours_.end(), nullptr);
    if (it == behaviours_.end()) return;
    behaviours_.erase(it, behaviours_.end());
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->slot_ = i;
}

std::size_t World::objectCount() const {
    std::size_t n = 0;
    std::vector<const GameObject*> stack;
    for (auto& r : roots_)
        stack.push_back(r.get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        ++n;
        for (std::size_t i = 0; i < o->childCount(); ++i)
            stack.push_back(o->child(i));
    }
    return n;
}

} // namespace engine
