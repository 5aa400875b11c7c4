// Writes a graph the way .NET's BinaryFormatter does, byte for byte:
// - one id counter for objects, libraries and value types; the root is 1;
// - every id lookup advances the counter, even for an object already numbered, unless it is the
//   object looked up just before (so `a.x = s; a.y = s` takes one step, `a.x = s; a.y = t;
//   a.z = s` three);
// - value types written in place take the next number, negated, without touching identity;
// - a library is numbered and written just before the first record that names it;
// - strings are written in place at their first use, class objects and arrays are referenced
//   and written later, first referenced first written;
// - the first object of a class carries the full class record, later ones point back to it.

#include "platform/serial/Nrbf.h"
#include "platform/serial/NrbfFormat.h"

#include <cstring>
#include <deque>
#include <unordered_map>

namespace engine::nrbf {

namespace {

using format::RecordType;

class StreamWriter {
public:
    Result<std::vector<std::uint8_t>> run(const Value& root) {
        const void* identity = identityOf(root);
        if (!identity)
            return Error{"SerializedStreamHeader", 0,
                         "the root must be an object, an array or a string"};
        bool isNew;
        std::int32_t rootId = idFor(identity, isNew);
        record(RecordType::SerializedStreamHeader);
        i32(rootId);
        i32(-1);
        i32(1);
        i32(0);
        if (root.kind() == Value::Kind::String) {
            if (!writeString(rootId, *root.asString())) return *error_;
        } else {
            queue_.push_back(root);
        }
        while (!queue_.empty()) {
            Value next = std::move(queue_.front());
            queue_.pop_front();
            std::int32_t id = ids_.at(identityOf(next));
            bool ok = next.kind() == Value::Kind::Array ? writeArray(id, *next.asArray())
                                                        : writeClass(id, *next.asObject());
            if (!ok) return *error_;
        }
        record(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    struct Seen {
        std::int32_t id;
        ClassInfoRef info;
    };

    static const void* identityOf(const Value& v) {
        switch (v.kind()) {
        case Value::Kind::String:
            return v.asString();
        case Value::Kind::Object:
        case Value::Kind::Struct:
            return v.asObject();
        case Value::Kind::Array:
            return v.asArray();
        default:
            return nullptr;
        }
    }

    bool fail(const char* rec, std::string message) {
        if (!error_) error_ = Error{rec, out_.size(), std::move(message)};
        return false;
    }

    // --- ids

    std::int32_t idFor(const void* object, bool& isNew) {
        isNew = false;
        if (object == previous_) return previousId_;
        std::int32_t counter = nextId_++;
        auto [it, inserted] = ids_.try_emplace(object, counter);
        isNew = inserted;
        previous_ = object;
        previousId_ = it->second;
        return it->second;
    }
    std::int32_t valueTypeId() { return -(nextId_++); }

    std::int32_t libraryId(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        // The library is numbered through a fresh key, so the next lookup never repeats it.
        std::int32_t id = nextId_++;
        previous_ = &libraryKey_;
        previousId_ = id;
        libraries_.emplace(name, id);
        record(RecordType::BinaryLibrary);
        i32(id);
        text(name);
        return id;
    }

    // --- bytes

    void record(RecordType type) { out_.push_back(static_cast<std::uint8_t>(type)); }
    void u8(std::uint8_t v) { out_.push_back(v); }
    template <class T>
    void little(T v) {
        std::uint64_t n;
        if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            Bits bits;
            std::memcpy(&bits, &v, sizeof(T));
            n = bits;
        } else {
            n = static_cast<std::uint64_t>(v);
        }
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out_.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    }
    void i32(std::int32_t v) { little(v); }
    void text(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            out_.push_back(b);
        } while (length);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    bool checkedText(std::string_view s, const char* rec, const char* what) {
        if (s.size() > 0x7FFFFFFF) return fail(rec, std::string(what) + " is too long");
        if (!format::validUtf8(s)) return fail(rec, std::string(what) + " is not valid UTF-8");
        text(s);
        return true;
    }

    bool primitive(const Primitive& p) {
        switch (primitiveTypeOf(p)) {
        case PrimitiveType::Boolean:
            u8(std::get<bool>(p) ? 1 : 0);
            return true;
        case PrimitiveType::Byte:
            u8(std::get<std::uint8_t>(p));
            return true;
        case PrimitiveType::Char:
            return character(std::get<char16_t>(p));
        case PrimitiveType::Decimal:
            return checkedText(std::get<Decimal>(p).text, "Decimal", "a Decimal");
        case PrimitiveType::Double:
            little(std::get<double>(p));
            return true;
        case PrimitiveType::Int16:
            little(std::get<std::int16_t>(p));
            return true;
        case PrimitiveType::Int32:
            little(std::get<std::int32_t>(p));
            return true;
        case PrimitiveType::Int64:
            little(std::get<std::int64_t>(p));
            return true;
        case PrimitiveType::SByte:
            little(std::get<std::int8_t>(p));
            return true;
        case PrimitiveType::Single:
            little(std::get<float>(p));
            return true;
        case PrimitiveType::TimeSpan:
            little(std::get<TimeSpan>(p).ticks);
            return true;
        case PrimitiveType::DateTime:
            little(std::get<DateTime>(p).raw);
            return true;
        case PrimitiveType::UInt16:
            little(std::get<std::uint16_t>(p));
            return true;
        case PrimitiveType::UInt32:
            little(std::get<std::uint32_t>(p));
            return true;
        case PrimitiveType::UInt64:
            little(std::get<std::uint64_t>(p));
            return true;
        }
        return false;
    }
    bool character(char16_t c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            return fail("Char", "a lone surrogate cannot be written as UTF-8");
        if (c < 0x80) {
            u8(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            u8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
            u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else {
            u8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        }
        return true;
    }
    bool rawPrimitive(PrimitiveType type, const Value& v, const char* rec,
                      const std::string& where) {
        const Primitive* p = v.asPrimitive();
        if (!p || primitiveTypeOf(*p) != type)
            return fail(rec, where + ": " + format::kindName(v.kind()) + " where primitive " +
                                 primitiveTypeName(type) + " is declared");
        return primitive(*p);
    }

    void typeInfo(const MemberType& type, std::int32_t library) {
        switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            u8(static_cast<std::uint8_t>(type.primitiveType));
            break;
        case BinaryType::SystemClass:
            text(type.className);
            break;
        case BinaryType::Class:
            text(type.className);
            i32(library);
            break;
        default:
            break;
        }
    }

    // --- records

    bool writeString(std::int32_t id, const std::string& s) {
        record(RecordType::BinaryObjectString);
        i32(id);
        return checkedText(s, "BinaryObjectString", "a string");
    }

    static bool sameClass(const ClassInfo& a, const ClassInfo& b) {
        return a.library == b.library && a.members == b.members && a.memberTypes == b.memberTypes;
    }

    bool writeClass(std::int32_t id, const ClassObject& object) {
        if (!object.info) return fail("ClassWithMembersAndTypes", "an object without a class");
        const ClassInfo& info = *object.info;
        if (object.values.size() != info.members.size())
            return fail("ClassWithMembersAndTypes",
                        info.name + " has " + std::to_string(object.values.size()) +
                            " values for " + std::to_string(info.members.size()) + " members");
        std::int32_t library = info.isSystem() ? 0 : libraryId(info.library);
        auto seen = metadata_.find(info.name);
        if (seen != metadata_.end() &&
            (seen->second.info.get() == &info || sameClass(*seen->second.info, info))) {
            record(RecordType::ClassWithId);
            i32(id);
            i32(seen->second.id);
        } else {
            std::vector<std::int32_t> memberLibraries(info.members.size(), 0);
            if (info.memberTypes)
                for (std::size_t i = 0; i < info.members.size(); ++i)
                    if (info.members[i].type.binaryType == BinaryType::Class)
                        memberLibraries[i] = libraryId(info.members[i].type.library);
            RecordType type = info.memberTypes
                                  ? (info.isSystem() ? RecordType::SystemClassWithMembersAndTypes
                                                     : RecordType::ClassWithMembersAndTypes)
                                  : (info.isSystem() ? RecordType::SystemClassWithMembers
                                                     : RecordType::ClassWithMembers);
            const char* rec = format::recordName(static_cast<std::uint8_t>(type));
            record(type);
            i32(id);
            if (!checkedText(info.name, rec, "the class name")) return false;
            i32(static_cast<std::int32_t>(info.members.size()));
            for (const Member& m : info.members)
                if (!checkedText(m.name, rec, "a member name")) return false;
            if (info.memberTypes) {
                for (const Member& m : info.members)
                    u8(static_cast<std::uint8_t>(m.type.binaryType));
                for (std::size_t i = 0; i < info.members.size(); ++i)
                    typeInfo(info.members[i].type, memberLibraries[i]);
            }
            if (!info.isSystem()) i32(library);
            metadata_[info.name] = Seen{id, object.info};
        }
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const Member& m = info.members[i];
            std::string where = info.name + "." + m.name;
            if (info.memberTypes && m.type.binaryType == BinaryType::Primitive) {
                if (!rawPrimitive(m.type.primitiveType, object.values[i], "MemberPrimitiveUnTyped",
                                  where))
                    return false;
                continue;
            }
            if (!writeValue(info.memberTypes ? m.type : MemberType::object(), object.values[i],
                            where))
                return false;
        }
        return true;
    }

    // A member or element that is written as a record.
    bool writeValue(const MemberType& type, const Value& v, const std::string& where) {
        if (!format::fits(type, v))
            return fail("MemberReference", where + ": " + format::kindName(v.kind()) + " where " +
                                               format::describeType(type) + " is declared");
        switch (v.kind()) {
        case Value::Kind::Null:
            record(RecordType::ObjectNull);
            return true;
        case Value::Kind::Primitive:
            record(RecordType::MemberPrimitiveTyped);
            u8(static_cast<std::uint8_t>(primitiveTypeOf(*v.asPrimitive())));
            return primitive(*v.asPrimitive());
        case Value::Kind::String: {
            bool isNew;
            std::int32_t id = idFor(v.asString(), isNew);
            if (isNew) return writeString(id, *v.asString());
            reference(id);
            return true;
        }
        case Value::Kind::Object:
        case Value::Kind::Array: {
            bool isNew;
            std::int32_t id = idFor(identityOf(v), isNew);
            if (isNew) queue_.push_back(v);
            reference(id);
            return true;
        }
        case Value::Kind::Struct: {
            if (++depth_ > kMaxDepth)
                return fail("ClassWithMembersAndTypes", where + ": value types nest too deep");
            bool ok = writeClass(valueTypeId(), *v.asObject());
            --depth_;
            return ok;
        }
        }
        return false;
    }
    void reference(std::int32_t id) {
        record(RecordType::MemberReference);
        i32(id);
    }

    void nulls(std::size_t& run) {
        if (run == 1) {
            record(RecordType::ObjectNull);
        } else if (run > 1 && run < 256) {
            record(RecordType::ObjectNullMultiple256);
            u8(static_cast<std::uint8_t>(run));
        } else if (run >= 256) {
            record(RecordType::ObjectNullMultiple);
            i32(static_cast<std::int32_t>(run));
        }
        run = 0;
    }

    bool writeArray(std::int32_t id, const ArrayObject& array) {
        const char* rec = "BinaryArray";
        std::uint64_t total = 1;
        for (std::int32_t length : array.lengths) {
            if (length < 0) return fail(rec, "negative array length");
            total *= static_cast<std::uint64_t>(length);
            if (total > 0x7FFFFFFF) return fail(rec, "array too large");
        }
        if (array.lengths.empty() || total != array.elements.size())
            return fail(rec, std::to_string(array.elements.size()) +
                                 " elements do not match the array's lengths");
        bool single = array.lengths.size() == 1;
        const MemberType& element = array.elementType;
        switch (array.record) {
        case ArrayRecord::SinglePrimitive:
            if (!single || element.binaryType != BinaryType::Primitive)
                return fail("ArraySinglePrimitive", "needs one dimension of a primitive type");
            record(RecordType::ArraySinglePrimitive);
            i32(id);
            i32(array.lengths[0]);
            u8(static_cast<std::uint8_t>(element.primitiveType));
            return rawElements(array, "ArraySinglePrimitive");
        case ArrayRecord::SingleObject:
        case ArrayRecord::SingleString: {
            bool strings = array.record == ArrayRecord::SingleString;
            if (!single)
                return fail(strings ? "ArraySingleString" : "ArraySingleObject",
                            "needs one dimension");
            record(strings ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
            i32(id);
            i32(array.lengths[0]);
            return recordElements(strings ? MemberType::string() : MemberType::object(), array);
        }
        case ArrayRecord::Binary:
            break;
        }
        bool offset = array.arrayType == BinaryArrayType::SingleOffset ||
                      array.arrayType == BinaryArrayType::JaggedOffset ||
                      array.arrayType == BinaryArrayType::RectangularOffset;
        bool multi = array.arrayType == BinaryArrayType::Rectangular ||
                     array.arrayType == BinaryArrayType::RectangularOffset;
        if ((!multi && !single) || array.lengths.size() > 32)
            return fail(rec, "the rank does not fit the array type");
        if (offset && array.lowerBounds.size() != array.lengths.size())
            return fail(rec, "an offset array needs one lower bound per dimension");
        std::int32_t library =
            element.binaryType == BinaryType::Class ? libraryId(element.library) : 0;
        record(RecordType::BinaryArray);
        i32(id);
        u8(static_cast<std::uint8_t>(array.arrayType));
        i32(static_cast<std::int32_t>(array.lengths.size()));
        for (std::int32_t length : array.lengths)
            i32(length);
        if (offset)
            for (std::int32_t bound : array.lowerBounds)
                i32(bound);
        u8(static_cast<std::uint8_t>(element.binaryType));
        typeInfo(element, library);
        if (element.binaryType == BinaryType::Primitive) return rawElements(array, rec);
        return recordElements(element, array);
    }

    bool rawElements(const ArrayObject& array, const char* rec) {
        for (std::size_t i = 0; i < array.elements.size(); ++i)
            if (!rawPrimitive(array.elementType.primitiveType, array.elements[i], rec,
                              "element " + std::to_string(i)))
                return false;
        return true;
    }

    bool recordElements(const MemberType& type, const ArrayObject& array) {
        std::size_t run = 0;
        for (std::size_t i = 0; i < array.elements.size(); ++i) {
            const Value& e = array.elements[i];
            if (e.isNull()) {
                ++run;
                continue;
            }
            nulls(run);
            if (!writeValue(type, e, "element " + std::to_string(i))) return false;
        }
        nulls(run);
        return true;
    }

    static constexpr int kMaxDepth = 256;

    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    const void* previous_ = nullptr;
    std::int32_t previousId_ = 0;
    char libraryKey_ = 0;
    int depth_ = 0;
    std::unordered_map<const void*, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, Seen> metadata_;
    std::deque<Value> queue_;
    std::optional<Error> error_;
};

} // namespace

Result<std::vector<std::uint8_t>> Writer::write(const Value& root) {
    return StreamWriter().run(root);
}

} // namespace engine::nrbf
