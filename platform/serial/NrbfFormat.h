#pragma once
// Record kinds and helpers shared by the reader and the writer; not part of the public API.

#include "platform/serial/Nrbf.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf::format {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

const char* recordName(std::uint8_t type);

// A valid primitive type code of a member, an element or a MemberPrimitiveTyped record.
bool isPrimitiveCode(std::uint8_t code);

// Size in bytes of a fixed-size primitive; 0 for Char and Decimal, whose size varies.
std::size_t fixedSize(PrimitiveType type);

// Whether a value of this kind may stand where `type` is declared (a Characteristic[] fits a
// Class member, an int[] only an Int32 PrimitiveArray member, and so on).
bool fits(const MemberType& type, const Value& value);
const char* kindName(Value::Kind kind);
std::string describeType(const MemberType& type);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool validUtf8(std::string_view text);

} // namespace engine::nrbf::format
