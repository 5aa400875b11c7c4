/*
 * Supplies the value, class and array model of an NRBF object graph, with the checks and wordings
 * that go with it. A ClassInfo fixes the names, types and order of the members; an object built
 * from it holds one value per member in that order, so a lookup by name finds a position in the
 * class and then reads the same position in the object. The array factories share one builder that
 * sets record kind, element type and length together. The List<int> code builds on both, and the
 * format functions compare values with declared types and test stream text.
 */
#include "platform/serial/Nrbf.h"

#include "platform/serial/NrbfFormat.h"

#include <algorithm>

namespace engine::nrbf {

// An error without a record name is reported against the stream as a whole. Record "List<int>",
// offset 0 and message "bad size" give "List<int> at byte 0: bad size".
std::string Error::describe() const {
    std::string text = record.empty() ? std::string("stream") : record;
    text += " at byte ";
    text += std::to_string(offset);
    text += ": ";
    text += message;
    return text;
}

// The switch has no default, so a value outside the listed types falls through to "unknown"
// instead of failing. The result is a string literal and needs no freeing.
const char* primitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    }
    return "unknown";
}

namespace {
// PrimitiveType of each alternative of Primitive, in variant order.
constexpr PrimitiveType kAlternativeTypes[] = {
    PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
    PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
    PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
    PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64,
};
// Catches a Primitive alternative added or removed without its table entry. A mere reordering
// still compiles, and primitiveTypeOf would then report wrong types.
static_assert(std::size(kAlternativeTypes) == std::variant_size_v<Primitive>);
} // namespace

// The variant's index is used directly as the table position, so the variant must hold a value.
PrimitiveType primitiveTypeOf(const Primitive& value) {
    return kAlternativeTypes[value.index()];
}

// The C++ type of each literal matters as much as its value: it selects the variant alternative,
// and primitiveTypeOf reads the type back from that. An Int16 zero returned as a plain int would
// count as Int32 and no longer fit its member.
Primitive zeroOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return false;
    case PrimitiveType::Byte:
        return std::uint8_t{0};
    case PrimitiveType::Char:
        return char16_t{0};
    case PrimitiveType::Decimal:
        return Decimal{"0"};
    case PrimitiveType::Double:
        return 0.0;
    case PrimitiveType::Int16:
        return std::int16_t{0};
    case PrimitiveType::Int32:
        return std::int32_t{0};
    case PrimitiveType::Int64:
        return std::int64_t{0};
    case PrimitiveType::SByte:
        return std::int8_t{0};
    case PrimitiveType::Single:
        return 0.0f;
    case PrimitiveType::TimeSpan:
        return TimeSpan{};
    case PrimitiveType::DateTime:
        return DateTime{};
    case PrimitiveType::UInt16:
        return std::uint16_t{0};
    case PrimitiveType::UInt32:
        return std::uint32_t{0};
    case PrimitiveType::UInt64:
        return std::uint64_t{0};
    }
    // A type outside the enumeration gets an Int32 zero, so the result's own type then differs
    // from the one asked for.
    return std::int32_t{0};
}

// --- Value

Value Value::string(std::string text) {
    // Each call makes a new shared string, even for equal text. To let several values share one
    // string, pass the same reference to the other overload.
    return string(std::make_shared<const std::string>(std::move(text)));
}

// For a value of another kind this returns a reference to a static null reference, so callers can
// test the result without checking the kind first. Otherwise the reference points into this value
// and lasts no longer than what it holds.
const StringRef& Value::stringRef() const {
    static const StringRef none;
    // The alternative is chosen by its position in storage_, here and in the two accessors below.
    // Reordering storage_ means changing these numbers too.
    if (const StringRef* s = std::get_if<2>(&storage_)) return *s;
    return none;
}

// An object held by reference and one held in a value-type slot both come back here; callers that
// must tell them apart have to look at kind().
const ObjectRef& Value::objectRef() const {
    static const ObjectRef none;
    if (const ObjectRef* o = std::get_if<3>(&storage_)) return *o;
    if (const StructSlot* s = std::get_if<4>(&storage_)) return s->object;
    return none;
}

