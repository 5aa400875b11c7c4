/*
 * Owns the object tree and takes its components through create, enable, start, per-frame calls,
 * disable and destroy. A component that becomes enabled is entered in the lists that step walks,
 * and leaves a null hole there when disabled, which is closed once the frame's walks are over.
 * Destruction is normally queued and carried out near the end of step: the callbacks run first,
 * then the object is unlinked from the list that owns it. Objects and components remember their
 * slot in these lists, so code that moves an entry must also update its slot. Callbacks may change
 * the tree at nearly any point, hence the Ref guards, the swapped queues and the loops by index.
 */
#include "platform/core/World.h"

#include "platform/core/Assert.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
// The largest std::size_t value, so it fails each "slot < list.size()" test and can mark something
// that is in no list.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
} // namespace

World::World() : routines_(time_) {}

World::~World() {
    // Set before the first callback: from here on refreshEnabled enables nothing, so a component
    // added during teardown is not switched on, while onDisable calls still go out.
    tearingDown_ = true;
    routines_.stopEverything();
    // Components get their disable and destroy calls (so they leave the static channels they
    // joined) while the systems they use still exist.
    while (!roots_.empty())
        destroyNow(*roots_.back());
    // Emptied before the systems go, so a lookup made from a system's destructor finds null and
    // not a pointer to a system already gone. The systems then go last added first.
    systemIndex_.clear();
    while (!systems_.empty())
        systems_.pop_back();
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *owned;
    // The object enters the roots even when a parent is given, and setParent moves it from there.
    // The reference stays good because moving the unique_ptr does not move the object.
    attachRoot(std::move(owned));
    if (parent) ref.setParent(parent, false);
    return ref;
}

void World::attachRoot(std::unique_ptr<GameObject> object) {
    // A scene_ of -1 is the mark left by keepAcrossLoads. It survives here, while any other object
    // that becomes a root joins the current scene.
    if (object->scene_ != -1) object->scene_ = currentScene_;
    object->slot_ = roots_.size();
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> World::takeOut(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    // The slot gives the place without a search, but it is checked against the list before use, so
    // a wrong slot can't take out a sibling.
    const std::size_t slot = object.slot_;
    const bool listed = slot < list.size() && list[slot].get() == &object;
    DUNGEON_ASSERT(listed, "object \"", object.name(), "\" is not in ",
                   object.parent_ ? "its parent's list of children" : "the roots of this world");
    if (!listed) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(list[slot]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot));
    // Later siblings moved down by one. Taking slot 1 out of five leaves four, and the entries now
    // at 1, 2 and 3 get new slots.
    for (std::size_t i = slot; i < list.size(); ++i)
        list[i]->slot_ = i;
    owned->slot_ = kNoSlot;
    return owned;
}

void World::unlink(GameObject& object) {
    if (object.unlinkPending_) return;
    if (sweepDepth_ == 0) {
        // The returned owner is reset at once, which frees the object: outside a sweep, the
        // caller's reference is dead after unlink.
        takeOut(object).reset();
        return;
    }
    object.unlinkPending_ = true;
    if (GameObject* p = object.parent_) {
        // The flag puts a parent in the list once, however many of its children are destroyed in
        // the same sweep.
        if (!p->sweepListed_) {
            p->sweepListed_ = true;
            sweepParents_.emplace_back(*p);
        }
    } else {
        sweepRoots_ = true;
    }
}

void World::endSweep() {
    if (--sweepDepth_ > 0) return;
    // Survivors keep their order; the swept go only after every list is done, since a swept
    // parent may still have a list of its own to sweep.
    std::vector<std::unique_ptr<GameObject>> swept;
    // Closes the gaps in one pass. With A, B, C and B pending, A stays at 0, B goes to swept, C
    // moves from 2 to 1 and takes slot 1, and the list shrinks to two.
    auto sweep = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->unlinkPending_) {
                swept.push_back(std::move(list[i]));
                continue;
            }
            if (kept != i) list[kept] = std::move(list[i]);
            list[kept]->slot_ = kept;
            ++kept;
        }
        list.resize(kept);
    };
    std::vector<Ref<GameObject>> parents;
    // Taken out first, so the member list is already empty for a sweep started by anything that
    // runs later in this function.
    parents.swap(sweepParents_);
    for (auto& p : parents)
        if (p) {
            p->sweepListed_ = false;
            sweep(p->children_);
        }
    if (sweepRoots_) sweep(roots_);
    sweepRoots_ = false;
    // The objects are freed here, when the lists and slots are in order again and sweepRoots_ is
    // cleared, so their destructors meet a consistent tree.
    swept.clear();
}

