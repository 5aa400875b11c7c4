// Safe decoding of a stream: every count is checked against the bytes left before anything is
// allocated, only allowed classes are built, references are resolved once the whole stream is
// read, and loops or dangling references are refused before any object is linked to another.

#include "platform/serial/Nrbf.h"
#include "platform/serial/NrbfFormat.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace engine::nrbf {

namespace {

using format::describeType;
using format::fits;
using format::kindName;
using format::RecordType;

// Where a value stands decides which records may appear there.
enum class Site { Member, Element };

// Names of the runtime's own element types, which typed arrays may hold without an allow entry.
bool isBuiltinTypeName(std::string_view name) {
    // Full names are compared exactly, so array suffixes must be stripped first: "System.Int32"
    // matches but "System.Int32[]" does not.
    static constexpr std::string_view kNames[] = {
        "System.Boolean",  "System.Byte",     "System.Char",   "System.Decimal", "System.Double",
        "System.Int16",    "System.Int32",    "System.Int64",  "System.SByte",   "System.Single",
        "System.TimeSpan", "System.DateTime", "System.UInt16", "System.UInt32",  "System.UInt64",
        "System.String",   "System.Object",
    };
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// "Characteristic[][]" -> "Characteristic", "System.Int32[,]" -> "System.Int32".
std::string_view stripArraySuffixes(std::string_view name) {
    // Each pass removes one trailing bracket pair, so jagged types lose their suffixes from the
    // right until a plain name remains.
    while (!name.empty() && name.back() == ']') {
        // For "System.Int32[,]" the bracket opens at 12 of 15 characters, so `inside` is the one
        // character at 13, ",", and the name is cut back to its first 12 characters.
        std::size_t open = name.rfind('[');
        if (open == std::string_view::npos) break;
        std::string_view inside = name.substr(open + 1, name.size() - open - 2);
        // Anything but commas between the brackets means generic arguments, not an array rank.
        // "List`1[[System.Int32, ...]]" stops here and keeps its full name, which is what the
        // allow-list has to match.
        if (inside.find_first_not_of(',') != std::string_view::npos) break;
        name = name.substr(0, open);
    }
    return name;
}

// Decodes one stream in one pass with a single cursor, `pos_`. Objects are built as their records
// arrive and registered in `nodes_`; references are only noted in `fixups_` and filled in by
// resolve(). Methods return false after recording a fault, and callers pass that false straight
// up. The state is not reset between runs, so an instance serves one stream.
class StreamReader {
public:
    StreamReader(std::span<const std::uint8_t> bytes, const Limits& limits, const AllowList& allow)
        : in_(bytes), limits_(limits), allow_(allow) {}

    Result<Graph> run() {
        Graph graph;
        // The order matters: resolve() needs the root id from the header and the complete node
        // table from the body. Dereferencing `error_` relies on each false having come through
        // fail(), so a new failure path must call it too.
        if (!readHeader(graph) || !readBody() || !resolve(graph)) return *error_;
        return graph;
    }

private:
    // An object with an id: a node of the reference graph checked for loops.
    struct Node {
        Value value; // Object, Struct, Array or String holding the object
        std::size_t offset = 0;
        // These edges are already linked while reading, but the loop check still needs them: a
        // loop can run down through nested objects and back up through one reference.
        std::vector<std::size_t> inlineChildren; // nodes stored in place inside this one
    };
    // A MemberReference waiting for the whole stream: member or element `index` of `owner`.
    struct Fixup {
        // An index into `nodes_`, not a pointer, because the vector reallocates while nested
        // records are read.
        std::size_t owner;
        std::size_t index;
        std::int32_t id;
        // The declared type is kept because the target may be defined later in the stream, so the
        // type check has to wait for resolve().
        MemberType expected;
        std::size_t offset;
    };

    // Names the record being read in errors; restores the outer one when the inner ends.
    class RecordScope {
    public:
        RecordScope(StreamReader& r, const char* name, std::size_t start)
            : r_(r), name_(r.record_), start_(r.recordStart_) {
            r.record_ = name;
            r.recordStart_ = start;
        }
        // Once a nested string ends, a fault in the next member is again blamed on the enclosing
        // class record. An error already recorded is unaffected, as fail() copied the name.
        ~RecordScope() {
            r_.record_ = name_;
            r_.recordStart_ = start_;
        }

    private:
        StreamReader& r_;
        const char* name_;
        std::size_t start_;
    };

    // --- faults and the cursor

    bool fail(std::string message, std::size_t at) {
        // The first fault wins, since it is the one closest to the cause. It carries the innermost
        // record open at that moment. Returning false lets callers write `return fail(...)`.
        if (!error_) error_ = Error{record_, at, std::move(message)};
        return false;
    }
    bool fail(std::string message) { return fail(std::move(message), pos_); }
    // Cannot wrap below zero as long as `pos_` never passes the end, which is why the cursor moves
    // only after the bytes it skips have been checked.
    std::size_t left() const { return in_.size() - pos_; }

    // Compares with the bytes left instead of adding `n` to `pos_`, so a huge `n` cannot overflow
    // the sum and slip through.
    bool need(std::size_t n, const char* what) {
        if (left() >= n) return true;
        return fail(std::string("stream ends inside ") + what + " (" + std::to_string(n) +
                    " bytes needed, " + std::to_string(left()) + " left)");
    }
    bool readBytes(void* out, std::size_t n, const char* what) {
        if (!need(n, what)) return false;
        std::memcpy(out, in_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    bool u8(std::uint8_t& v, const char* what) { return readBytes(&v, 1, what); }
    // Reads a little-endian number by shifting bytes into place, so the result does not depend on
    // the byte order of the host. The bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300.
    template <class T>
    bool little(T& v, const char* what) {
        std::uint8_t b[sizeof(T)];
        if (!readBytes(b, sizeof(T), what)) return false;
        std::uint64_t n = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            n |= std::uint64_t{b[i]} << (8 * i);
        if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            // Floating-point values are rebuilt from their bit pattern; a numeric cast from `n`
            // would turn the bits into a different number.
            Bits bits = static_cast<Bits>(n);
            std::memcpy(&v, &bits, sizeof(T));
        } else {
            // Narrowing to a signed type restores the sign: FF FF FF FF gives 0xFFFFFFFF, which
            // becomes -1 as an Int32.
            v = static_cast<T>(n);
        }
        return true;
    }
    bool i32(std::int32_t& v, const char* what) { return little(v, what); }

    // A count or length: never negative, and (when `unitBytes` > 0) backed by the bytes left.
    bool count(std::int32_t& v, const char* what, std::size_t unitBytes) {
        // Remembered so that the error points at the count itself and not at the byte after it.
        std::size_t at = pos_;
        if (!i32(v, what)) return false;
        if (v < 0) return fail(std::string(what) + " is negative (" + std::to_string(v) + ")", at);
        // Dividing avoids the overflow that `v * unitBytes` could cause. With 10 bytes left and
        // units of 4 bytes, 10 / 4 = 2, so a count of 3 is refused. A unit of 0 skips this check,
        // and the caller must then bound the count some other way.
        if (unitBytes > 0 && static_cast<std::size_t>(v) > left() / unitBytes)
            return fail(std::string(what) + " " + std::to_string(v) + " exceeds the " +
                            std::to_string(left()) + " bytes left",
                        at);
        return true;
    }

    // Length-prefixed UTF-8 text; the length is 7 bits per byte, at most 5 bytes.
    bool text(std::string& out, const char* what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b;
            if (!u8(b, what)) return false;
            // Four bytes supply 28 bits, so the fifth may add only 3 more. A fifth byte with its
            // continuation bit set is also above 0x07, so this test ends the loop as well as
            // bounding the length.
            if (i == 4 && b > 0x07)
                return fail(std::string("length of ") + what + " does not fit in 31 bits", at);
            // The low seven bits of each byte are added from the least significant end: AC 02
            // gives 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > left())
            return fail(std::string("length ") + std::to_string(length) + " of " + what +
                            " exceeds the " + std::to_string(left()) + " bytes left",
                        at);
        // The text is copied, so strings in the finished graph do not depend on the input buffer.
        // The length was checked against the bytes left just before.
        out.assign(reinterpret_cast<const char*>(in_.data() + pos_), length);
        // The cursor has not moved past the text yet, so the reported offset is where the text
        // begins.
        if (!format::validUtf8(out)) return fail(std::string(what) + " is not valid UTF-8", pos_);
        pos_ += length;
        return true;
    }

    // One UTF-8 encoded .NET char (a UTF-16 unit, so at most three bytes).
    bool character(char16_t& out) {
        std::size_t at = pos_;
        std::uint8_t first;
        if (!u8(first, "a Char")) return false;
        // The lead byte gives the number of continuation bytes. The last case catches four-byte
        // leads, which encode code points too large for one UTF-16 unit, and also stray
        // continuation bytes such as 0x80.
        std::size_t extra = first < 0x80             ? 0
                            : (first & 0xE0) == 0xC0 ? 1
                            : (first & 0xF0) == 0xE0 ? 2
                                                     : 3;
        if (extra == 3) return fail("Char is not a UTF-8 encoded UTF-16 unit", at);
        if (!need(extra, "a Char")) return false;
        std::string_view bytes(reinterpret_cast<const char*>(in_.data() + at), extra + 1);
        // Checked before decoding, so the masks below can take the bit layout for granted.
        if (!format::validUtf8(bytes)) return fail("Char is not valid UTF-8", at);
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. For C3 A9
        // this is 3, then (3 << 6) | 0x29 = 192 + 41 = 233, the character U+00E9.
        char32_t cp = extra == 0 ? first : extra == 1 ? (first & 0x1F) : (first & 0x0F);
        for (std::size_t k = 1; k <= extra; ++k)
            cp = (cp << 6) | (in_[at + k] & 0x3F);
        // u8() already moved past the lead byte, so only the continuation bytes remain to be
        // skipped.
        pos_ += extra;
        // Nothing is lost in the cast: three UTF-8 bytes encode at most U+FFFF.
        out = static_cast<char16_t>(cp);
        return true;
    }

    // Reads the bare payload of a primitive, with no type byte in front; the type comes from the
    // class record, the array record or a MemberPrimitiveTyped code. `out` ends up holding the
    // variant alternative that belongs to `type`, and callers rely on that pairing.
    bool primitive(PrimitiveType type, Primitive& out) {
        switch (type) {
        case PrimitiveType::Boolean: {
            std::uint8_t b;
            if (!u8(b, "a Boolean")) return false;
            // Any non-zero byte counts as true, so a 2 is accepted and would be written back as an
            // ordinary true.
            out = b != 0;
            return true;
        }
        case PrimitiveType::Byte:
            return readInto<std::uint8_t>(out, "a Byte");
        case PrimitiveType::Char: {
            char16_t c;
            if (!character(c)) return false;
            out = c;
            return true;
        }
        case PrimitiveType::Decimal: {
            std::size_t at = pos_;
            Decimal d;
            if (!text(d.text, "a Decimal")) return false;
            // The number stays as text and is not converted, so this check is what keeps arbitrary
            // strings out of a Decimal.
            if (!validDecimal(d.text))
                return fail("Decimal \"" + d.text + "\" is not a number", at);
            out = std::move(d);
            return true;
        }
        case PrimitiveType::Double:
            return readInto<double>(out, "a Double");
        case PrimitiveType::Int16:
            return readInto<std::int16_t>(out, "an Int16");
        case PrimitiveType::Int32:
            return readInto<std::int32_t>(out, "an Int32");
        case PrimitiveType::Int64:
            return readInto<std::int64_t>(out, "an Int64");
        case PrimitiveType::SByte:
            return readInto<std::int8_t>(out, "an SByte");
        case PrimitiveType::Single:
            return readInto<float>(out, "a Single");
        case PrimitiveType::TimeSpan: {
            TimeSpan t;
            if (!little(t.ticks, "a TimeSpan")) return false;
            out = t;
            return true;
        }
        case PrimitiveType::DateTime: {
            DateTime d;
            if (!little(d.raw, "a DateTime")) return false;
            out = d;
            return true;
        }
        case PrimitiveType::UInt16:
            return readInto<std::uint16_t>(out, "a UInt16");
        case PrimitiveType::UInt32:
            return readInto<std::uint32_t>(out, "a UInt32");
        case PrimitiveType::UInt64:
            return readInto<std::uint64_t>(out, "a UInt64");
        }
        // Reached only for a value outside the enum, as each named type returns from the switch.
        return fail("unknown primitive type");
    }
    template <class T>
    bool readInto(Primitive& out, const char* what) {
        // The static type of `v` selects the variant alternative, so the template argument in
        // primitive() must match its case label exactly.
        T v;
        if (!little(v, what)) return false;
        out = v;
        return true;
    }
    // Accepts an optional sign, digits and at most one point, in up to 64 characters. "-12.50",
    // "5." and ".5" pass; "-." fails for lack of a digit, and "1e5" fails on the letter.
    static bool validDecimal(std::string_view s) {
        if (s.empty() || s.size() > 64) return false;
        std::size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
        bool digits = false, point = false;
        for (; i < s.size(); ++i) {
            if (s[i] >= '0' && s[i] <= '9')
                digits = true;
            else if (s[i] == '.' && !point)
                point = true;
            else
                return false;
        }
        return digits;
    }

    bool primitiveCode(PrimitiveType& out, const char* what) {
        std::size_t at = pos_;
        std::uint8_t code;
        if (!u8(code, what)) return false;
        // Tested before the cast so that switches over PrimitiveType see only codes the format
        // defines.
        if (!format::isPrimitiveCode(code))
            return fail(std::string(what) + " " + std::to_string(code) + " is not a primitive type",
                        at);
        out = static_cast<PrimitiveType>(code);
        return true;
    }

    // --- ids, budgets and the allow-list

    bool claimId(std::int32_t id, std::size_t at) {
        // Zero is refused for definitions here and for references in readValue(). Negative ids are
        // allowed and mark value-type objects in readClass().
        if (id == 0) return fail("object id 0 is not allowed", at);
        // Libraries and objects draw on the same set, so a string may not reuse the id of a
        // library either. Without this, a second definition would silently replace the first in
        // `nodeById_`.
        if (!usedIds_.insert(id).second)
            return fail("id " + std::to_string(id) + " is used twice", at);
        return true;
    }
    // Registers an object under its id and returns its index. The node's Value shares the object
    // with the slot it is stored in, so members filled in afterwards are visible through both.
    std::size_t addNode(std::int32_t id, Value value, std::size_t at) {
        nodes_.push_back(Node{std::move(value), at, {}});
        std::size_t index = nodes_.size() - 1;
        nodeById_[id] = index;
        return index;
    }
    bool countObject(std::size_t at) {
        // The count is raised before the comparison, so exactly `maxObjects` are accepted: with
        // the default limit the 100000th passes and the 100001st fails. Libraries count as well.
        if (++objects_ > limits_.maxObjects)
            return fail("more than " + std::to_string(limits_.maxObjects) + " objects", at);
        return true;
    }
    bool takeElements(std::uint64_t n, std::size_t at) {
        // The budget covers the whole stream, not one array: with a limit of 262144 and 200000
        // already taken, another 70000 are refused. Testing `n` alone first keeps a huge value
        // from wrapping the sum.
        if (n > limits_.maxArrayElements || elements_ + n > limits_.maxArrayElements)
            return fail("array elements exceed the limit of " +
                            std::to_string(limits_.maxArrayElements),
                        at);
        elements_ += n;
        return true;
    }
    // Name and library must both match exactly, so a class of the same name from a different
    // library is refused.
    bool allowed(std::string_view name, std::string_view library, std::size_t at) {
        for (const AllowedClass& a : allow_)
            if (a.name == name && a.library == library) return true;
        std::string where = library.empty() ? std::string("the runtime library")
                                            : "library \"" + std::string(library) + "\"";
        return fail("class \"" + std::string(name) + "\" of " + where + " is not allowed", at);
    }
    bool libraryName(std::int32_t id, std::string& out, std::size_t at) {
        // Only libraries already read are known here, so a BinaryLibrary record has to come before
        // the first record that uses its id.
        auto it = libraries_.find(id);
        if (it == libraries_.end())
            return fail("library id " + std::to_string(id) + " was not declared", at);
        out = it->second;
        return true;
    }

    // --- records

    bool readHeader(Graph& graph) {
        // The header has a fixed layout: the type at byte 0, the root id at 1, the header id at 5,
        // the major version at 9 and the minor version at 13. The literal offsets in the errors
        // below come from this.
        RecordScope scope(*this, "SerializedStreamHeader", 0);
        std::uint8_t type;
        if (!u8(type, "the record type")) return false;
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            return fail(std::string("the stream starts with ") + format::recordName(type) +
                            ", not a header",
                        0);
        if (!i32(graph.rootId, "the root id") || !i32(graph.headerId, "the header id") ||
            !i32(graph.majorVersion, "the major version") ||
            !i32(graph.minorVersion, "the minor version"))
            return false;
        if (graph.majorVersion != 1 || graph.minorVersion != 0)
            return fail("format version " + std::to_string(graph.majorVersion) + "." +
                            std::to_string(graph.minorVersion) + " is not 1.0",
                        9);
        if (graph.rootId == 0) return fail("the root id is 0", 1);
        // Kept until resolve(), because the root may be defined anywhere in the stream.
        rootId_ = graph.rootId;
        return true;
    }

    // Reads top-level records until MessageEnd, which must be the last byte. Running out of bytes
    // before it is an error, so a truncated stream is not taken for a complete one.
    bool readBody() {
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t type;
            if (!u8(type, "the record type")) return false;
            auto t = static_cast<RecordType>(type);
            if (t == RecordType::MessageEnd) {
                if (left() != 0)
                    return fail(std::to_string(left()) + " bytes follow MessageEnd", pos_);
                return true;
            }
            if (t == RecordType::BinaryLibrary) {
                if (!readLibrary(at)) return false;
                continue;
            }
            // The value and index are dropped on purpose: `nodes_` keeps the object alive until
            // resolve() links it to whatever refers to it. An object that nothing refers to
            // disappears with the reader.
            Value value;
            std::size_t node;
            // Top-level records start at depth 1. A bare null or reference is refused by
            // readObjectRecord(), since it would belong to no slot.
            if (!readObjectRecord(type, at, 1, value, node)) return false;
        }
    }

    bool readLibrary(std::size_t at) {
        RecordScope scope(*this, "BinaryLibrary", at);
        std::int32_t id;
        std::string name;
        std::size_t idAt = pos_;
        if (!i32(id, "the library id") || !text(name, "the library name")) return false;
        // The id is claimed after the name is read, but the error offset still points at the id.
        if (!claimId(id, idAt) || !countObject(at)) return false;
        libraries_[id] = std::move(name);
        return true;
    }

    // Class, string and array records: anything that creates an object with an id.
    // `value` receives the object.
    bool readObjectRecord(std::uint8_t type, std::size_t at, std::size_t depth, Value& value,
                          std::size_t& node) {
        // Class and array records recurse through readValue() and back to here, so this test
        // bounds the use of the call stack. With a limit of 64, a record at the 65th level is
        // refused before its contents are read.
        if (depth > limits_.maxDepth) {
            RecordScope scope(*this, format::recordName(type), at);
            return fail("records nest deeper than " + std::to_string(limits_.maxDepth), at);
        }
        switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return readClass(type, at, depth, value, node);
        case RecordType::BinaryObjectString:
            return readString(at, value, node);
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
        case RecordType::BinaryArray:
            return readArray(type, at, depth, value, node);
        default:
            break;
        }
        // Opened only here because the class, string and array readers above name themselves in
        // errors.
        RecordScope scope(*this, format::recordName(type), at);
        if (type == static_cast<std::uint8_t>(RecordType::MethodCall) ||
            type == static_cast<std::uint8_t>(RecordType::MethodReturn))
            return fail("remoting calls are not object graphs", at);
        if (type == static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            return fail("a second stream header", at);
        return fail("record type " + std::to_string(type) + " cannot stand here", at);
    }

    bool readString(std::size_t at, Value& value, std::size_t& node) {
        RecordScope scope(*this, "BinaryObjectString", at);
        std::int32_t id;
        std::size_t idAt = pos_;
        std::string s;
        if (!i32(id, "the object id") || !text(s, "the string")) return false;
        if (!claimId(id, idAt) || !countObject(at)) return false;
        value = Value::string(std::move(s));
        // The node and the slot share one string object, so later references to this id resolve to
        // that same object.
        node = addNode(id, value, at);
        return true;
    }

    // The stream lists all type codes first and then the extra information in the same order,
    // which is why there are two loops. Members of type Int32, String and Boolean read as 00 01 00
    // and then 08 01, with nothing extra for the string.
    bool readMemberTypes(std::vector<Member>& members) {
        for (Member& m : members) {
            std::size_t at = pos_;
            std::uint8_t code;
            if (!u8(code, "a member's binary type")) return false;
            if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                return fail("member \"" + m.name + "\" has binary type " + std::to_string(code),
                            at);
            m.type.binaryType = static_cast<BinaryType>(code);
        }
        for (Member& m : members)
            if (!readTypeInfo(m.type, "a member's primitive type")) return false;
        return true;
    }

    // The additional information that follows a binary type.
    bool readTypeInfo(MemberType& type, const char* what) {
        switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return primitiveCode(type.primitiveType, what);
        case BinaryType::SystemClass:
            return text(type.className, "a class name");
        // A class type names its library by id; the id is replaced at once by the library's name,
        // so MemberType can be compared without the tables of this stream.
        case BinaryType::Class: {
            std::int32_t libraryId;
            std::size_t at;
            if (!text(type.className, "a class name")) return false;
            at = pos_;
            return i32(libraryId, "a library id") && libraryName(libraryId, type.library, at);
        }
        // Strings, objects and arrays of either are fully described by their type code, so no
        // bytes follow.
        default:
            return true;
        }
    }

    // Reads either a full class description or, for ClassWithId, the id of an earlier class object
    // whose description is shared. Member values follow in the order of the description.
    bool readClass(std::uint8_t type, std::size_t at, std::size_t depth, Value& value,
                   std::size_t& node) {
        RecordScope scope(*this, format::recordName(type), at);
        auto t = static_cast<RecordType>(type);
        std::size_t idAt = pos_;
        std::int32_t id;
        if (!i32(id, "the object id")) return false;
        ClassInfoRef info;
        if (t == RecordType::ClassWithId) {
            std::size_t metaAt = pos_;
            std::int32_t metadataId;
            if (!i32(metadataId, "the metadata id")) return false;
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end())
                return fail("metadata id " + std::to_string(metadataId) +
                                " names no earlier class record",
                            metaAt);
            // Needs no second allow-list check: a description enters `metadata_` only after its
            // own record has passed one.
            info = it->second;
        } else {
            auto made = std::make_shared<ClassInfo>();
            std::size_t nameAt = pos_;
            if (!text(made->name, "the class name")) return false;
            std::int32_t memberCount;
            // Each member costs at least a one-byte name and, typed, a type byte.
            if (!count(memberCount, "the member count", 1)) return false;
            made->members.resize(static_cast<std::size_t>(memberCount));
            for (Member& m : made->members)
                if (!text(m.name, "a member name")) return false;
            made->memberTypes = t == RecordType::SystemClassWithMembersAndTypes ||
                                t == RecordType::ClassWithMembersAndTypes;
            if (made->memberTypes && !readMemberTypes(made->members)) return false;
            // The library id follows the member types, so the allow-list check has to wait until
            // here even though the class name was read first. The runtime's own classes carry no
            // library id and leave `library` empty.
            if (t == RecordType::ClassWithMembersAndTypes || t == RecordType::ClassWithMembers) {
                std::size_t libAt = pos_;
                std::int32_t libraryId;
                if (!i32(libraryId, "the library id") ||
                    !libraryName(libraryId, made->library, libAt))
                    return false;
            }
            if (!allowed(made->name, made->library, nameAt)) return false;
            info = std::move(made);
        }
        if (!claimId(id, idAt) || !countObject(at)) return false;
        // Stored before the members are read, so an object nested inside this one may already use
        // ClassWithId to name it. ClassWithId records are entered too, so a later record may name
        // any earlier object of the class.
        metadata_[id] = info;
        // Every member value takes at least one byte, so this size is backed by the stream.
        if (info->members.size() > left())
            return fail(std::to_string(info->members.size()) + " members exceed the " +
                        std::to_string(left()) + " bytes left");
        auto object = std::make_shared<ClassObject>();
        object->info = info;
        // Sized once and not resized again, so the slot references passed to readValue() stay
        // valid while nested records are read.
        object->values.resize(info->members.size());
        // A negative id marks a value type stored in place, which becomes a Struct; a positive one
        // becomes an Object.
        value = id < 0 ? Value::structure(object) : Value::object(object);
        // Must come before the members are read: nested records and references need this index as
        // their owner.
        node = addNode(id, value, at);
        for (std::size_t i = 0; i < info->members.size(); ++i) {
            const Member& m = info->members[i];
            // Declared primitives are stored bare, without a record byte, so they must not go
            // through readValue(), which would take the first byte of the number for a record
            // type.
            if (info->memberTypes && m.type.binaryType == BinaryType::Primitive) {
                Primitive p;
                if (!primitive(m.type.primitiveType, p)) return false;
                object->values[i] = Value::primitive(std::move(p));
                continue;
            }
            // Without declared types each member is a self-describing record, and the expected
            // type falls back to Object.
            MemberType expected = info->memberTypes ? m.type : MemberType::object();
            // Required by the signature only; readValue() refuses runs of nulls for members, so it
            // stays 0.
            std::size_t nulls = 0;
            if (!readValue(object->values[i], Site::Member, expected, node, i, depth + 1, nulls))
                return false;
        }
        return true;
    }

