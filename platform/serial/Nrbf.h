#pragma once
// The .NET binary object-graph format (MS-NRBF): the byte form of the stored hero record.
//
// A stream holds one object graph. Here a graph is a tree of `Value`s: primitives, strings,
// null, class objects (`ClassObject`, shared by reference so identity survives a round trip),
// inline value types (structs and enums, copied in place) and arrays. The writer produces the
// exact bytes .NET's BinaryFormatter writes for the same graph; the reader accepts what it
// writes, and everything else in the format that a hero record could contain, safely.
//
// Building and writing a graph:
//
//   using namespace engine::nrbf;
//   auto info = ClassInfo::make("Characteristic", kLibrary,
//       {{"value", MemberType::primitive(PrimitiveType::Int32)},
//        {"plus", MemberType::primitive(PrimitiveType::Boolean)}});
//   ObjectRef attack = ClassObject::make(info);        // members start at zero / false / null
//   attack->set("value", Value::int32(1));
//   Result<std::vector<std::uint8_t>> bytes = Writer::write(Value::object(attack));
//
// Reading one back, accepting only known classes:
//
//   AllowList allow{{"Characteristic", kLibrary}};
//   Result<Graph> graph = Reader::read(bytes.value(), Limits{}, allow);
//   if (!graph) Log::error("save: ", graph.error().describe());
//   const ClassObject* root = graph.value().root.asObject();
//   std::int32_t value = root->get("value")->asInt32().value_or(0);
//
// How BinaryFormatter describes common fields, as the golden streams show: an enum is a value
// type with one member `value__` of its underlying type (Value::structure); a field of type
// `Characteristic[]` is a Class member named "Characteristic[]" holding ArrayObject::ofClass; a
// `List<int>` field is a SystemClass member named kInt32ListClass (see Int32Lists); public
// fields inherited from a base class keep their plain names.
//
// Identity: the same `ObjectRef` (or `StringRef`, or `ArrayRef`) placed in two members is one
// object in the stream, written once and referenced after; the reader gives back one shared
// object for every reference to it. Graphs are trees with sharing, never loops: the reader
// rejects loops, and a loop built by hand would leak.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The library of the game's own classes.
inline constexpr std::string_view kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// System.Collections.Generic.List<int> as the runtime library names it.
inline constexpr std::string_view kInt32ListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// ---------------------------------------------------------------------------------------------
// Errors and results

struct Error {
    std::string record;   // the record being read or written ("ClassWithMembersAndTypes", ...)
    std::size_t offset{}; // byte offset in the stream where the fault was found
    std::string message;  // what is wrong
    std::string describe() const; // "ClassWithMembersAndTypes at byte 45: ..."
};

template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}
    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

// ---------------------------------------------------------------------------------------------
// Types as the format names them

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};
const char* primitiveTypeName(PrimitiveType type);

