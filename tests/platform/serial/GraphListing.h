/*
 * Turns a decoded graph into text, one line per value, so that two readers' findings can be
 * compared line by line. The public entry makes a fresh listing and hands it the root; a recursive
 * walk then writes a line for the value at hand before going into its fields or elements, with the
 * path growing at each level. The walk shares a map from address to number, and a second meeting
 * prints a back reference and goes no deeper. Numbers follow visiting order, so a change to the
 * walk changes the text.
 */
#pragma once
// Prints a decoded graph in the same form as the fixture program's "dump" command (what the
// runtime's own reader finds in a stream): every field depth first, objects with identity
// numbered "#n" in the order first met and printed once, floating point as its bits.

#include "platform/serial/Nrbf.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace fixtures {

class GraphListing {
public:
    static std::string of(const engine::nrbf::Value& root) {
        GraphListing listing;
        listing.value("root", root);
        return listing.out_;
    }

private:
    using Value = engine::nrbf::Value;

    // Pads to `digits` hex digits after the 0x: 0.5f prints as 0x3f000000.
    static std::string hex(unsigned long long v, int digits) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "0x%0*llx", digits, v);
        return buffer;
    }

    static std::string scalar(const engine::nrbf::Primitive& p) {
        using namespace engine::nrbf;
        // bool and char16_t count as unsigned types, so their branches must stand before the
        // is_unsigned_v test; after it, true would print as 1.
        return std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    return v ? "True" : "False";
                else if constexpr (std::is_same_v<T, char16_t>) {
                    char buffer[16];
                    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(v));
                    return buffer;
                } else if constexpr (std::is_same_v<T, Decimal>)
                    return v.text;
                else if constexpr (std::is_same_v<T, float>) {
                    std::uint32_t bits;
                    std::memcpy(&bits, &v, 4);
                    return "Single " + hex(bits, 8);
                } else if constexpr (std::is_same_v<T, double>) {
                    std::uint64_t bits;
                    std::memcpy(&bits, &v, 8);
                    return "Double " + hex(bits, 16);
                } else if constexpr (std::is_same_v<T, TimeSpan>)
                    return std::to_string(v.ticks) + " ticks";
                else if constexpr (std::is_same_v<T, DateTime>) {
                    // raw holds the kind in its top two bits and the ticks in the 62 below: (1 <<
                    // 62) + 5 gives "5 ticks Utc". Two bits can be 0 to 3, hence four names.
                    static const char* kinds[] = {"Unspecified", "Utc", "Local", "Local"};
                    return std::to_string(v.raw & ((1ull << 62) - 1)) + " ticks " +
                           kinds[v.raw >> 62];
                } else if constexpr (std::is_unsigned_v<T>)
                    return std::to_string(static_cast<unsigned long long>(v));
                else
                    return std::to_string(static_cast<long long>(v));
            },
            p);
    }

    static std::string elementName(const engine::nrbf::MemberType& t) {
        using engine::nrbf::BinaryType;
        switch (t.binaryType) {
        case BinaryType::Primitive:
            return std::string("System.") + primitiveTypeName(t.primitiveType);
        case BinaryType::String:
            return "System.String";
        case BinaryType::Object:
            return "System.Object";
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return t.className;
        case BinaryType::ObjectArray:
            return "System.Object[]";
        case BinaryType::StringArray:
            return "System.String[]";
        case BinaryType::PrimitiveArray:
            return std::string("System.") + primitiveTypeName(t.primitiveType) + "[]";
        }
        return "?";
    }

    // " #n" for an object met first, or empty with `seen` set for one met before.
    std::string tag(const void* identity, bool& seen) {
        // try_emplace leaves an existing entry as it is, so a repeat gets back its first number
        // with `seen` true. next_ moves on only after an insertion, which keeps the numbers free
        // of gaps.
        auto [it, inserted] = ids_.try_emplace(identity, next_);
        seen = !inserted;
        if (inserted) ++next_;
        return " #" + std::to_string(it->second);
    }

    void line(const std::string& path, const std::string& text) {
        out_ += path + " = " + text + "\n";
    }

    void value(const std::string& path, const Value& v) {
        bool seen = false;
        std::string id;
        switch (v.kind()) {
        case Value::Kind::Null:
            line(path, "null");
            return;
        case Value::Kind::Primitive:
            line(path, scalar(*v.asPrimitive()));
            return;
        case Value::Kind::String:
            // Identity is the address of the string, not its text: two equal strings held apart
            // get two numbers.
            id = tag(v.asString(), seen);
            if (seen) return line(path, "same as" + id);
            return line(path, "\"" + *v.asString() + "\"" + id);
        case Value::Kind::Object:
        case Value::Kind::Struct: {
            const auto& o = *v.asObject();
            // A struct has no identity of its own: it takes no number and prints in full wherever
            // it appears.
            if (v.kind() == Value::Kind::Object) {
                id = tag(v.asObject(), seen);
                if (seen) return line(path, "same as" + id);
            }
            // An enum arrives as a class whose one field is value__ and fits on one line, such as
            // `CharactersClass+Carma 3`. The size test comes first, so members[0] is not read for
            // a class without fields.
            if (o.values.size() == 1 && o.info->members[0].name == "value__")
                return line(path, o.className() + " " + scalar(*o.values[0].asPrimitive()) + id);
            line(path, o.className() + id);
            for (std::size_t i = 0; i < o.values.size(); ++i)
                value(path + "." + o.info->members[i].name, o.values[i]);
            return;
        }
        case Value::Kind::Array: {
            const auto& a = *v.asArray();
            id = tag(v.asArray(), seen);
            if (seen) return line(path, "same as" + id);
            std::string dims;
            // Lengths 2 and 3 print as [2,3], while the elements below run under one flat index,
            // [0] to [5].
            for (std::size_t d = 0; d < a.lengths.size(); ++d)
                dims.append(d ? "," : "").append(std::to_string(a.lengths[d]));
            line(path, elementName(a.elementType) + "[" + dims + "]" + id);
            for (std::size_t i = 0; i < a.elements.size(); ++i)
                value(path + "[" + std::to_string(i) + "]", a.elements[i]);
            return;
        }
        }
    }

    std::map<const void*, int> ids_;
    int next_ = 1;
    std::string out_;
};

} // namespace fixtures
