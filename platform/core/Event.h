#pragma once
// Event channels: the static channels the game raises to couple its components loosely.
//   static engine::Event<int> SetButton;
//   SetButton.subscribe(this, &SkillButton::OnSetButton);   // when enabled
//   SetButton.unsubscribe(this, &SkillButton::OnSetButton); // when disabled
//   SetButton.raise(3);
// Subscribing appends. Unsubscribing removes the most recent equal handler (same object and same
// operation) and does nothing when there is none. Raising calls a snapshot of the list in
// subscription order, so a handler that subscribes or unsubscribes during a raise changes only
// the next raise. Raising with no handlers does nothing. An engine object (a component) destroyed
// by an earlier handler of the same raise is skipped rather than called after it is gone.

#include "platform/core/Ref.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    // A member operation of an object; the operation may be declared in a base class of it
    // (a component subscribing the handler its base class defines).
    template <class C, class B>
    requires std::is_base_of_v<B, C>
    void subscribe(C* object, void (B::*operation)(Args...)) {
        handlers_.push_back(makeHandler(object, operation));
    }
    template <class C, class B>
    requires std::is_base_of_v<B, C>
    void unsubscribe(C* object, void (B::*operation)(Args...)) {
        removeLast(makeHandler(object, operation));
    }
    // A free function or static operation.
    void subscribe(void (*function)(Args...)) { handlers_.push_back(makeHandler(function)); }
    void unsubscribe(void (*function)(Args...)) { removeLast(makeHandler(function)); }

    void raise(Args... args) const {
        if (handlers_.empty()) return;
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot)
            h.call(args...);
    }
    void operator()(Args... args) const { raise(args...); }

    std::size_t count() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }
    void clear() { handlers_.clear(); }

private:
    // Identity of a handler: the target object, the type of the operation and its bytes.
    struct Handler {
        const void* target = nullptr;
        std::type_index type = typeid(void);
        std::array<unsigned char, 32> key{};
        std::function<void(Args...)> call;

        bool sameAs(const Handler& o) const {
            return target == o.target && type == o.type && key == o.key;
        }
    };

    template <class C, class B>
    static Handler makeHandler(C* derived, void (B::*operation)(Args...)) {
        static_assert(sizeof(operation) <= 32, "member operation pointer too large");
        // The object as the class the operation belongs to: the same handler whichever class
        // the caller names it by.
        B* object = derived;
        Handler h;
        h.target = object;
        h.type = typeid(operation);
        std::memcpy(h.key.data(), &operation, sizeof(operation));
        if constexpr (std::is_base_of_v<Lifetime, C>) {
            std::weak_ptr<char> alive = static_cast<const Lifetime*>(derived)->lifeToken();
            h.call = [object, operation, alive](Args... args) {
                if (!alive.expired()) (object->*operation)(args...);
            };
        } else {
            h.call = [object, operation](Args... args) { (object->*operation)(args...); };
        }
        return h;
    }
    static Handler makeHandler(void (*function)(Args...)) {
        Handler h;
        h.type = typeid(function);
        std::memcpy(h.key.data(), &function, sizeof(function));
        h.call = function;
        return h;
    }
    void removeLast(const Handler& h) {
        auto it = std::find_if(handlers_.rbegin(), handlers_.rend(),
                               [&](const Handler& x) { return x.sameAs(h); });
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    }

    std::vector<Handler> handlers_;
};

} // namespace engine