void World::keepAcrossLoads(GameObject& object) {
    GameObject& r = object.root();
    if (&r != &object)
        Log::warning("keepAcrossLoads: \"", object.name(), "\" is not a root; keeping its root");
    r.scene_ = -1;
}

void World::unloadSceneObjects() {
    std::vector<Ref<GameObject>> scene;
    // Collected back to front, so the newest roots are destroyed first, as in the destructor.
    // Roots already marked by an open sweep have had their destruction and are left out.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if ((*it)->scene_ != -1 && !(*it)->unlinkPending_) scene.emplace_back(it->get());
    destroyImmediate(scene);
}

void World::destroy(GameObject& object, float delaySeconds) {
    if (object.destroyPending_) return;
    if (delaySeconds > 0) {
        // The object is not marked yet, so it can still be found, and destroyed sooner, while it
        // waits. The due moment is in game time: a delay of 2 asked for at time 10 is due at 12,
        // and a time scale of 0 holds it back.
        delayedDestroys_.emplace_back(time_.time + delaySeconds, Ref<GameObject>(object));
        return;
    }
    // Marked at once, so find passes over the subtree for the rest of the frame, although its
    // components keep running until the flush. A later destroy of a marked child returns early,
    // since it goes with its parent.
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
    // The component is not marked here and keeps running until the flush. A second call queues it
    // again, but that entry's Ref is empty when its turn comes.
    componentDestroyQueue_.emplace_back(component);
}

void World::destroyImmediate(GameObject& object) {
    destroyNow(object);
}

void World::destroyImmediate(const std::vector<Ref<GameObject>>& objects) {
    // Nothing unlinked is freed until the sweep ends, so a list may name both an object and its
    // child: the child's second turn finds its callbacks already delivered.
    beginSweep();
    for (auto& o : objects)
        if (o) destroyNow(*o);
    endSweep();
}

GameObject* World::find(std::string_view path) const {
    std::size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        // "GameUI/Panel/Text" splits into "GameUI", compared with the roots, and "Panel/Text",
        // handed to findChild. A path therefore has to start at a root, and roots of the same name
        // are tried in order until one leads to an active object.
        std::string_view first = path.substr(0, slash);
        for (auto& r : roots_)
            if (r->name() == first && r->activeInHierarchy() && !r->destroyPending_)
                if (GameObject* o = r->findChild(path.substr(slash + 1)))
                    if (o->activeInHierarchy()) return o;
        return nullptr;
    }
    return findByName(path, false);
}

GameObject* World::findIncludingInactive(std::string_view name) const {
    return findByName(name, true);
}

GameObject* World::findByName(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> stack;
    // Pushed in reverse because the stack hands back the last entry first. Roots A (with child A1)
    // and B are visited as A, A1, B.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping happens before the children are pushed, so an inactive or dying object hides
        // everything below it.
        if ((!includeInactive && !o->activeSelf_) || o->destroyPending_) continue;
        if (o->name() == name) return o;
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
    // The depth is already zero, so a component added by one of these callbacks is created and
    // enabled on the spot and does not join this list. The Refs cover components that a callback
    // destroys before their turn.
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
    // Set before the call, so a nested request made from onCreate can't run it twice.
    c.created_ = true;
    c.onCreate();
}