const ArrayRef& Value::arrayRef() const {
    static const ArrayRef none;
    if (const ArrayRef* a = std::get_if<5>(&storage_)) return *a;
    return none;
}

// --- classes

std::shared_ptr<const ClassInfo> ClassInfo::make(std::string name, std::string_view library,
                                                 std::vector<Member> members) {
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    info->library = std::string(library);
    info->members = std::move(members);
    return info;
}

// A linear search in declaration order: with duplicate names the first wins, and an unknown name
// gives -1.
int ClassInfo::indexOf(std::string_view member) const {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) return static_cast<int>(i);
    return -1;
}

// Primitive members start at a zero of their declared type because fits accepts no null there;
// other members start as a default Value. The info must not be null.
ObjectRef ClassObject::make(ClassInfoRef info) {
    auto object = std::make_shared<ClassObject>();
    object->values.reserve(info->members.size());
    for (const Member& m : info->members) {
        if (m.type.binaryType == BinaryType::Primitive)
            object->values.push_back(Value::primitive(zeroOf(m.type.primitiveType)));
        else
            object->values.emplace_back();
    }
    // Moved last, since the loop above still reads the members through info.
    object->info = std::move(info);
    return object;
}

// Gives nullptr for an unknown name, and also when values is shorter than the member list. The
// pointer leads into values, so adding or removing entries there can invalidate it.
const Value* ClassObject::get(std::string_view member) const {
    int i = info->indexOf(member);
    if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return nullptr;
    return &values[static_cast<std::size_t>(i)];
}

// Reuses the const lookup. Casting const away is allowed because this overload runs on a non-const
// object.
Value* ClassObject::get(std::string_view member) {
    return const_cast<Value*>(std::as_const(*this).get(member));
}

// The value's kind is not compared with the member's declared type; that is what format::fits
// does. An unknown name returns false and changes nothing.
bool ClassObject::set(std::string_view member, Value value) {
    Value* slot = get(member);
    if (!slot) return false;
    *slot = std::move(value);
    return true;
}

// --- arrays

namespace {
ArrayRef makeArray(ArrayRecord record, MemberType elementType, std::vector<Value> elements) {
    auto array = std::make_shared<ArrayObject>();
    array->record = record;
    array->elementType = std::move(elementType);
    // Must be read before elements is moved from on the next line. The array has one dimension:
    // three elements give lengths {3}.
    array->lengths = {static_cast<std::int32_t>(elements.size())};
    array->elements = std::move(elements);
    return array;
}
} // namespace

// Elements are stored as given, without checking that each one holds this primitive type.
ArrayRef ArrayObject::primitives(PrimitiveType type, std::vector<Value> elements) {
    return makeArray(ArrayRecord::SinglePrimitive, MemberType::primitive(type),
                     std::move(elements));
}

ArrayRef ArrayObject::objects(std::vector<Value> elements) {
    return makeArray(ArrayRecord::SingleObject, MemberType::object(), std::move(elements));
}

ArrayRef ArrayObject::strings(std::vector<Value> elements) {
    return makeArray(ArrayRecord::SingleString, MemberType::string(), std::move(elements));
}

// The element class name and library travel in the element type, under the Binary record.
// format::fits therefore accepts such an array for a class or Object member, but not for one
// declared Object[].
ArrayRef ArrayObject::ofClass(std::string className, std::string_view library,
                              std::vector<Value> elements) {
    return makeArray(ArrayRecord::Binary, MemberType::userClass(std::move(className), library),
                     std::move(elements));
}

// --- List<int>

ClassInfoRef Int32Lists::classInfo() {
    // Built once and shared by all lists. The member order is relied on by make, which fills the
    // values by position.
    static const ClassInfoRef info =
        ClassInfo::make(std::string(kInt32ListClass), "",
                        {{"_items", MemberType::primitiveArray(PrimitiveType::Int32)},
                         {"_size", MemberType::primitive(PrimitiveType::Int32)},
                         {"_version", MemberType::primitive(PrimitiveType::Int32)}});
    return info;
}

