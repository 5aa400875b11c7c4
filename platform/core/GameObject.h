#pragma once
// A scene object: name, tag, layer, activation, a Transform, ordered children and components.
// Objects are owned by their parent (or by the world for roots); keep Ref<GameObject> across
// frames, never a raw pointer.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class World;

class GameObject : public Lifetime {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Hierarchy. A root has no parent. Reparenting keeps the world pose unless asked not to.
    GameObject* parent() const { return parent_; }
    void setParent(GameObject* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const;
    GameObject* findChild(std::string_view nameOrPath) const; // "a/b/c" walks down by names
    int siblingIndex() const;
    void setSiblingIndex(int index);
    GameObject& root();
    bool isChildOf(const GameObject& ancestor) const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->hooks_ = Component::hooksOf<T>();
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        attach(std::move(component));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls every component here that registered an operation `name` whose parameter the
    // argument suits (or that takes none), in component order; Message.h says which arguments
    // suit which parameters. None registered is not an error. When the object has operations of
    // that name but the argument suits none of them, nothing is called and a warning says so,
    // once per object and operation name.
    MessageResult sendMessage(std::string_view name) { return deliver(name, MessageArgument()); }
    template <class A>
    MessageResult sendMessage(std::string_view name, A&& argument) {
        const std::optional<MessageNumber> number = message::numberOf(argument);
        const std::any carried = message::carry(std::forward<A>(argument));
        return deliver(name, MessageArgument(&carried, number));
    }
    // Delivers an argument authored in a file (animation events and buttons use this): empty, a
    // number, a boolean or a string.
    MessageResult sendMessageAny(std::string_view name, const std::any& argument);
    // Whether a message would reach an operation here, without calling it: the operations of
    // that name (0: none), and in `why` what the argument did not suit when none would be called.
    MessageResult checkMessage(std::string_view name, const MessageArgument& argument,
                               std::string* why = nullptr) const;

    bool destroyed() const { return destroyPending_; }
    // The scene this object belongs to (its root's); -1 for objects kept across scene loads.
    int scene() const;

private:
    friend class World;
    void attach(std::unique_ptr<Component> c);
    MessageResult deliver(std::string_view name, const MessageArgument& argument);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : getComponents<T>())
            out.push_back(t);
        for (auto& ch : children_)
            ch->collectInChildren(out, includeInactive);
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool unlinkPending_ = false; // destroyed; leaves its list when the world sweeps it
    bool sweepListed_ = false;   // its children list is among those the world will sweep
    int scene_ = 0;
    std::size_t slot_ = static_cast<std::size_t>(-1); // place in its parent's (or the roots') list
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::string> warnedMessages_; // operation names already warned about
};

} // namespace engine
