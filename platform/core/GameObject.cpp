/*
 * Holds the tree of scene objects together and routes messages by name to the operations their
 * components registered. An object sits in its parent's list of children or in the world's roots,
 * and slot_ mirrors its place there, so a move has to update both. The world hears of an
 * activation change only when the effective state flips, and of moves that can change the order
 * components are found in. Delivering and checking a message match and count alike, but only
 * delivery runs the operations.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("object \"", name_, "\": layer ", layer, " is outside 0-31");
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// The effective state is compared before and after: under an inactive parent the object's own flag
// changes, yet the world is told nothing until the parent becomes active.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) world_.hierarchyActivationChanged(*this, now);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || unlinkPending_) return;
    // A cycle would leave the walks up through parent_ in activeInHierarchy(), root() and scene()
    // without an end.
    if (parent == this || (parent && parent->isChildOf(*this))) {
        Log::error("object \"", name_, "\" cannot become a child of its own descendant");
        return;
    }
    // Pose and activation are read while the old parent still applies; after the relinking they
    // would already reflect the new one.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scl = transform_.lossyScale();
    bool was = activeInHierarchy();

    // Ownership passes through self while the object is in neither list. When the world hands
    // nothing over, parent_ and the transform have not been touched yet.
    std::unique_ptr<GameObject> self = world_.takeOut(*this);
    if (!self) return;
    // Only a move of something with components changes the order components are found in (a
    // new, empty object placed under its parent does not).
    if (!components_.empty() || !children_.empty()) world_.objectMoved();
    parent_ = parent;
    transform_.parentChanged();
    if (parent) {
        self->slot_ = parent->children_.size();
        parent->children_.push_back(std::move(self));
    } else {
        world_.attachRoot(std::move(self));
    }
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        // A world scale of 6 under a parent scaled by 3 gives a local scale of 2. On an axis where
        // the parent's scale is 0 the world value is used undivided.
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.setLocalScale({div(scl.x, ps.x), div(scl.y, ps.y), div(scl.z, ps.z)});
    }
    bool now = activeInHierarchy();
    if (was != now) world_.hierarchyActivationChanged(*this, now);
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// "a/b" finds the first child "a" not being destroyed, then "b" among its children. It doesn't
// backtrack: if a second "a" holds the "b", the result is null. An empty path also gives null
// rather than this object.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

// The slot counts only if the list really holds this object there; otherwise the answer is -1,
// which setSiblingIndex() takes as a reason to do nothing.
int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots();
    if (slot_ >= list.size() || list[slot_].get() != this) return -1;
    return static_cast<int>(slot_);
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    int from = siblingIndex();
    if (from < 0) return;
    // The target is the place after the move: in A, B, C, moving A to 2 gives B, C, A. Only slots
    // between the two places shift, so only those are rewritten.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
    if (from != to) world_.objectMoved();
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        list[i]->slot_ = static_cast<std::size_t>(i);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

// Only the root's scene_ counts; the value stored in a descendant is not consulted.
int GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->scene_;
}

// The owner is set before the world learns of the component, because gameObject() asserts on it.
void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_.indexComponent(ref);
    world_.componentAdded(ref);
}

namespace {
// "EnemyHealth::Damage(int)", for messages about an operation.
std::string operationName(const Component& c, const MessageHandler& h) {
    return describeType(typeid(c)) + "::" + h.name + "(" + h.parameter + ")";
}
} // namespace

MessageResult GameObject::deliver(std::string_view name, const MessageArgument& argument) {
    MessageResult result;
    std::string refusedBy; // the first operation the argument did not suit
    // Handlers may add components; walk by index over the components present now.
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        // An operation may destroy its own component, so the inner loop tests c again before each
        // further one.
        Ref<Component> c = components_[i].get();
        if (!c || c->destroyed_) continue;
        // An operation may register more operations: walk by index over those present now, and
        // call a copy, as the list may move while the call runs.
        const std::size_t count = c->messages_.size();
        for (std::size_t k = 0; k < count && c; ++k) {
            if (c->messages_[k].name != name) continue;
            // operations counts matches by name, called those whose parameter the argument suited.
            // One that suits is enough to keep the warning below silent.
            ++result.operations;
            const auto call = c->messages_[k].call;
            if (call(argument, true))
                ++result.called;
            else if (refusedBy.empty())
                refusedBy = operationName(*c, c->messages_[k]);
        }
    }
    if (result.operations > 0 && result.called == 0) {
        // A lost blow or menu action is a content or code fault worth one line, not one a frame.
        const bool warned = std::find(warnedMessages_.begin(), warnedMessages_.end(), name) !=
                            warnedMessages_.end();
        if (!warned) {
            warnedMessages_.emplace_back(name);
            Log::warning("object \"", name_, "\": message \"", name,
                         "\" called nothing: ", argument.describe(), " does not suit ", refusedBy);
        }
    }
    return result;
}

// Passing false makes each handler test the argument without running its operation. The text in
// why is written only when the name matched but nothing suited, and is otherwise left as it was.
MessageResult GameObject::checkMessage(std::string_view name, const MessageArgument& argument,
                                       std::string* why) const {
    MessageResult result;
    std::string refused;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        for (const auto& h : c->messageHandlers()) {
            if (h.name != name) continue;
            ++result.operations;
            if (h.call(argument, false))
                ++result.called;
            else if (refused.empty())
                refused = operationName(*c, h);
        }
    }
    if (why && result.operations > 0 && result.called == 0)
        *why = argument.describe() + " does not suit " + refused;
    return result;
}

MessageResult GameObject::sendMessageAny(std::string_view name, const std::any& argument) {
    return deliver(name, MessageArgument::fromAny(argument));
}

} // namespace engine