void World::refreshEnabled(Component& c) {
    // Compares what the component should be with the last call it got, so asking again without a
    // change does nothing. Both onEnable and onDisable are sent from here, which keeps them in
    // alternation.
    bool want =
        c.created_ && c.enabled_ && !c.destroyed_ && !tearingDown_ && c.owner_->activeInHierarchy();
    if (want && !c.enabledCalled_) {
        // The flag and the lists are settled before the callback, which may switch the component
        // again or destroy it. Nothing reads the component after onEnable or onDisable returns.
        c.enabledCalled_ = true;
        enlist(c);
        if (!c.started_) startPending_.emplace_back(c);
        c.onEnable();
    } else if (!want && c.enabledCalled_) {
        c.enabledCalled_ = false;
        delist(c);
        c.onDisable();
    }
}

void World::hierarchyActivationChanged(GameObject& object, bool nowActive) {
    Ref<GameObject> guard = object;
    // By index and with the size read each time, since onEnable may add components and make the
    // vector reallocate.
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
        // A child that is switched off itself was inactive before and stays so, hence its subtree
        // needs no calls.
        if (!child || !child->activeSelf_) continue;
        hierarchyActivationChanged(*child, child->activeInHierarchy());
        if (!guard) return;
    }
}

void World::enlist(Component& c) {
    c.slot_ = behaviours_.size();
    behaviours_.push_back(&c);
    for (int h = 0; h < Component::kHooks; ++h) {
        // Each set bit names one list: a hooks_ value of 5 has bits 0 and 2 set, so the component
        // joins lists 0 and 2 and costs nothing in the walks of the others.
        if (!(c.hooks_ & (1u << h))) continue;
        c.hookSlots_[h] = hookLists_[h].size();
        hookLists_[h].push_back(&c);
    }
}

void World::delist(Component& c) {
    auto take = [&](std::vector<Component*>& list, std::size_t& slot) {
        // The entry is nulled, not erased, because a walk over this list may be the caller:
        // erasing would shift the rest and make the walk skip one. The test also lets a component
        // that is not in this list pass through unharmed.
        if (slot < list.size() && list[slot] == &c) {
            list[slot] = nullptr;
            delisted_ = true;
        }
        slot = kNoSlot;
    };
    take(behaviours_, c.slot_);
    for (int h = 0; h < Component::kHooks; ++h)
        take(hookLists_[h], c.hookSlots_[h]);
}

template <class Fn>
void World::forEachWithHook(Component::Hook hook, Fn fn) {
    const std::vector<Component*>& list = hookLists_[hook];
    // The size is fixed at the start, so components enabled during the walk wait for the next one.
    // Entries are read by index because the list may grow, and reallocate, meanwhile.
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Components live apart from each other in memory; asking for one some places ahead
        // keeps a large scene's frame from waiting on memory at every component.
        if (i + 16 < n) __builtin_prefetch(list[i + 16]);
        Component* c = list[i];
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
            // A component switched off and on again before its start is queued twice, and started_
            // drops the second entry. One that is off now is dropped too, and refreshEnabled
            // queues it again when it is next enabled.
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
    // The cap comes before the scale, and unscaled time ignores both. With a cap of 0.1 and a
    // scale of 0.5, a dt of 0.5 gives a delta of 0.05 while unscaledTime gains the full 0.5.
    float capped = std::min(dt, time_.maximumDeltaTime);
    float delta = capped * time_.timeScale;
    time_.deltaTime = delta;
    time_.time += delta;

    runStarts();

    fixedAccumulator_ += delta;
    // What is left over carries into the next frame: with steps of 0.02, a delta of 0.05 runs two
    // steps and keeps 0.01. The small tolerance lets a sum that rounding left just short of a full
    // step still count as one.
    if (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
        // Inside a physics step the clock reads that step's time, so what a step schedules
        // (a delayed destroy, a cooldown) counts from when it happened, not from the frame's end.
        const double frameTime = time_.time;
        time_.deltaTime = time_.fixedDeltaTime;
        while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
            fixedAccumulator_ -= time_.fixedDeltaTime;
            time_.fixedTime += time_.fixedDeltaTime;
            time_.time = time_.fixedTime;
            forEachWithHook(Component::fixedUpdateHook, [](Component& c) { c.fixedUpdate(); });
            for (auto& s : systems_)
                s->fixedStep(*this, time_.fixedDeltaTime);
            // What a step switched on (a trigger waking a room's enemies) starts before the next
            // step and the frame's update, not a frame late.
            runStarts();
        }
        time_.time = frameTime;
        time_.deltaTime = delta;
    }

    forEachWithHook(Component::updateHook, [](Component& c) { c.update(); });
    routines_.resumeReady();
    for (auto& s : systems_)
        s->update(*this, delta);
    forEachWithHook(Component::lateUpdateHook, [](Component& c) { c.lateUpdate(); });
    for (auto& s : systems_)
        s->lateUpdate(*this, delta);

    flushDestroyed();
    std::vector<std::function<void()>> actions;
    // Swapped out first, so an action that queues another leaves it for the next frame and the
    // loop does not walk a growing vector.
    actions.swap(endOfFrame_);
    for (auto& a : actions)
        a();
    // Closing holes changes slots, so it waits until the frame's walks are done.
    compactBehaviours();
}