    bool readArray(std::uint8_t type, std::size_t at, std::size_t depth, Value& value,
                   std::size_t& node) {
        RecordScope scope(*this, format::recordName(type), at);
        auto t = static_cast<RecordType>(type);
        auto array = std::make_shared<ArrayObject>();
        std::size_t idAt = pos_;
        std::int32_t id;
        if (!i32(id, "the object id")) return false;
        // Kept in 64 bits so that a product of several 32-bit lengths can be compared with the
        // limits before it is narrowed.
        std::uint64_t total = 1;
        if (t == RecordType::BinaryArray) {
            if (!readBinaryArrayShape(*array, total)) return false;
        } else {
            std::int32_t length;
            // No unit size is given because one short null record can stand for many elements, so
            // the bytes left say nothing about the length. The element budget bounds it below.
            if (!count(length, "the array length", 0)) return false;
            array->lengths = {length};
            total = static_cast<std::uint64_t>(length);
            if (t == RecordType::ArraySinglePrimitive) {
                array->record = ArrayRecord::SinglePrimitive;
                array->elementType.binaryType = BinaryType::Primitive;
                if (!primitiveCode(array->elementType.primitiveType, "the element type"))
                    return false;
            } else if (t == RecordType::ArraySingleObject) {
                array->record = ArrayRecord::SingleObject;
                array->elementType = MemberType::object();
            } else {
                array->record = ArrayRecord::SingleString;
                array->elementType = MemberType::string();
            }
        }
        // Also true for a BinaryArray with a primitive element type, whose elements are stored
        // bare just like those of ArraySinglePrimitive.
        bool raw = array->elementType.binaryType == BinaryType::Primitive;
        // Raw elements are backed by their bytes; records only by the element budget (a run of
        // nulls is one record for many elements).
        if (raw) {
            // Char and Decimal have no fixed size and report 0; counting them as one byte each
            // avoids dividing by zero and is still a true lower bound. Ten Int32 elements need 40
            // bytes: with 39 left, 39 / 4 = 9 and the array is refused.
            std::size_t unit =
                std::max<std::size_t>(format::fixedSize(array->elementType.primitiveType), 1);
            if (total > left() / unit)
                return fail(std::to_string(total) + " elements exceed the " +
                                std::to_string(left()) + " bytes left",
                            at);
        }
        // All limits are checked before the elements are allocated; the resize for raw elements
        // below depends on it.
        if (!claimId(id, idAt) || !countObject(at) || !takeElements(total, at)) return false;
        value = Value::array(array);
        node = addNode(id, value, at);
        auto size = static_cast<std::size_t>(total);
        std::vector<Value>& elements = array->elements;
        if (raw) {
            elements.resize(size);
            for (Value& e : elements) {
                Primitive p;
                if (!primitive(array->elementType.primitiveType, p)) return false;
                e = Value::primitive(std::move(p));
            }
            return true;
        }
        // Grown as records arrive, so a length the stream does not back costs nothing.
        elements.reserve(std::min(size, left()));
        // Each pass reads one record, which fills one element or, for a run of nulls, several. An
        // empty array reads nothing.
        while (elements.size() < size) {
            std::size_t nulls = 0;
            std::size_t elementAt = pos_;
            std::size_t index = elements.size();
            // The slot is added before reading so that readValue() can write into it. Nested
            // records do not touch this vector, so the reference stays valid during the call.
            elements.emplace_back();
            if (!readValue(elements.back(), Site::Element, array->elementType, node, index,
                           depth + 1, nulls))
                return false;
            if (nulls == 0) continue;
            // The slot just added is the first null of the run, so the room is counted from
            // `index`. With 5 elements and `index` 2, a run of 3 fits and a run of 4 does not.
            if (nulls > size - index)
                return fail("a run of " + std::to_string(nulls) + " nulls overruns the array's " +
                                std::to_string(size - index) + " remaining elements",
                            elementAt);
            // The new size counts from `index`, not from the current size, which already includes
            // one null of the run. Added elements are default Values, which are null.
            elements.resize(index + nulls);
        }
        return true;
    }