ObjectRef Int32Lists::make(std::span<const std::int32_t> items, std::int32_t capacity,
                           std::int32_t version) {
    // The slot count is the larger of item count and capacity, with a negative capacity taken as
    // 0. Three items with capacity 4 give four slots, the last one zero, and a _size of 3;
    // capacity 2 would still give three slots.
    std::size_t slots = std::max(items.size(), static_cast<std::size_t>(std::max(capacity, 0)));
    ArrayRef array;
    if (slots == 0) {
        // Lists without slots share the one array kept in empty_, so a change to its elements
        // through one list would show in the others.
        if (!empty_) empty_ = ArrayObject::primitives(PrimitiveType::Int32, {});
        array = empty_;
    } else {
        std::vector<Value> elements;
        elements.reserve(slots);
        for (std::int32_t item : items)
            elements.push_back(Value::int32(item));
        while (elements.size() < slots)
            elements.push_back(Value::int32(0));
        array = ArrayObject::primitives(PrimitiveType::Int32, std::move(elements));
    }
    ObjectRef list = ClassObject::make(classInfo());
    // Positions 0, 1 and 2 are _items, _size and _version, as ordered in classInfo.
    list->values[0] = Value::array(std::move(array));
    list->values[1] = Value::int32(static_cast<std::int32_t>(items.size()));
    list->values[2] = Value::int32(version);
    return list;
}

// Gives the list the state it would have after adding the items one by one: capacity starts at 4
// and doubles until they fit, and the version counts one per addition. Five items give capacity 8
// and version 5; no items give 0 and 0.
ObjectRef Int32Lists::fromAdds(std::span<const std::int32_t> items) {
    std::size_t capacity = 0;
    if (!items.empty()) {
        capacity = 4;
        while (capacity < items.size())
            capacity *= 2;
    }
    return make(items, static_cast<std::int32_t>(capacity),
                static_cast<std::int32_t>(items.size()));
}

// The reverse of make: checks the object's shape before reading it and returns just the first
// _size elements, leaving out the spare slots. Faults carry offset 0, since the object is no
// longer tied to a stream position.
Result<std::vector<std::int32_t>> Int32Lists::items(const ClassObject& list) {
    auto fault = [&](std::string message) {
        return Error{"List<int>", 0, list.className() + ": " + std::move(message)};
    };
    if (list.className() != kInt32ListClass || !list.info->isSystem())
        return fault("not a list of 32-bit integers");
    const Value* items = list.get("_items");
    const Value* size = list.get("_size");
    // asInt32 yields an optional, so this tests whether an integer is there, not whether it is
    // non-zero; a _size of 0 passes.
    if (!items || !size || !size->asInt32()) return fault("missing _items or _size");
    const ArrayObject* array = items->asArray();
    if (!array || array->record != ArrayRecord::SinglePrimitive ||
        array->elementType.primitiveType != PrimitiveType::Int32)
        return fault("_items is not an array of 32-bit integers");
    std::int32_t count = *size->asInt32();
    // With four elements, a _size of 4 passes and 5 is refused. This bound is what keeps the copy
    // loop below inside the array.
    if (count < 0 || static_cast<std::size_t>(count) > array->elements.size())
        return fault("_size " + std::to_string(count) + " does not fit in " +
                     std::to_string(array->elements.size()) + " items");
    std::vector<std::int32_t> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        out.push_back(array->elements[i].asInt32().value_or(0));
    return out;
}

// --- format helpers

namespace format {

// Takes the raw byte rather than the enum, so a code that matches no record can still be named in
// a message.
const char* recordName(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader:
        return "SerializedStreamHeader";
    case RecordType::ClassWithId:
        return "ClassWithId";
    case RecordType::SystemClassWithMembers:
        return "SystemClassWithMembers";
    case RecordType::ClassWithMembers:
        return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes:
        return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes:
        return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString:
        return "BinaryObjectString";
    case RecordType::BinaryArray:
        return "BinaryArray";
    case RecordType::MemberPrimitiveTyped:
        return "MemberPrimitiveTyped";
    case RecordType::MemberReference:
        return "MemberReference";
    case RecordType::ObjectNull:
        return "ObjectNull";
    case RecordType::MessageEnd:
        return "MessageEnd";
    case RecordType::BinaryLibrary:
        return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256:
        return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple:
        return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive:
        return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject:
        return "ArraySingleObject";
    case RecordType::ArraySingleString:
        return "ArraySingleString";
    case RecordType::MethodCall:
        return "MethodCall";
    case RecordType::MethodReturn:
        return "MethodReturn";
    }
    return "unknown record";
}