void World::applicationPause(bool paused) {
    // Collected before the first call, since a callback may enable, disable or destroy components.
    // Disabled components are not in the list and do not hear of the pause.
    std::vector<Ref<Component>> targets;
    for (Component* c : behaviours_)
        if (c) targets.emplace_back(*c);
    for (auto& c : targets)
        if (c) c->onApplicationPause(paused);
}

void World::flushDestroyed() {
    if (!delayedDestroys_.empty()) {
        std::vector<Ref<GameObject>> due;
        std::size_t waiting = 0;
        for (std::size_t i = 0; i < delayedDestroys_.size(); ++i) {
            if (delayedDestroys_[i].first <= time_.time + 1e-9) {
                due.push_back(std::move(delayedDestroys_[i].second));
                continue;
            }
            // Objects still waiting are packed to the front in their old order, and resize then
            // cuts off the tail.
            if (waiting != i) delayedDestroys_[waiting] = std::move(delayedDestroys_[i]);
            ++waiting;
        }
        delayedDestroys_.resize(waiting);
        // With no delay given, destroy puts the object in destroyQueue_, which is emptied further
        // down in this same flush.
        for (auto& o : due)
            if (o) destroy(*o);
    }
    // Repeats because onDisable and onDestroy may destroy more components, which then go in the
    // same flush. Those queued by the object destruction below wait for the next one.
    while (!componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(componentDestroyQueue_);
        for (auto& c : queue)
            if (c) destroyComponentNow(*c);
    }
    beginSweep();
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> queue;
        queue.swap(destroyQueue_);
        for (auto& o : queue)
            if (o) destroyNow(*o);
    }
    endSweep();
}

void World::destroyComponentNow(Component& c) {
    Ref<Component> guard = c;
    routines_.stopAll(&c);
    // Set before refreshEnabled, which then sees the component as unwanted and sends onDisable if
    // it was enabled.
    c.destroyed_ = true;
    refreshEnabled(c);
    if (guard && c.created_) {
        c.created_ = false;
        c.onDestroy();
    }
    if (!guard) return;
    auto& list = c.owner_->components_;
    // Looked up after the callbacks, since they may have added or removed components and shifted
    // its place. Erasing the entry frees the component.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Runs over the whole subtree before notifyDestroySubtree starts, so components present from the
// outset have had onDisable before the first onDestroy of the pass.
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
        if (!c.created_) continue;
        // Cleared first: an onDestroy that destroys an ancestor at once is not called again.
        c.created_ = false;
        c.onDestroy();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        notifyDestroySubtree(*object.children_[i]);
}

bool World::subtreeHasLiveComponents(const GameObject& object) const {
    // After a pass, this holds for a component that a callback added too late to be treated in
    // full, and it makes destroyNow go round again.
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
        // Delisted directly, as refreshEnabled would call onDisable and could add yet more
        // components. Leaving it listed would keep a raw pointer to a component about to be freed.
        if (c->enabledCalled_) delist(*c);
        c->enabledCalled_ = false;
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
        // A callback may have destroyed an ancestor at once and this object with it, and then the
        // reference must not be touched.
        if (!guard) return;
        notifyDestroySubtree(object);
        if (!guard) return;
        if (!subtreeHasLiveComponents(object)) break;
        if (pass == 7) {
            Log::error("object \"", object.name(), "\" keeps gaining components while destroyed");
            forgetSubtree(object);
        }
    }
    // Callbacks may have moved the object; its slot says where it is now.
    unlink(object);
}