    // Reads the part of a BinaryArray between its id and its elements: kind, rank, lengths, lower
    // bounds where the kind has them, then the element type. `total` receives the product of the
    // lengths.
    bool readBinaryArrayShape(ArrayObject& array, std::uint64_t& total) {
        array.record = ArrayRecord::Binary;
        std::size_t at = pos_;
        std::uint8_t kind;
        if (!u8(kind, "the array type")) return false;
        if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset))
            return fail("array type " + std::to_string(kind) + " is unknown", at);
        array.arrayType = static_cast<BinaryArrayType>(kind);
        std::size_t rankAt = pos_;
        std::int32_t rank;
        if (!i32(rank, "the rank")) return false;
        bool multi = array.arrayType == BinaryArrayType::Rectangular ||
                     array.arrayType == BinaryArrayType::RectangularOffset;
        // Only rectangular kinds may have more than one dimension; a jagged array is
        // one-dimensional, with arrays as its elements. The upper bound also keeps the resize
        // below small.
        if (rank < 1 || rank > 32 || (!multi && rank != 1))
            return fail("rank " + std::to_string(rank) + " does not fit the array type", rankAt);
        array.lengths.resize(static_cast<std::size_t>(rank));
        total = 1;
        for (std::int32_t& length : array.lengths) {
            if (!count(length, "an array length", 0)) return false;
            // With the default limit of 262144, lengths of 512 and 512 just fit, while 512 and 513
            // give 262656 and are refused.
            total *= static_cast<std::uint64_t>(length);
            // Past the budget the product cannot come back under it; stop before it overflows.
            if (total > limits_.maxArrayElements)
                return fail("array of " + std::to_string(total) +
                            "+ elements exceeds the limit of " +
                            std::to_string(limits_.maxArrayElements));
        }
        bool offset = array.arrayType == BinaryArrayType::SingleOffset ||
                      array.arrayType == BinaryArrayType::JaggedOffset ||
                      array.arrayType == BinaryArrayType::RectangularOffset;
        // Lower bounds are present in the stream only for the offset kinds; reading them for
        // others would swallow the element type. They may be negative, so i32() is used instead of
        // count().
        if (offset) {
            array.lowerBounds.resize(array.lengths.size());
            for (std::int32_t& bound : array.lowerBounds)
                if (!i32(bound, "a lower bound")) return false;
        }
        std::size_t typeAt = pos_;
        std::uint8_t code;
        if (!u8(code, "the element type")) return false;
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            return fail("element binary type " + std::to_string(code) + " is unknown", typeAt);
        array.elementType = MemberType{};
        array.elementType.binaryType = static_cast<BinaryType>(code);
        std::size_t nameAt = pos_;
        if (!readTypeInfo(array.elementType, "the element's primitive type")) return false;
        if (array.elementType.binaryType == BinaryType::Class ||
            array.elementType.binaryType == BinaryType::SystemClass) {
            // An array of arrays names its element type with a suffix, such as "Characteristic[]",
            // while the allow-list holds "Characteristic".
            std::string_view base = stripArraySuffixes(array.elementType.className);
            bool builtin =
                array.elementType.binaryType == BinaryType::SystemClass && isBuiltinTypeName(base);
            // The exemption for built-in names needs a SystemClass element type. The same name
            // declared with a library has to be on the allow-list.
            if (!builtin && !allowed(base, array.elementType.library, nameAt)) return false;
        }
        return true;
    }

    // A member or element value written as a record: null, a reference, a boxed primitive or an
    // object written in place. `nulls` receives the length of a run of nulls (elements only).
    bool readValue(Value& slot, Site site, const MemberType& expected, std::size_t owner,
                   std::size_t index, std::size_t depth, std::size_t& nulls) {
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t type;
            if (!u8(type, "a value record")) return false;
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                if (!readLibrary(at)) return false;
                continue; // the value itself follows
            case RecordType::ObjectNull:
                // The slot arrives as a default Value and is therefore null already; what is left
                // to check is whether the declared type accepts null.
                return checkFits(expected, slot, at, "ObjectNull");
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                RecordScope scope(*this, format::recordName(type), at);
                // A member is a single slot, so a run has meaning only where the caller can add
                // more elements.
                if (site != Site::Element) return fail("a run of nulls outside an array", at);
                std::int32_t n;
                if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                    std::uint8_t b;
                    if (!u8(b, "the null count")) return false;
                    n = b;
                } else if (!i32(n, "the null count")) {
                    return false;
                }
                // A count of 0 would be mistaken by readArray() for an ordinary single value, and
                // a negative one would become huge when converted to size_t.
                if (n < 1) return fail("a run of " + std::to_string(n) + " nulls", at);
                nulls = static_cast<std::size_t>(n);
                return checkFits(expected, slot, at, format::recordName(type));
            }
            case RecordType::MemberReference: {
                RecordScope scope(*this, "MemberReference", at);
                std::int32_t id;
                if (!i32(id, "the referenced id")) return false;
                if (id == 0) return fail("reference to id 0", at);
                // The slot stays null for now, and neither the id nor the type is checked here,
                // because the target may come later in the stream. resolve() does both.
                fixups_.push_back(Fixup{owner, index, id, expected, at});
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                RecordScope scope(*this, "MemberPrimitiveTyped", at);
                PrimitiveType p;
                Primitive v;
                if (!primitiveCode(p, "the primitive type") || !primitive(p, v)) return false;
                slot = Value::primitive(std::move(v));
                return checkFits(expected, slot, at, "MemberPrimitiveTyped");
            }
            default: {
                std::size_t child;
                if (!readObjectRecord(type, at, depth, slot, child)) return false;
                // The owner is looked up again after the call, since reading the child may have
                // reallocated `nodes_`. This edge lets checkLoops() follow nesting as well as
                // references.
                nodes_[owner].inlineChildren.push_back(child);
                return checkFits(expected, slot, at, format::recordName(type));
            }
            }
        }
    }
    bool checkFits(const MemberType& expected, const Value& value, std::size_t at,
                   const char* record) {
        // The scope is opened only on failure, so that the error names the value's record and not
        // the class or array around it.
        if (fits(expected, value)) return true;
        RecordScope scope(*this, record, at);
        return fail(std::string(kindName(value.kind())) + " where " + describeType(expected) +
                        " is declared",
                    at);
    }

    // --- after the stream: references, loops, the root

    bool resolve(Graph& graph) {
        RecordScope scope(*this, "MemberReference", 0);
        // Edges of the reference graph: inline children, then references by their owner.
        std::vector<std::vector<std::size_t>> edges(nodes_.size());
        for (std::size_t n = 0; n < nodes_.size(); ++n)
            edges[n] = nodes_[n].inlineChildren;
        // Remembers the node found for each fixup, so the second loop needs no further lookup or
        // failure path.
        std::vector<std::size_t> targets(fixups_.size());
        for (std::size_t f = 0; f < fixups_.size(); ++f) {
            const Fixup& fix = fixups_[f];
            auto it = nodeById_.find(fix.id);
            // Libraries are not in `nodeById_`, so a reference to a library id ends here as well.
            if (it == nodeById_.end())
                return fail("reference to id " + std::to_string(fix.id) +
                                ", which no record defines",
                            fix.offset);
            targets[f] = it->second;
            // The check readValue() postponed, now made against the actual object and the type its
            // slot declared.
            if (!fits(fix.expected, nodes_[it->second].value))
                return fail("id " + std::to_string(fix.id) + " is " +
                                kindName(nodes_[it->second].value.kind()) + " where " +
                                describeType(fix.expected) + " is declared",
                            fix.offset);
            edges[fix.owner].push_back(it->second);
        }
        auto root = nodeById_.find(rootId_);
        if (root == nodeById_.end()) {
            RecordScope header(*this, "SerializedStreamHeader", 0);
            return fail("root id " + std::to_string(rootId_) + " names no object", 1);
        }
        // Must run before any slot is written: shared pointers that form a cycle would keep each
        // other alive and never be freed.
        if (!checkLoops(edges, root->second)) return false;
        for (std::size_t f = 0; f < fixups_.size(); ++f) {
            const Value& target = nodes_[targets[f]].value;
            const Value& owner = nodes_[fixups_[f].owner].value;
            // Only arrays and class objects read nested values, so an owner is one or the other.
            // The index was taken while reading, and by now the array has its full size.
            Value& slot = owner.kind() == Value::Kind::Array
                              ? owner.asArray()->elements[fixups_[f].index]
                              : owner.asObject()->values[fixups_[f].index];
            // A value-type object reached by reference is a boxed one: it has identity there.
            slot =
                target.kind() == Value::Kind::Struct ? Value::object(target.objectRef()) : target;
        }
        graph.root = nodes_[root->second].value;
        // The root is reached through its id, like any reference, so a value type is turned into a
        // boxed object here too.
        if (graph.root.kind() == Value::Kind::Struct)
            graph.root = Value::object(graph.root.objectRef());
        return true;
    }

    // Depth-first walk without recursion; a node met again while still open closes a loop.
    bool checkLoops(const std::vector<std::vector<std::size_t>>& edges, std::size_t root) {
        enum : std::uint8_t { unseen, open, done };
        std::vector<std::uint8_t> state(nodes_.size(), unseen);
        // Loops among objects unreachable from the root would leak as much as reachable ones.
        for (std::size_t start = 0; start <= nodes_.size(); ++start) {
            // The root goes first and then each node in turn. With three nodes and root 2 the
            // starts are 2, 0, 1, 2, and the last is skipped because it is already done.
            std::size_t first = start == 0 ? root : start - 1;
            if (state[first] != unseen) continue;
            std::vector<std::pair<std::size_t, std::size_t>> stack{{first, 0}};
            state[first] = open;
            while (!stack.empty()) {
                // References into the stack, so they end with its next change: the state is set
                // before the pop, and `next` is advanced before the push.
                auto& [node, next] = stack.back();
                if (next == edges[node].size()) {
                    state[node] = done;
                    stack.pop_back();
                    continue;
                }
                std::size_t child = edges[node][next++];
                if (state[child] == open)
                    return fail("a reference loop returns to the object at byte " +
                                    std::to_string(nodes_[child].offset),
                                nodes_[node].offset);
                // A child that is already done is merely shared. If A refers to B and C, and C
                // refers to B, then B is done when it is met again and no fault is raised.
                if (state[child] == unseen) {
                    state[child] = open;
                    stack.push_back({child, 0});
                }
            }
        }
        return true;
    }

    std::span<const std::uint8_t> in_;
    // The limits and the allow-list are held by reference, as the input is by a span, so all three
    // must outlive the reader.
    const Limits& limits_;
    const AllowList& allow_;
    std::size_t pos_ = 0;
    const char* record_ = "SerializedStreamHeader";
    std::size_t recordStart_ = 0;
    std::optional<Error> error_;

    // Set by readHeader() and used in resolve(); the 0 is a placeholder that no valid stream
    // leaves in place.
    std::int32_t rootId_ = 0;
    std::unordered_set<std::int32_t> usedIds_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Class descriptions by the id of the object that introduced or reused them, for ClassWithId
    // records to look up.
    std::unordered_map<std::int32_t, ClassInfoRef> metadata_;
    std::unordered_map<std::int32_t, std::size_t> nodeById_;
    // In stream order, with an outer object ahead of the ones nested in it. Entries are only
    // appended, so indexes held by fixups and edges stay valid.
    std::vector<Node> nodes_;
    std::vector<Fixup> fixups_;
    std::size_t objects_ = 0;
    std::uint64_t elements_ = 0;
};

} // namespace

Result<Graph> Reader::read(std::span<const std::uint8_t> bytes, const Limits& limits,
                           const AllowList& allow) {
    // A fresh reader for each call keeps ids, budgets and errors from carrying over. The reader's
    // references to the arguments end with this statement, and the returned graph owns its data.
    return StreamReader(bytes, limits, allow).run();
}

} // namespace engine::nrbf
