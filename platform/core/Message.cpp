/*
 * Turns the loosely typed value of a message into what an operation's parameter can take, and into
 * text for people. fromAny recognises a few numeric types and records them as a MessageNumber,
 * whose as... methods return nothing when a conversion would not fit. describe and describeType
 * put the value and its type into readable words.
 */
#include "platform/core/Message.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace engine {

// Both limits are inclusive. Booleans and enumeration values pass through `whole` here, whereas
// asReal and asBoolean refuse enumerations.
std::optional<long long> MessageNumber::asWhole(long long min, long long max) const {
    long long n = whole;
    if (kind == Kind::real) {
        // Only a float that holds a whole number: 2.5 blows are not 2 or 3 of them.
        if (!std::isfinite(real) || real != std::trunc(real) || real < -9.2e18 || real > 9.2e18)
            return std::nullopt;
        // The limits of 9.2e18 lie just inside the range of long long, so this cast cannot
        // overflow.
        n = static_cast<long long>(real);
    }
    if (n < min || n > max) return std::nullopt;
    return n;
}

std::optional<double> MessageNumber::asReal() const {
    if (kind == Kind::enumeration) return std::nullopt;
    return kind == Kind::real ? real : static_cast<double>(whole);
}

std::optional<bool> MessageNumber::asBoolean() const {
    if (kind == Kind::enumeration) return std::nullopt;
    if (kind == Kind::real) {
        // Only exact 0 and 1 count as booleans; 0.5 or 2 gives nothing.
        if (real == 0.0 || real == 1.0) return real == 1.0;
        return std::nullopt;
    }
    if (whole == 0 || whole == 1) return whole == 1;
    return std::nullopt;
}

// any_cast matches the exact type, so a short or an unsigned value gets no number but is still
// carried. The result points at `value`, which must outlive it.
MessageArgument MessageArgument::fromAny(const std::any& value) {
    if (!value.has_value()) return {};
    std::optional<MessageNumber> n;
    if (const int* i = std::any_cast<int>(&value))
        n = MessageNumber::of(*i);
    else if (const float* f = std::any_cast<float>(&value))
        n = MessageNumber::of(*f);
    else if (const double* d = std::any_cast<double>(&value))
        n = MessageNumber::of(*d);
    else if (const bool* b = std::any_cast<bool>(&value))
        n = MessageNumber::of(*b);
    else if (const long long* l = std::any_cast<long long>(&value))
        n = MessageNumber::of(*l);
    return MessageArgument(&value, n);
}

std::string MessageArgument::describe() const {
    if (empty()) return "no argument";
    std::ostringstream out;
    if (number_) {
        const MessageNumber& n = *number_;
        switch (n.kind) {
        case MessageNumber::Kind::whole:
            out << "the " << describeType(value_->type()) << ' ' << n.whole;
            break;
        case MessageNumber::Kind::real:
            out << "the " << describeType(value_->type()) << ' ' << n.real;
            break;
        case MessageNumber::Kind::boolean:
            out << "the bool " << (n.whole ? "true" : "false");
            break;
        case MessageNumber::Kind::enumeration:
            out << "the " << describeType(n.enumeration) << " value " << n.whole;
            break;
        }
        return out.str();
    }
    if (const auto* s = std::any_cast<std::string>(value_)) return "the string \"" + *s + "\"";
    if (const auto* o = std::any_cast<Ref<GameObject>>(value_))
        return *o ? "the object \"" + (*o)->name() + "\"" : "an object that is gone";
    if (const auto* c = std::any_cast<Ref<Component>>(value_)) {
        // typeid of the dereferenced object names its actual class, such as a derived component,
        // rather than Component.
        if (const Component* component = c->get())
            return "a " + describeType(typeid(*component)) + " of \"" +
                   component->gameObject().name() + "\"";
        return "a component that is gone";
    }
    return "a " + describeType(value_->type());
}

std::string describeType(std::type_index type) {
    if (type == typeid(int)) return "int";
    if (type == typeid(float)) return "float";
    if (type == typeid(double)) return "double";
    if (type == typeid(bool)) return "bool";
    if (type == typeid(std::string)) return "string";
    std::string name = type.name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must release it with free.
    // If it fails, the raw type name stays.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
    if (status == 0 && readable) name = readable.get();
#endif
    for (std::size_t at; (at = name.find("(anonymous namespace)::")) != std::string::npos;)
        name.erase(at, 23);
    // Engine types read better without their namespace.
    for (const std::string_view prefix : {"engine::Ref<engine::", "engine::"}) {
        // The longer prefix is tried first, because a Ref name also starts with the shorter one.
        if (name.rfind(prefix, 0) == 0) {
            name.erase(0, prefix.size());
            // Only the Ref prefix is longer than the 8 characters of "engine::". Erasing it from
            // "engine::Ref<engine::Door>" leaves "Door>", and this makes it "Ref<Door>".
            if (prefix.size() > 8) name.insert(0, "Ref<");
            break;
        }
    }
    return name;
}

} // namespace engine