void World::compactBehaviours() {
    if (!delisted_) return;
    delisted_ = false;
    auto compact = [](std::vector<Component*>& list, auto slotOf) {
        // Keeps the order of the rest, so call order survives. From a, null, b the list becomes a,
        // b, and b's slot goes from 2 to 1. Each list has its own slot field, which slotOf picks.
        auto it = std::remove(list.begin(), list.end(), nullptr);
        if (it == list.end()) return;
        list.erase(it, list.end());
        for (std::size_t i = 0; i < list.size(); ++i)
            slotOf(*list[i]) = i;
    };
    compact(behaviours_, [](Component& c) -> std::size_t& { return c.slot_; });
    for (int h = 0; h < Component::kHooks; ++h)
        compact(hookLists_[h], [h](Component& c) -> std::size_t& { return c.hookSlots_[h]; });
}

ComponentIndex& World::makeIndex(std::type_index type, ComponentIndex::Cast cast) const {
    auto& slot = indexes_[type];
    slot = std::make_unique<ComponentIndex>(cast);
    // Dynamic types already met are sorted into the indexes again as they next appear.
    indexesOf_.clear();
    // Components added before this first query never reached the new index, so the walk gathers
    // them. Later ones come in through indexComponent.
    std::vector<const GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_)
            if (slot->accepts(*c)) slot->add(*c);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return *slot;
}

void World::indexComponent(Component& c) {
    if (indexes_.empty()) return;
    // Keyed by the dynamic type, so the casts against the indexes run for the first component of a
    // type and later ones reuse the result. A type that fits no index keeps an empty list, which
    // saves the casts as well.
    auto [it, fresh] = indexesOf_.try_emplace(typeid(c));
    if (fresh)
        for (auto& [type, index] : indexes_)
            if (index->accepts(c)) it->second.push_back(index.get());
    for (ComponentIndex* index : it->second)
        index->add(c);
}

void World::refreshIndex(ComponentIndex& index) const {
    // A component's key is its object's path of places from the root, then 0 and its place on
    // the object: an object's own components come before its children's.
    index.refresh(moves_, [](const Component& c, std::vector<std::uint32_t>& key) {
        // The key may already hold other numbers, so the final reverse covers just the part added
        // here.
        const std::size_t start = key.size();
        const auto& list = c.owner_->components_;
        std::size_t at = 0;
        while (at < list.size() && list[at].get() != &c)
            ++at;
        // Built from the component upwards, then reversed. Component 1 on the object in slot 2
        // below root 0 pushes 1, 0, 3, 1 and ends as 1, 3, 0, 1. Slots count from 1 here, so the 0
        // sorts the object's own components ahead of its children's.
        key.push_back(static_cast<std::uint32_t>(at));
        key.push_back(0);
        for (const GameObject* o = c.owner_; o; o = o->parent_)
            key.push_back(static_cast<std::uint32_t>(o->slot_ + 1));
        std::reverse(key.begin() + static_cast<std::ptrdiff_t>(start), key.end());
    });
}

bool World::findable(const Component& c, bool includeInactive) const {
    if (c.destroyed_) return false;
    // Goes up to the root, because one inactive ancestor, or one that is missing from its list,
    // rules out everything below it.
    for (const GameObject* o = c.owner_; o; o = o->parent_) {
        if (!includeInactive && !o->activeSelf_) return false;
        // An object made by hand and never placed is in no list: not part of the scene.
        const auto& list = o->parent_ ? o->parent_->children_ : roots_;
        if (o->slot_ >= list.size() || list[o->slot_].get() != o) return false;
    }
    return true;
}

std::size_t World::objectCount() const {
    std::size_t n = 0;
    std::vector<const GameObject*> stack;
    for (auto& r : roots_)
        stack.push_back(r.get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Counts what the lists hold, including inactive objects and those marked for destruction
        // but not yet unlinked.
        ++n;
        for (std::size_t i = 0; i < o->childCount(); ++i)
            stack.push_back(o->child(i));
    }
    return n;
}

} // namespace engine