// How a member's type is described in a class record.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3, // a class of the runtime library: named, no library record
    Class = 4,       // a class of a named library
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32; // Primitive and PrimitiveArray
    std::string className;                              // SystemClass and Class
    std::string library;                                // Class

    static MemberType primitive(PrimitiveType type) {
        return {BinaryType::Primitive, type, {}, {}};
    }
    static MemberType string() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static MemberType systemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType userClass(std::string name, std::string_view library = kLibrary) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::string(library)};
    }
    static MemberType objectArray() {
        return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}};
    }
    static MemberType stringArray() {
        return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}};
    }
    static MemberType primitiveArray(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }
    bool operator==(const MemberType&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Values

struct Decimal {
    std::string text; // the decimal as the format stores it: "-12.50"
    bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
    std::int64_t ticks = 0; // 100 ns units
    bool operator==(const TimeSpan&) const = default;
};
struct DateTime {
    std::uint64_t raw = 0; // ticks in the low 62 bits, the kind (unspecified/UTC/local) above
    bool operator==(const DateTime&) const = default;
};

// Alternatives in PrimitiveType order (Decimal's gap aside); primitiveTypeOf names the type.
using Primitive = std::variant<bool, std::uint8_t, char16_t, Decimal, double, std::int16_t,
                               std::int32_t, std::int64_t, std::int8_t, float, TimeSpan, DateTime,
                               std::uint16_t, std::uint32_t, std::uint64_t>;
PrimitiveType primitiveTypeOf(const Primitive& value);
Primitive zeroOf(PrimitiveType type);

struct ClassObject;
struct ArrayObject;
using ObjectRef = std::shared_ptr<ClassObject>;
using ArrayRef = std::shared_ptr<ArrayObject>;
using StringRef = std::shared_ptr<const std::string>; // UTF-8 text

class Value {
public:
    enum class Kind {
        Null,
        Primitive,
        String,
        Object, // a class object held by reference
        Struct, // a value-type object (struct or enum) stored in place
        Array,
    };

    Value() = default;
    static Value null() { return {}; }
    static Value primitive(Primitive p) {
        return Value(Storage(std::in_place_index<1>, std::move(p)));
    }
    static Value boolean(bool v) { return primitive(Primitive(std::in_place_type<bool>, v)); }
    static Value int32(std::int32_t v) {
        return primitive(Primitive(std::in_place_type<std::int32_t>, v));
    }
    static Value int64(std::int64_t v) {
        return primitive(Primitive(std::in_place_type<std::int64_t>, v));
    }
    static Value single(float v) { return primitive(Primitive(std::in_place_type<float>, v)); }
    static Value real(double v) { return primitive(Primitive(std::in_place_type<double>, v)); }
    static Value string(std::string text); // a new string object
    static Value string(StringRef text) {
        return Value(Storage(std::in_place_index<2>, std::move(text)));
    }
    static Value object(ObjectRef object) {
        return Value(Storage(std::in_place_index<3>, std::move(object)));
    }
    static Value structure(ObjectRef object) {
        return Value(Storage(std::in_place_index<4>, StructSlot{std::move(object)}));
    }
    static Value array(ArrayRef array) {
        return Value(Storage(std::in_place_index<5>, std::move(array)));
    }

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    const Primitive* asPrimitive() const { return std::get_if<1>(&storage_); }
    template <class T>
    std::optional<T> as() const {
        if (const Primitive* p = asPrimitive())
            if (const T* v = std::get_if<T>(p)) return *v;
        return std::nullopt;
    }
    std::optional<bool> asBool() const { return as<bool>(); }
    std::optional<std::int32_t> asInt32() const { return as<std::int32_t>(); }
    std::optional<float> asSingle() const { return as<float>(); }

    // The string object, or null for other kinds.
    const StringRef& stringRef() const;
    const std::string* asString() const { return stringRef().get(); }
    // The class object held by reference (Object) or in place (Struct); null for other kinds.
    const ObjectRef& objectRef() const;
    ClassObject* asObject() const { return objectRef().get(); }
    const ArrayRef& arrayRef() const;
    ArrayObject* asArray() const { return arrayRef().get(); }

private:
    struct StructSlot {
        ObjectRef object;
    };
    using Storage =
        std::variant<std::monostate, Primitive, StringRef, ObjectRef, StructSlot, ArrayRef>;
    explicit Value(Storage storage) : storage_(std::move(storage)) {}
    Storage storage_;
};

// ---------------------------------------------------------------------------------------------
// Class objects

struct Member {
    std::string name;
    MemberType type;
    bool operator==(const Member&) const = default;
};

// What a class record describes: the class, its library and its serialized members in order.
// One ClassInfo is shared by every object of the class.
struct ClassInfo {
    std::string
        name; // full name: "Characteristic", "CharactersClass+Carma", "System.Collections..."
    std::string library; // empty for classes of the runtime library (SystemClass records)
    std::vector<Member> members;
    // False when the record carried no member types (ClassWithMembers, SystemClassWithMembers);
    // such members are all read and written as self-describing records.
    bool memberTypes = true;

    static std::shared_ptr<const ClassInfo> make(std::string name, std::string_view library,
                                                 std::vector<Member> members);
    bool isSystem() const { return library.empty(); }
    // Position of a member by name, or -1.
    int indexOf(std::string_view member) const;
    bool operator==(const ClassInfo&) const = default;
};
using ClassInfoRef = std::shared_ptr<const ClassInfo>;

struct ClassObject {
    ClassInfoRef info;
    std::vector<Value> values; // one per member of `info`, in the same order

    // An object of the class with every primitive member zero and every other member null.
    static ObjectRef make(ClassInfoRef info);
    const std::string& className() const { return info->name; }
    // The member's value, or null when the class has no such member.
    const Value* get(std::string_view member) const;
    Value* get(std::string_view member);
    // Sets a member; false when the class has no such member.
    bool set(std::string_view member, Value value);
};

// ---------------------------------------------------------------------------------------------
// Arrays

// The record an array is written with.
enum class ArrayRecord : std::uint8_t {
    SinglePrimitive, // int[], bool[], ... : zero-based, one dimension
    SingleObject,    // object[]
    SingleString,    // string[]
    Binary,          // every other array: typed arrays of classes, jagged, rectangular, offset
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

struct ArrayObject {
    ArrayRecord record = ArrayRecord::SingleObject;
    // Element type: Primitive for SinglePrimitive, Object for SingleObject, String for
    // SingleString; anything for Binary (a Characteristic[] has a Class element type).
    MemberType elementType = MemberType::object();
    BinaryArrayType arrayType = BinaryArrayType::Single; // Binary only
    std::vector<std::int32_t> lengths;                   // one per dimension
    std::vector<std::int32_t> lowerBounds;               // offset arrays only, one per dimension
    std::vector<Value> elements;                         // row-major, size = product of lengths

    static ArrayRef primitives(PrimitiveType type, std::vector<Value> elements);
    static ArrayRef objects(std::vector<Value> elements);
    static ArrayRef strings(std::vector<Value> elements);
    // A one-dimensional array of a class of a library (BinaryArray with a Class element type).
    static ArrayRef ofClass(std::string className, std::string_view library,
                            std::vector<Value> elements);
};

// ---------------------------------------------------------------------------------------------
// List<int>: the runtime's list stores `_items` (an int[] of its capacity), `_size` and
// `_version`. Every empty list made with `new List<int>()` shares one static empty array, so
// in a stream the second empty list's `_items` is a reference to the first one's. Use one
// Int32Lists per graph to get the same sharing.

class Int32Lists {
public:
    static ClassInfoRef classInfo();
    // A list holding `items` in an array of `capacity` (>= items.size()) slots.
    ObjectRef make(std::span<const std::int32_t> items, std::int32_t capacity,
                   std::int32_t version);
    // A list as `new List<int>()` followed by one Add per item leaves it: capacity 0, then 4,
    // doubling when full; the version counts the Adds.
    ObjectRef fromAdds(std::span<const std::int32_t> items);
    // The first `_size` items of a List<int> object; an error when the object is not one, or
    // when `_size` does not fit in `_items`.
    static Result<std::vector<std::int32_t>> items(const ClassObject& list);

private:
    ArrayRef empty_;
};

// ---------------------------------------------------------------------------------------------
// Reading

struct Limits {
    std::size_t maxDepth = 64;              // nesting of records inside records
    std::size_t maxObjects = 100000;        // objects with an id (classes, strings, arrays)
    std::size_t maxArrayElements = 1 << 18; // total array elements over the whole stream
};

struct AllowedClass {
    AllowedClass(std::string_view className, std::string_view libraryName = {})
        : name(className), library(libraryName) {}
    std::string name;
    std::string library; // empty for classes of the runtime library
    bool operator==(const AllowedClass&) const = default;
};
// The classes a stream may create objects of: class records and typed-array element classes
// outside this list are refused before anything is built.
using AllowList = std::vector<AllowedClass>;

struct Graph {
    Value root;
    std::int32_t rootId = 1;
    std::int32_t headerId = -1;
    std::int32_t majorVersion = 1;
    std::int32_t minorVersion = 0;
};

class Reader {
public:
    // Decodes a whole stream. Never throws on bad input: every fault is an Error naming the
    // record, the byte offset and what is wrong.
    static Result<Graph> read(std::span<const std::uint8_t> bytes, const Limits& limits,
                              const AllowList& allow);
};

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    // The stream BinaryFormatter writes for this graph: header, then objects breadth first from
    // one id counter. An error when the graph is inconsistent (a value that does not fit its
    // member type, two different descriptions of one class, text that is not UTF-8).
    static Result<std::vector<std::uint8_t>> write(const Value& root);
    static Result<std::vector<std::uint8_t>> write(const Graph& graph) { return write(graph.root); }
};

// True when `text` is well-formed UTF-8, as every string in a stream must be (no overlong forms,
// no surrogates, nothing above U+10FFFF); for codecs that write or read a known shape directly.
bool validUtf8(std::string_view text);

} // namespace engine::nrbf
