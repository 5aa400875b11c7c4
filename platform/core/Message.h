#pragma once
// Messages by name: what a message carries and how an operation's parameter is fed from it.
//
// A message carries nothing or one value. An operation registered with a parameter takes the
// value when it is of the parameter's type or converts to it without loss:
//   - whole numbers, floats, booleans and enumeration values convert among each other (a float
//     only when it holds a whole number, a number to a boolean only when it is 0 or 1, a number
//     to an enumeration only when the enumeration has that value, and an enumeration to a
//     number but not to another enumeration);
//   - a string names a value of an enumeration that has EnumNames;
//   - scene objects travel by reference: a parameter GameObject&, GameObject*, Ref<GameObject>,
//     or the same of a component class, takes an object sent as any of those (a component of
//     another class, or one that is gone, does not suit a reference parameter).
// An operation without a parameter takes every message of its name.

#include "platform/core/EnumNames.h"
#include "platform/core/Ref.h"

#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

class Component;
class GameObject;

// A numeric value seen apart from its C++ type, so that an operation of another numeric type can
// take it.
struct MessageNumber {
    enum class Kind { whole, real, boolean, enumeration };
    Kind kind = Kind::whole;
    long long whole = 0; // whole, boolean (0 or 1), enumeration
    double real = 0;     // real
    std::type_index enumeration = typeid(void);

    template <class A>
    static std::optional<MessageNumber> of(const A& value) {
        MessageNumber n;
        if constexpr (std::is_same_v<A, bool>) {
            n.kind = Kind::boolean;
            n.whole = value ? 1 : 0;
        } else if constexpr (std::is_integral_v<A>) {
            if constexpr (std::is_unsigned_v<A> && sizeof(A) >= sizeof(long long))
                if (value > static_cast<A>(std::numeric_limits<long long>::max()))
                    return std::nullopt;
            n.whole = static_cast<long long>(value);
        } else if constexpr (std::is_floating_point_v<A>) {
            n.kind = Kind::real;
            n.real = static_cast<double>(value);
        } else if constexpr (std::is_enum_v<A>) {
            n.kind = Kind::enumeration;
            n.whole = static_cast<long long>(value);
            n.enumeration = typeid(A);
        } else {
            return std::nullopt;
        }
        return n;
    }

    // The value as a whole number from `min` to `max`; nothing when it is not one.
    std::optional<long long> asWhole(long long min, long long max) const;
    std::optional<double> asReal() const;
    std::optional<bool> asBoolean() const;
};

// What one message carries, seen by every operation it reaches. It refers to the sender's value
// and lives only for the delivery.
class MessageArgument {
public:
    MessageArgument() = default; // no argument
    MessageArgument(const std::any* value, std::optional<MessageNumber> number)
        : value_(value && value->has_value() ? value : nullptr), number_(number) {}
    // An argument authored in a file (animation events, button bindings): empty, a number, a
    // boolean or a string.
    static MessageArgument fromAny(const std::any& value);

    bool empty() const { return value_ == nullptr; }
    const std::any* value() const { return value_; }
    const std::optional<MessageNumber>& number() const { return number_; }
    // "no argument", "the int 3", "the float 2.5", "the string \"gate\"", "a GameObject".
    std::string describe() const;

private:
    const std::any* value_ = nullptr;
    std::optional<MessageNumber> number_;
};

// The readable name of a type, for messages about them ("int", "Blow", "engine::GameObject").
std::string describeType(std::type_index type);

// An operation that messages of its name reach.
struct MessageHandler {
    std::string name;
    std::string parameter; // the parameter's type as written for people; empty: none
    // With `invoke`, calls the operation when the argument suits it; without, only tells whether
    // it would. False: the argument does not suit (nothing was called).
    std::function<bool(const MessageArgument&, bool invoke)> call;
};

// What one delivery did: how many operations of the name the object has, how many were called.
struct MessageResult {
    std::size_t operations = 0;
    std::size_t called = 0;
};

namespace message {

template <class T>
struct IsRef : std::false_type {
    using Object = T;
};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Object = T;
};

// Scene objects travel as Ref<GameObject> or as Ref<Component>, so that a component of a class
// reaches an operation that takes one of its base classes.
// (GameObject may still be incomplete where a component registers its operations.)
template <class T>
constexpr bool isEngineObject =
    std::disjunction_v<std::is_same<T, GameObject>, std::is_base_of<Component, T>>;

template <class T>
using Carried = std::conditional_t<std::is_same_v<T, GameObject>, Ref<GameObject>, Ref<Component>>;

// What a sender passes or a parameter takes, seen through T&, T* and Ref<T>: `value` tells
// whether it is a scene object.
template <class A>
struct SentObject {
    using D = std::remove_cvref_t<A>;
    using type = std::conditional_t<
        IsRef<D>::value, typename IsRef<D>::Object,
        std::conditional_t<std::is_pointer_v<D>, std::remove_cv_t<std::remove_pointer_t<D>>, D>>;
    static constexpr bool value = isEngineObject<type>;
};

