#pragma once
// The base of every behaviour attached to a GameObject. The world calls, in this order and with
// these guarantees:
//   onCreate       once, when the component is created (also on an inactive object)
//   onEnable       each time it becomes enabled on an object active in the hierarchy
//   start          once, before its first update, only while enabled
//   fixedUpdate    every physics step (0.02 s of game time; none while the time scale is 0)
//   update         every frame;   lateUpdate after every update and routine of the frame
//   onDisable      each time it stops being enabled and active
//   onApplicationPause(true/false) when the application goes to or comes back from the background
//   onDestroy      once, when it is destroyed
// Physics and effects deliver trigger, particle-collision and effect-stopped notifications.

#include "platform/core/Assert.h"
#include "platform/core/Message.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
class ComponentIndex;

class Component : public Lifetime {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const {
        DUNGEON_ASSERT(owner_, "a component is used before it is added to an object");
        return *owner_;
    }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timed sequences owned by this component.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Called by the world; not for game code.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onParticleCollision(GameObject& /*other*/) {}
    virtual void onParticleSystemStopped() {}

    // The per-frame hooks a component type overrides: the world calls only those, so a scene
    // full of components that only update pays nothing for their empty lateUpdate and
    // fixedUpdate. A type whose override it cannot see (declared private) counts as overriding.
    enum Hook : std::uint8_t { updateHook = 0, lateUpdateHook = 1, fixedUpdateHook = 2 };
    static constexpr int kHooks = 3;
    static constexpr std::uint8_t kAllHooks = 0b111;
    template <class T>
    static constexpr std::uint8_t hooksOf() {
        return (overridesUpdate<T>() ? 1u << updateHook : 0u) |
               (overridesLateUpdate<T>() ? 1u << lateUpdateHook : 0u) |
               (overridesFixedUpdate<T>() ? 1u << fixedUpdateHook : 0u);
    }
    // Makes a component of type T that the world calls only on the hooks T overrides (scene
    // files and prefabs create components through this).
    template <class T>
    static std::unique_ptr<Component> make() {
        auto c = std::make_unique<T>();
        c->hooks_ = hooksOf<T>();
        return c;
    }

    // Operations that messages by name reach (see GameObject::sendMessage).
    const std::vector<MessageHandler>& messageHandlers() const { return messages_; }

protected:
    // Registers `operation` under `name`: a message of that name with an argument that suits the
    // operation's parameter (see Message.h: numbers convert, objects travel by reference), or any
    // message of that name for an operation without one, calls it. Register in the constructor:
    // scene loading checks the operations that animation events and buttons name against the
    // ones registered by then.
    // The operation may return a value (dropped, as a message has no answer) and may be const.
    template <class C, class R>
    void onMessage(std::string name, R (C::*operation)()) {
        addOperation<C>(std::move(name), operation);
    }
    template <class C, class R>
    void onMessage(std::string name, R (C::*operation)() const) {
        addOperation<C>(std::move(name), operation);
    }
    template <class C, class R, class A>
    void onMessage(std::string name, R (C::*operation)(A)) {
        addOperationTaking<C, A>(std::move(name), operation);
    }
    template <class C, class R, class A>
    void onMessage(std::string name, R (C::*operation)(A) const) {
        addOperationTaking<C, A>(std::move(name), operation);
    }

private:
    friend class GameObject;
    friend class World;
    friend class ComponentIndex;

    // A hook T (or a class between it and Component) declares has a member pointer of that
    // class's type; one nobody overrides is still Component's.
    using Hook0 = void (Component::*)();
    template <class T>
    static constexpr bool overridesUpdate() {
        if constexpr (requires { &T::update; })
            return !std::is_same_v<decltype(&T::update), Hook0>;
        else
            return true;
    }
    template <class T>
    static constexpr bool overridesLateUpdate() {
        if constexpr (requires { &T::lateUpdate; })
            return !std::is_same_v<decltype(&T::lateUpdate), Hook0>;
        else
            return true;
    }
    template <class T>
    static constexpr bool overridesFixedUpdate() {
        if constexpr (requires { &T::fixedUpdate; })
            return !std::is_same_v<decltype(&T::fixedUpdate), Hook0>;
        else
            return true;
    }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false; // onEnable delivered and onDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
    std::size_t slot_ = static_cast<std::size_t>(-1); // place in the world's update list
    std::uint8_t hooks_ = kAllHooks; // of updateHook, lateUpdateHook, fixedUpdateHook
    std::size_t hookSlots_[kHooks] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1),
                                      static_cast<std::size_t>(-1)}; // places in the hook lists
    // The world's indexes of component types this one is in, and its place in each.
    std::vector<std::pair<ComponentIndex*, std::size_t>> indexSlots_;
    std::vector<MessageHandler> messages_;

    template <class C, class Operation>
    void addOperation(std::string name, Operation operation) {
        C* self = static_cast<C*>(this);
        messages_.push_back(
            {std::move(name), {}, [self, operation](const MessageArgument&, bool invoke) {
                 if (invoke) (self->*operation)();
                 return true;
             }});
    }
    template <class C, class A, class Operation>
    void addOperationTaking(std::string name, Operation operation) {
        C* self = static_cast<C*>(this);
        messages_.push_back({std::move(name), describeType(typeid(std::remove_cvref_t<A>)),
                             [self, operation](const MessageArgument& m, bool invoke) {
                                 return message::Parameter<A>::pass(m, [&](auto&& value) {
                                     if (invoke)
                                         (self->*operation)(std::forward<decltype(value)>(value));
                                 });
                             }});
    }
};

} // namespace engine