// Whether a value of this kind may stand where this type is declared.
bool fits(const MemberType& type, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        // Null fits every declared type except a primitive, which has no null form.
        return type.binaryType != BinaryType::Primitive;
    case Value::Kind::Primitive:
        // An Object member takes a primitive of any type, while a primitive member needs exactly
        // its own: an Int16 does not fit an Int32 member, as nothing is widened.
        return type.binaryType == BinaryType::Object ||
               (type.binaryType == BinaryType::Primitive &&
                primitiveTypeOf(*value.asPrimitive()) == type.primitiveType);
    case Value::Kind::String:
        return type.binaryType == BinaryType::String || type.binaryType == BinaryType::Object;
    case Value::Kind::Object:
    // Just the kind is compared here. An object of another class than the declared one passes, so
    // class names need a separate check where they matter.
    case Value::Kind::Struct:
        return type.binaryType == BinaryType::Object || type.binaryType == BinaryType::Class ||
               type.binaryType == BinaryType::SystemClass;
    case Value::Kind::Array: {
        // A member typed as Object or as a class takes an array whatever its record. The
        // array-typed members below need the matching single-dimension record, and primitive
        // arrays the same element type as well.
        const ArrayObject& a = *value.asArray();
        switch (type.binaryType) {
        case BinaryType::Object:
        case BinaryType::Class:
        case BinaryType::SystemClass:
            return true;
        case BinaryType::ObjectArray:
            return a.record == ArrayRecord::SingleObject;
        case BinaryType::StringArray:
            return a.record == ArrayRecord::SingleString;
        case BinaryType::PrimitiveArray:
            return a.record == ArrayRecord::SinglePrimitive &&
                   a.elementType.primitiveType == type.primitiveType;
        default:
            return false;
        }
    }
    }
    return false;
}

const char* kindName(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Primitive:
        return "a primitive";
    case Value::Kind::String:
        return "a string";
    case Value::Kind::Object:
        return "an object";
    case Value::Kind::Struct:
        return "a value-type object";
    case Value::Kind::Array:
        return "an array";
    }
    return "a value";
}

std::string describeType(const MemberType& type) {
    switch (type.binaryType) {
    case BinaryType::Primitive:
        return std::string("primitive ") + primitiveTypeName(type.primitiveType);
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::SystemClass:
        return "system class " + type.className;
    case BinaryType::Class:
        return "class " + type.className;
    case BinaryType::ObjectArray:
        return "Object[]";
    case BinaryType::StringArray:
        return "String[]";
    case BinaryType::PrimitiveArray:
        return std::string(primitiveTypeName(type.primitiveType)) + "[]";
    }
    return "?";
}

// Meant to be asked before a raw byte is cast to PrimitiveType. The range 1 to 16 without 4 leaves
// 15 codes, one for each entry of kAlternativeTypes.
bool isPrimitiveCode(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

// Bytes one value takes in the stream. A result of 0 means there is no fixed size, not that the
// value is empty, so it must not be used to compute a length.
std::size_t fixedSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    // A Char is written as UTF-8 and a Decimal as text, so their length depends on the value.
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
        return 0;
    }
    return 0;
}

// Decodes each character in full, because well-formed lead and continuation bytes can still spell
// a forbidden code point. Empty text is valid.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // Reached by a continuation byte without a lead byte before it, and by 0xF8 and above.
            return false;
        }
        // The character needs extra + 1 bytes. With two bytes left and extra at 2 it is cut short,
        // and the loop below would read past the end.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, values above the Unicode range and surrogates. The bytes C0 80
        // decode to 0, below the minimum of 0x80 for two bytes, so they fail. Entry 0 of the table
        // is just a filler, as one-byte characters never get here.
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

} // namespace format

// Forwards to the format version, so both names accept exactly the same text.
bool validUtf8(std::string_view text) {
    return format::validUtf8(text);
}
} // namespace engine::nrbf
