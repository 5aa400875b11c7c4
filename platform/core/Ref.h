#pragma once
// References to engine objects that cannot dangle. Every GameObject and Component carries a life
// token; a Ref keeps a weak view of it, so a destroyed object reads as null instead of as freed
// memory. Refs are what components keep across frames and scene loads.

#include "platform/core/Assert.h"

#include <memory>
#include <type_traits>

namespace engine {

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;

    std::weak_ptr<char> lifeToken() const { return token_; }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) token_ = static_cast<const Lifetime*>(object)->lifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or null once it has been destroyed.
    T* get() const { return token_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    T& operator*() const {
        T* object = get();
        DUNGEON_ASSERT(object, "a reference to a destroyed object is read");
        return *object;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { *this = Ref(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace engine