// The value a message carries for what the sender passed.
template <class A>
std::any carry(A&& argument) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                  std::is_same_v<D, std::string_view> ||
                  (std::is_array_v<std::remove_reference_t<A>> &&
                   std::is_same_v<
                       std::remove_cv_t<std::remove_extent_t<std::remove_reference_t<A>>>, char>)) {
        return std::string(argument);
    } else if constexpr (SentObject<A>::value) {
        using T = typename SentObject<A>::type;
        T* object;
        if constexpr (IsRef<D>::value)
            object = argument.get();
        else if constexpr (std::is_pointer_v<D>)
            object = const_cast<T*>(argument);
        else
            object = const_cast<T*>(&argument);
        return Carried<T>(object);
    } else {
        return D(std::forward<A>(argument));
    }
}

template <class A>
std::optional<MessageNumber> numberOf(const A& argument) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>)
        return MessageNumber::of(argument);
    else
        return std::nullopt;
}

// Feeds an operation's parameter of type P from a message: `pass(argument, call)` calls
// `call(value)` and returns true when the argument suits P.
template <class P, class = void>
struct Parameter {
    using V = std::remove_cvref_t<P>;
    static_assert(!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>,
                  "an operation takes a message's value by value or by const reference");

    template <class Call>
    static bool pass(const MessageArgument& m, Call&& call) {
        if (m.empty()) return false;
        if (const V* exact = std::any_cast<V>(m.value())) return call(*exact), true;
        if constexpr (std::is_same_v<V, std::string_view>) {
            if (const auto* s = std::any_cast<std::string>(m.value()))
                return call(std::string_view(*s)), true;
        }
        if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>) {
            if (std::optional<V> v = convert(m)) return call(*v), true;
        }
        return false;
    }

private:
    static std::optional<V> convert(const MessageArgument& m) {
        if constexpr (std::is_enum_v<V>) {
            if constexpr (NamedEnum<V>)
                if (const auto* s = std::any_cast<std::string>(m.value()))
                    return enumFromName<V>(*s);
            if (!m.number() || m.number()->kind == MessageNumber::Kind::boolean)
                return std::nullopt;
            // An enumeration's value reaches an operation taking that enumeration only.
            if (m.number()->kind == MessageNumber::Kind::enumeration) return std::nullopt;
            using U = std::underlying_type_t<V>;
            auto n = m.number()->asWhole(
                std::numeric_limits<U>::min(),
                static_cast<long long>(std::min<std::uintmax_t>(
                    std::numeric_limits<U>::max(), std::numeric_limits<long long>::max())));
            if (!n) return std::nullopt;
            if constexpr (NamedEnum<V>) return enumFromNumber<V>(*n);
            return static_cast<V>(*n);
        } else if constexpr (std::is_same_v<V, bool>) {
            if (!m.number()) return std::nullopt;
            return m.number()->asBoolean();
        } else if constexpr (std::is_integral_v<V>) {
            if (!m.number()) return std::nullopt;
            auto n = m.number()->asWhole(
                static_cast<long long>(std::numeric_limits<V>::min()),
                static_cast<long long>(std::min<std::uintmax_t>(
                    std::numeric_limits<V>::max(), std::numeric_limits<long long>::max())));
            if (!n) return std::nullopt;
            return static_cast<V>(*n);
        } else {
            if (!m.number()) return std::nullopt;
            auto r = m.number()->asReal();
            if (!r || (std::isfinite(*r) && std::abs(*r) > std::numeric_limits<V>::max()))
                return std::nullopt;
            return static_cast<V>(*r);
        }
    }
};

// A scene object parameter: T&, T*, Ref<T> (const or not) of a GameObject or a component class.
template <class P>
struct Parameter<P, std::enable_if_t<SentObject<P>::value>> {
    using D = std::remove_cvref_t<P>;
    using T = typename SentObject<P>::type;

    template <class Call>
    static bool pass(const MessageArgument& m, Call&& call) {
        if (m.empty()) return false;
        const auto* carried = std::any_cast<Carried<T>>(m.value());
        if (!carried) return false;
        T* object = nullptr;
        if constexpr (std::is_same_v<Carried<T>, Ref<Component>>)
            object = dynamic_cast<T*>(carried->get());
        else
            object = carried->get();
        if constexpr (std::is_reference_v<P> && !IsRef<D>::value) {
            if (!object) return false;
            call(*object);
        } else {
            // A pointer or Ref takes null, but not an object of another class.
            if (!object && carried->get()) return false;
            if constexpr (IsRef<D>::value)
                call(Ref<T>(object));
            else
                call(object);
        }
        return true;
    }
};

} // namespace message
} // namespace engine
