/*
 * Turns a hero into a .NET binary-format object stream and back, for streams of one fixed shape.
 * Both directions lean on class descriptions built once: the writer copies them into the stream
 * whole, and the reader compares incoming bytes with them whole. write() sizes the buffer first
 * and then lets a Writer emit the root's members, followed by the objects those members queued.
 * read() makes one pass that notes objects by number, then a second step that joins the references
 * into a hero. When either side meets something outside its shape it gives up with an empty result
 * rather than a partial one.
 */
#include "hero/HeroRecordCodec.h"

#include "hero/HeroFields.h"
#include "platform/serial/Nrbf.h"

#include <array>
#include <cstring>
#include <string_view>

namespace heroRecord {

namespace {

using Kind = HeroField::Kind;
namespace nrbf = engine::nrbf;

// Record, member and primitive type codes of the stream.
enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
};
enum BinaryType : std::uint8_t {
    kPrimitive = 0,
    kString = 1,
    kSystemClass = 3,
    kClass = 4,
    kPrimitiveArray = 7,
};
enum Primitive : std::uint8_t { kBoolean = 1, kInt32 = 8, kSingle = 11 };

// The root is object 1 and its library, named first, takes the next number.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// These names go into the descriptions byte for byte and the reader compares them the same way, so
// renaming a C++ type must leave the strings alone. A plus sign separates a nested class from the
// class that holds it.
constexpr std::string_view kPlayerClass = "PlayerClass";
constexpr std::string_view kSettingsClass = "Settings";
constexpr std::string_view kCharacteristicClass = "Characteristic";
constexpr std::string_view kCharacteristicArray = "Characteristic[]";
constexpr std::string_view kStateClass = "CharactersClass+StatePlayerForDialogue";
constexpr std::string_view kCarmaClass = "CharactersClass+Carma";

// ---------------------------------------------------------------------------------------------
// Bytes out

// Writes into room made beforehand: the writer knows an upper bound of the record's size, so no
// write checks for room or grows the buffer.
class Out {
public:
    explicit Out(std::uint8_t* at) : at_(at) {}
    std::uint8_t* at() const { return at_; }
    void u8(std::uint8_t v) { *at_++ = v; }
    // Low byte first whatever the host's byte order. The value goes through an unsigned type so
    // that the shifts are well defined for negative numbers: -1 comes out as four FF bytes.
    void i32(std::int32_t v) {
        const auto n = static_cast<std::uint32_t>(v);
        at_[0] = static_cast<std::uint8_t>(n);
        at_[1] = static_cast<std::uint8_t>(n >> 8);
        at_[2] = static_cast<std::uint8_t>(n >> 16);
        at_[3] = static_cast<std::uint8_t>(n >> 24);
        at_ += 4;
    }
    // The bit pattern is copied rather than converted, so negative zero and NaN keep their exact
    // bits.
    void f32(float v) {
        std::uint32_t n;
        std::memcpy(&n, &v, 4);
        i32(static_cast<std::int32_t>(n));
    }
    // The length goes first in groups of seven bits, lowest group first, with the top bit set
    // while more follow. A length of 300 becomes AC 02: 300 & 7F is 2C, marked as continued, and
    // 300 >> 7 is 2. An empty string still takes one zero byte, which is why the loop tests at its
    // end.
    void text(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            *at_++ = b;
        } while (length);
        raw(s.data(), s.size());
    }
    void raw(const void* data, std::size_t size) {
        // An empty source may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (size) std::memcpy(at_, data, size);
        at_ += size;
    }
    void raw(std::span<const std::uint8_t> b) { raw(b.data(), b.size()); }
    void record(std::uint8_t type, std::int32_t id) {
        u8(type);
        i32(id);
    }

private:
    std::uint8_t* at_;
};

// The descriptions are made with a growing buffer, once.
class Describe {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    // The buffer grows first and the pointer is taken afterwards, because growing can move the
    // bytes. Out then fills the last four.
    void i32(std::int32_t v) {
        grow(4);
        Out(bytes.data() + bytes.size() - 4).i32(v);
    }
    // The length prefix has to match that of Out::text, since both kinds of text end up in one
    // stream.
    void text(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            bytes.push_back(b);
        } while (length);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> bytes;

private:
    void grow(std::size_t n) { bytes.resize(bytes.size() + n); }
};

// ---------------------------------------------------------------------------------------------
// The class descriptions: the bytes of a class record after its object id, the same for every
// hero, so they are made once.

struct Descriptions {
    std::vector<std::uint8_t> player, settings, list, characteristic, state, carma;
};

// The extra type information of a member held as a user class: its class name and the number of
// the library that defines it.
void describeUserClass(Describe& o, std::string_view name) {
    o.text(name);
    o.i32(kLibraryId);
}

// Three passes over the same field table: all names, then one type tag a field, then the extra
// information for those tags that need it. The member values follow in this same order in
// Writer::member and Reader::root, so all of them must walk heroFields() alike.
std::vector<std::uint8_t> describePlayer() {
    Describe o;
    const auto fields = heroFields();
    o.text(kPlayerClass);
    o.i32(static_cast<std::int32_t>(fields.size()));
    for (const HeroField& f : fields)
        o.text(f.name);
    for (const HeroField& f : fields) {
        switch (f.kind) {
        case Kind::Int32:
        case Kind::Boolean:
            o.u8(kPrimitive);
            break;
        case Kind::String:
            o.u8(kString);
            break;
        case Kind::List:
            o.u8(kSystemClass);
            break;
        // Settings, the two enumerations, single characteristics and their array all carry the
        // user class tag. The next pass tells them apart by class name.
        default:
            o.u8(kClass);
            break;
        }
    }
    for (const HeroField& f : fields) {
        switch (f.kind) {
        case Kind::Int32:
            o.u8(kInt32);
            break;
        case Kind::Boolean:
            o.u8(kBoolean);
            break;
        // The string tag says everything, so nothing is written here. A stray byte would shift all
        // the information that follows.
        case Kind::String:
            break;
        case Kind::List:
            o.text(nrbf::kInt32ListClass);
            break;
        case Kind::Settings:
            describeUserClass(o, kSettingsClass);
            break;
        case Kind::CharacteristicArray:
            describeUserClass(o, kCharacteristicArray);
            break;
        case Kind::Characteristic:
            describeUserClass(o, kCharacteristicClass);
            break;
        case Kind::State:
            describeUserClass(o, kStateClass);
            break;
        case Kind::Carma:
            describeUserClass(o, kCarmaClass);
            break;
        }
    }
    o.i32(kLibraryId);
    return o.bytes;
}

// Describes a class whose members are all primitives. `type` gives the primitive code of a field
// and has to agree with how the writer and reader choose between that field's member pointers.
template <class Table>
std::vector<std::uint8_t> describePrimitives(std::string_view name, const Table& fields,
                                             std::uint8_t (*type)(const decltype(fields[0])&)) {
    Describe o;
    o.text(name);
    o.i32(static_cast<std::int32_t>(std::size(fields)));
    for (const auto& f : fields)
        o.text(f.name);
    for (std::size_t i = 0; i < std::size(fields); ++i)
        o.u8(kPrimitive);
    for (const auto& f : fields)
        o.u8(type(f));
    o.i32(kLibraryId);
    return o.bytes;
}

// An enumeration is stored as a class with a single 32-bit member named value__.
std::vector<std::uint8_t> describeEnumeration(std::string_view name) {
    Describe o;
    o.text(name);
    o.i32(1);
    o.text("value__");
    o.u8(kPrimitive);
    o.u8(kInt32);
    o.i32(kLibraryId);
    return o.bytes;
}

// The list is a system class, so unlike the user classes its description ends without a library
// number.
std::vector<std::uint8_t> describeList() {
    Describe o;
    o.text(nrbf::kInt32ListClass);
    o.i32(3);
    for (std::string_view m : {"_items", "_size", "_version"})
        o.text(m);
    // The first three bytes are the type tags of _items, _size and _version; the last three are
    // their extra information, the element type of the array and the types of the two numbers.
    for (std::uint8_t t : std::initializer_list<std::uint8_t>{kPrimitiveArray, kPrimitive,
                                                              kPrimitive, kInt32, kInt32, kInt32})
        o.u8(t);
    return o.bytes;
}

const Descriptions& descriptions() {
    // Built on the first call and kept until the program ends. Initialization of a local static is
    // thread-safe, so a first save and a first load may run at the same time.
    static const Descriptions d = [] {
        Descriptions out;
        out.player = describePlayer();
        out.settings = describePrimitives(
            kSettingsClass, kSettingsFields,
            +[](const SettingsField& f) -> std::uint8_t { return f.flag ? kBoolean : kSingle; });
        out.characteristic = describePrimitives(
            kCharacteristicClass, kCharacteristicFields,
            +[](const CharacteristicField& f) -> std::uint8_t {
                return f.flag ? kBoolean : kInt32;
            });
        out.list = describeList();
        out.state = describeEnumeration(kStateClass);
        out.carma = describeEnumeration(kCarmaClass);
        return out;
    }();
    return d;
}

// ---------------------------------------------------------------------------------------------
// Writing
//
// The general writer's numbering, kept exactly: one counter for objects, libraries and value
// types; every lookup of an object advances it unless the object is the one looked up just
// before; value types take the next number, negated; referenced objects are written after the
// root, first referenced first written; a class is described in full at its first object only.

enum class Tag : std::uint8_t {
    name,
    list,
    // A list and its backing array are both identified by the address of the IntList; only the tag
    // keeps their numbers apart.
    items,
    // Used with a null object pointer, so that all lists without storage resolve to one identity.
    emptyItems,
    characterList,
    characteristic,
    library
};

// Objects are told apart by address, not by content: two equal characteristics at different
// addresses are two objects, while one shared from two places is written once.
struct Identity {
    const void* object = nullptr;
    Tag tag = Tag::library;
    bool operator==(const Identity&) const = default;
};

struct Pending {
    Identity identity;
    std::int32_t id;
};

// Good for one run, as the counter and tables are not reset. The hero must stay alive and
// unchanged meanwhile, because queued objects are held as plain addresses into it.
class Writer {
public:
    Writer(const PlayerClass& hero, std::uint8_t* room) : hero_(hero), out_(room) {}

    // The most bytes the record of `hero` can take.
    static std::size_t bound(const PlayerClass& hero) {
        // Each description is counted once, since a class is spelled out only at its first object.
        // Out does not check for room, so whatever is added to the stream must be covered by this
        // sum as well. List arrays are counted by capacity because unused slots are written too.
        const Descriptions& d = descriptions();
        std::size_t n = d.player.size() + d.settings.size() + d.list.size() +
                        d.characteristic.size() + d.state.size() + d.carma.size() +
                        nrbf::kLibrary.size() + hero.name.size();
        for (const HeroField& f : heroFields())
            if (f.kind == Kind::List) n += 4 * (hero.*f.list).capacity();
        // Headers, numbers and references: 9 bytes a member, 64 an object is plenty.
        return n + 9 * heroFields().size() + 64 * kMostObjects + 64;
    }
    std::uint8_t* end() const { return out_.at(); }

    // Returns false when a member can't be written, leaving a partial record in the buffer that
    // write() then drops.
    bool run() {
        const Descriptions& d = descriptions();
        out_.u8(kHeader);
        out_.i32(kRootId);
        out_.i32(-1);
        out_.i32(1);
        out_.i32(0);
        // The library takes number 2 from this counter. It must be numbered before anything else,
        // because the descriptions already contain kLibraryId.
        next_ = kRootId + 1;

        out_.record(kBinaryLibrary, next_++);
        // No object is looked up under the library tag, so the first lookup after this point takes
        // a new number.
        previous_ = Identity{nullptr, Tag::library};
        out_.text(nrbf::kLibrary);
        out_.record(kClassWithMembersAndTypes, kRootId);
        out_.raw(d.player);
        for (const HeroField& f : heroFields())
            if (!member(f)) return false;

        // Writing a list or the character list can queue more objects, so the count is read again
        // on each turn. The queue is a fixed array, which keeps the reference passed to later()
        // valid while entries are appended.
        for (std::size_t at = 0; at < pendingCount_; ++at)
            later(pending_[at]);
        out_.u8(kMessageEnd);
        return true;
    }

private:
    // Writes one root member: plain values, the name and value types in place, other objects as a
    // reference or a null record. False means a name that is not valid UTF-8 or a kind the switch
    // does not handle.
    bool member(const HeroField& f) {
        const Descriptions& d = descriptions();
        switch (f.kind) {
        case Kind::Int32:
            out_.i32(hero_.*f.i32);
            return true;
        case Kind::Boolean:
            out_.u8(hero_.*f.flag ? 1 : 0);
            return true;
        case Kind::String: {
            if (!nrbf::validUtf8(hero_.name)) return false;
            // The name is written on the spot, so it takes a number through lookUp() but is not
            // queued.
            out_.record(kObjectString, lookUp({&hero_.name, Tag::name}).id);
            out_.text(hero_.name);
            return true;
        }
        case Kind::Settings:
            // A value type uses up a number of the common counter with its sign turned: with the
            // counter at 5 it is written as -5 and the next object gets 6.
            out_.record(kClassWithMembersAndTypes, -(next_++));
            out_.raw(d.settings);
            for (const SettingsField& s : kSettingsFields) {
                // A field table entry with a flag pointer is a Boolean, otherwise a single. The
                // description was made with the same test, so bytes and declared types agree.
                if (s.flag)
                    out_.u8(hero_.settings.*s.flag ? 1 : 0);
                else
                    out_.f32(hero_.settings.*s.single);
            }
            return true;
        case Kind::List: {
            const IntList& list = hero_.*f.list;
            // A null list differs from an empty one: null is a single record here, while an empty
            // list is still a list object with its own number, size and version.
            if (list.isNull()) return out_.u8(kObjectNull), true;
            return reference({&list, Tag::list});
        }
        case Kind::CharacteristicArray:
            // An empty character list is stored as null, and the reader then reports it as
            // missing.
            if (hero_.characterList.empty()) return out_.u8(kObjectNull), true;
            return reference({&hero_.characterList, Tag::characterList});
        case Kind::Characteristic: {
            const Characteristic* c = (hero_.*f.characteristic).get();
            if (!c) return out_.u8(kObjectNull), true;
            return reference({c, Tag::characteristic});
        }
        case Kind::State:
        case Kind::Carma:
            out_.record(kClassWithMembersAndTypes, -(next_++));
            out_.raw(f.kind == Kind::State ? d.state : d.carma);
            out_.i32(f.kind == Kind::State ? static_cast<std::int32_t>(hero_.statePlayerForDialogue)
                                           : static_cast<std::int32_t>(hero_.carma));
            return true;
        }
        return false;
    }

    struct Looked {
        std::int32_t id;
        bool isNew;
    };
    // Gives the number of an object, and whether this is its first mention. Take A, B, A, C with
    // the counter at 3: A gets 3 and B gets 4, the second A uses up 5 but is still reported as 3,
    // and C gets 6. Had A been repeated directly, no number would have been used up. Dropping the
    // lost numbers would change all later ones.
    Looked lookUp(Identity identity) {
        if (identity == previous_) return {previousId_, false};
        const std::int32_t counter = next_++;
        Looked found{counter, true};
        for (std::size_t i = 0; i < knownCount_; ++i)
            if (known_[i].identity == identity) found = {known_[i].id, false};
        // The object is stored under the counter taken above, even though known_ may hold fewer
        // entries than there are numbers in use.
        if (found.isNew) known_[knownCount_++] = {identity, counter};
        previous_ = identity;
        previousId_ = found.id;
        return found;
    }

    // A member that points at an object written later.
    bool reference(Identity identity) {
        const Looked looked = lookUp(identity);
        // Only the first mention queues the object; later ones just repeat its number, so it is
        // written once.
        if (looked.isNew) pending_[pendingCount_++] = {identity, looked.id};
        out_.record(kMemberReference, looked.id);
        return true;
    }

    // Sends a queued object to its writer with the number it got when first referenced. The order
    // of these calls is the order of the first references.
    void later(const Pending& p) {
        switch (p.identity.tag) {
        case Tag::list:
            writeList(*static_cast<const IntList*>(p.identity.object), p.id);
            break;
        case Tag::items:
        case Tag::emptyItems:
            writeItems(static_cast<const IntList*>(p.identity.object), p.id);
            break;
        case Tag::characterList:
            writeCharacterList(p.id);
            break;
        case Tag::characteristic:
            writeCharacteristic(*static_cast<const Characteristic*>(p.identity.object), p.id);
            break;
        // Names and libraries are written in place and do not reach the queue.
        default:
            break;
        }
    }

    // The first list carries the full description and its number becomes the class number; later
    // lists name that number instead. Two empty lists with no lookup between them point at the
    // same array, and the second uses up no number because it repeats the last lookup.
    void writeList(const IntList& list, std::int32_t id) {
        if (listClassId_ == 0) {
            out_.record(kSystemClassWithMembersAndTypes, id);
            out_.raw(descriptions().list);
            listClassId_ = id;
        } else {
            out_.record(kClassWithId, id);
            out_.i32(listClassId_);
        }
        // Every list with no backing array shares the runtime's one static empty array.
        reference(list.capacity() == 0 ? Identity{nullptr, Tag::emptyItems}
                                       : Identity{&list, Tag::items});
        out_.i32(static_cast<std::int32_t>(list.size()));
        out_.i32(list.version());
    }

    // The length is the capacity, not the number of elements in use, and slots() has to yield
    // exactly that many values. A null list stands for the shared empty array and writes length 0.
    void writeItems(const IntList* list, std::int32_t id) {
        const std::size_t capacity = list ? list->capacity() : 0;
        out_.record(kArraySinglePrimitive, id);
        out_.i32(static_cast<std::int32_t>(capacity));
        out_.u8(kInt32);
        if (list)
            for (std::int32_t v : list->slots())
                out_.i32(v);
    }

    void writeCharacterList(std::int32_t id) {
        const auto& all = hero_.characterList;
        out_.record(kBinaryArray, id);
        out_.u8(0); // one dimension, from zero
        out_.i32(1);
        out_.i32(static_cast<std::int32_t>(all.size()));
        out_.u8(kClass);
        out_.text(kCharacteristicClass);
        out_.i32(kLibraryId);
        // Nulls are gathered until a characteristic or the end of the list, then written as one
        // run. The references here also queue characteristics that no named member mentioned
        // before.
        std::size_t nulls = 0;
        for (const CharacteristicRef& c : all) {
            if (!c) {
                ++nulls;
                continue;
            }
            // The run has to go out before the reference, or the element would land in an earlier
            // position of the array.
            writeNulls(nulls);
            reference({c.get(), Tag::characteristic});
        }
        writeNulls(nulls);
    }

    // Picks the shortest record for the run: one null is a lone byte, three are the record type
    // and a count byte of 3, and from 256 on the count takes four bytes. A run of 0 writes
    // nothing. The count is reset here so that callers can keep adding to it.
    void writeNulls(std::size_t& run) {
        if (run == 1) {
            out_.u8(kObjectNull);
        } else if (run > 1 && run < 256) {
            out_.u8(kObjectNullMultiple256);
            out_.u8(static_cast<std::uint8_t>(run));
        } else if (run >= 256) {
            out_.u8(kObjectNullMultiple);
            out_.i32(static_cast<std::int32_t>(run));
        }
        run = 0;
    }

    void writeCharacteristic(const Characteristic& c, std::int32_t id) {
        // Object numbers start at 1, so 0 can mean that the class has not been described yet.
        if (characteristicClassId_ == 0) {
            out_.record(kClassWithMembersAndTypes, id);
            out_.raw(descriptions().characteristic);
            characteristicClassId_ = id;
        } else {
            out_.record(kClassWithId, id);
            out_.i32(characteristicClassId_);
        }
        for (const CharacteristicField& f : kCharacteristicFields) {
            if (f.flag)
                out_.u8(c.*f.flag ? 1 : 0);
            else
                out_.i32(c.*f.i32);
        }
    }

    // A hero refers to at most: its name, three lists with their arrays and the shared empty
    // one, the character list, and twelve named plus as many listed characteristics.
    static constexpr std::size_t kMostObjects = 1 + 3 + 4 + 1 + 2 * 12;

    const PlayerClass& hero_;
    Out out_;
    std::int32_t next_ = 1;
    // The last identity looked up, with its number beside it. Both must change together, as
    // lookUp() answers a repeat from them without searching.
    Identity previous_;
    std::int32_t previousId_ = 0;
    std::int32_t listClassId_ = 0;
    std::int32_t characteristicClassId_ = 0;
    // Filled without a bounds check. kMostObjects therefore has to grow with the field table if a
    // list or a characteristic is added to it.
    std::array<Pending, kMostObjects> known_{};
    std::size_t knownCount_ = 0;
    std::array<Pending, kMostObjects> pending_{};
    std::size_t pendingCount_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Reading
//
// One pass over a stream of the usual shape: the root with its members, then the lists, their
// arrays, the character list and the characteristics in any order, each object once. Anything
// else ends the pass without a hero, and the general reader takes the stream.

class In {
public:
    // Only views the bytes, which must outlive this object. The position never passes the end as
    // long as callers of skip() have checked the length themselves.
    explicit In(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t left() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    bool u8(std::uint8_t& v) {
        if (left() < 1) return false;
        v = bytes_[pos_++];
        return true;
    }
    // Only 0 and 1 are accepted, so that a value read and written again gives the same byte.
    bool boolean(bool& v) {
        std::uint8_t b;
        if (!u8(b) || b > 1) return false;
        v = b == 1;
        return true;
    }
    // Each byte is widened to unsigned before its shift; a high byte shifted as a plain int could
    // run into the sign bit.
    bool i32(std::int32_t& v) {
        if (left() < 4) return false;
        const std::uint8_t* b = bytes_.data() + pos_;
        v = static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                      std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
        pos_ += 4;
        return true;
    }
    bool f32(float& v) {
        std::int32_t n;
        if (!i32(n)) return false;
        std::memcpy(&v, &n, 4);
        return true;
    }
    // A mismatch leaves the position alone. Callers depend on that to try a null record first and
    // another record type after it. The overloads differ by argument type, which is why record
    // codes are passed as explicit bytes.
    bool is(std::uint8_t expected) {
        if (left() < 1 || bytes_[pos_] != expected) return false;
        ++pos_;
        return true;
    }
    // Unlike the byte form, this one has moved on even when the value differs, so a mismatch must
    // end the pass.
    bool is(std::int32_t expected) {
        std::int32_t v;
        return i32(v) && v == expected;
    }
    // One comparison checks a whole class description: member names, their order, their types and
    // the library number.
    bool is(std::span<const std::uint8_t> expected) {
        if (left() < expected.size() ||
            std::memcmp(bytes_.data() + pos_, expected.data(), expected.size()) != 0)
            return false;
        pos_ += expected.size();
        return true;
    }
    // A length-prefixed string in its shortest form, within the bytes left.
    bool text(std::string_view& out) {
        std::uint32_t length = 0;
        // At most five length bytes, at shifts 0 to 28. The bytes 85 00 would mean 5 in two bytes
        // and are refused, as the short form is 05. The fifth byte may add only three bits, which
        // keeps the length within a positive 32-bit number.
        for (int shift = 0;; shift += 7) {
            std::uint8_t b;
            if (shift > 28 || !u8(b)) return false;
            if (shift > 0 && b == 0) return false;     // a longer form than needed
            if (shift == 28 && b > 0x07) return false; // more than 31 bits
            length |= std::uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        if (length > 0x7FFFFFFF || length > left()) return false;
        // The result points into the input and is not a copy; root() copies the name before the
        // bytes can go away.
        out = {reinterpret_cast<const char*>(bytes_.data() + pos_), length};
        pos_ += length;
        return true;
    }
    bool is(std::string_view expected) {
        std::string_view found;
        return text(found) && found == expected;
    }
    std::size_t position() const { return pos_; }
    const std::uint8_t* at(std::size_t pos) const { return bytes_.data() + pos; }
    // Unchecked: the caller must know that `n` bytes are left, as items() does before it steps
    // over an array.
    void skip(std::size_t n) { pos_ += n; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// What a number in the stream stands for. References are checked against it, so that a list number
// can't be used where a characteristic is expected.
enum class Shape : std::uint8_t {
    root,
    library,
    name,
    valueType,
    list,
    items,
    characterList,
    characteristic
};

// An object of the stream: what it is and where its values are.
struct Object {
    std::int32_t id = 0;
    Shape shape = Shape::root;
    // Set once something points at the object, or at once for objects written in place. resolve()
    // refuses a stream that leaves it unset on anything but the root and the library.
    bool referenced = false;
    // list: the _items reference, _size and _version
    std::int32_t items = 0, size = 0, version = 0;
    // items: where the values start and how many; characterList: where its references start
    std::size_t at = 0;
    std::int32_t count = 0;
    // characteristic: its values, and the hero's object once made
    Characteristic values;
    // Empty until the first reference is resolved, then shared by later references to the same
    // number.
    CharacteristicRef made;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    // The steps must run in this order: the root supplies the reference numbers, objects()
    // collects what they may point at, and resolve() joins the two. A failure at any step drops
    // the partly filled hero and returns an empty result.
    ReadResult run() {
        ReadResult result;
        auto hero = std::make_shared<PlayerClass>("");
        if (!header() || !root(*hero) || !objects() || !resolve(*hero, result)) return {};
        result.player = std::move(hero);
        return result;
    }

private:
    // Accepts only root number 1 and library number 2, and enters both in the table so that a
    // later object can't reuse them.
    bool header() {
        const Descriptions& d = descriptions();
        return in_.is(std::uint8_t{kHeader}) && in_.is(kRootId) && in_.is(std::int32_t{-1}) &&
               in_.is(std::int32_t{1}) && in_.is(std::int32_t{0}) &&
               in_.is(std::uint8_t{kBinaryLibrary}) && in_.is(kLibraryId) &&
               in_.is(nrbf::kLibrary) && in_.is(std::uint8_t{kClassWithMembersAndTypes}) &&
               in_.is(kRootId) && in_.is(std::span<const std::uint8_t>(d.player)) &&
               add(kRootId, Shape::root) && add(kLibraryId, Shape::library);
    }

    // Reads the members in description order. Plain values go straight into the hero, but
    // references are only noted as numbers, because their objects come later in the stream.
    bool root(PlayerClass& p) {
        const Descriptions& d = descriptions();
        std::size_t listField = 0, characteristicField = 0;
        for (const HeroField& f : heroFields()) {
            switch (f.kind) {
            case Kind::Int32:
                if (!in_.i32(p.*f.i32)) return false;
                break;
            case Kind::Boolean:
                if (!in_.boolean(p.*f.flag)) return false;
                break;
            case Kind::String: {
                // A hero with no name is still the hero.
                if (in_.is(std::uint8_t{kObjectNull})) break;
                std::int32_t id;
                std::string_view name;
                if (!in_.is(std::uint8_t{kObjectString}) || !in_.i32(id) || id <= 0 ||
                    !in_.text(name) || !nrbf::validUtf8(name) || !add(id, Shape::name))
                    return false;
                // The name stands inside the root and no reference points at it, so it is marked
                // here to pass the final check.
                objects_[count_ - 1].referenced = true;
                p.name.assign(name);
                break;
            }
            case Kind::Settings:
                if (!valueType(d.settings)) return false;
                for (const SettingsField& s : kSettingsFields)
                    if (s.flag ? !in_.boolean(p.settings.*s.flag) : !in_.f32(p.settings.*s.single))
                        return false;
                break;
            case Kind::List:
                // The slot count is fixed, so a field table with more lists than slots ends the
                // pass instead of writing past the array.
                if (listField == lists_.size() || !optionalReference(lists_[listField++]))
                    return false;
                break;
            case Kind::CharacteristicArray:
                if (!optionalReference(characterList_)) return false;
                break;
            case Kind::Characteristic:
                // A named characteristic is never missing from a hero.
                if (characteristicField == named_.size() ||
                    !in_.is(std::uint8_t{kMemberReference}) ||
                    !in_.i32(named_[characteristicField++]))
                    return false;
                break;
            case Kind::State:
            case Kind::Carma: {
                std::int32_t number;
                if (!valueType(f.kind == Kind::State ? d.state : d.carma) || !in_.i32(number))
                    return false;
                if (f.kind == Kind::State)
                    p.statePlayerForDialogue =
                        static_cast<CharactersClass::StatePlayerForDialogue>(number);
                else
                    p.carma = static_cast<CharactersClass::Carma>(number);
                break;
            }
            }
        }
        return true;
    }

    // Value types carry negative numbers and stand where their member is, so they are entered as
    // already referenced.
    bool valueType(std::span<const std::uint8_t> description) {
        std::int32_t id;
        return in_.is(std::uint8_t{kClassWithMembersAndTypes}) && in_.i32(id) && id < 0 &&
               in_.is(description) && add(id, Shape::valueType, true);
    }

    // A reference, or null (id 0).
    bool optionalReference(std::int32_t& id) {
        if (in_.is(std::uint8_t{kObjectNull})) return id = 0, true;
        return in_.is(std::uint8_t{kMemberReference}) && in_.i32(id) && id > 0;
    }

    // Reads records until the end marker. It only collects objects and checks their form; whether
    // references lead anywhere is left to resolve(), since a list may come before or after its
    // array.
    bool objects() {
        const Descriptions& d = descriptions();
        for (;;) {
            std::uint8_t type;
            std::int32_t id;
            if (!in_.u8(type)) return false;
            // The end marker must be the last byte, so a stream with anything after it is refused.
            if (type == kMessageEnd) return in_.atEnd();
            if (!in_.i32(id) || id <= 0) return false;
            switch (type) {
            case kSystemClassWithMembersAndTypes:
                if (!in_.is(std::span<const std::uint8_t>(d.list)) || !list(id)) return false;
                // Later lists name this number instead of repeating the description. It is set
                // only after the object has been read in full.
                listClass_ = id;
                break;
            case kClassWithMembersAndTypes:
                if (!in_.is(std::span<const std::uint8_t>(d.characteristic)) || !characteristic(id))
                    return false;
                characteristicClass_ = id;
                break;
            case kClassWithId: {
                std::int32_t described;
                if (!in_.i32(described)) return false;
                // The zero test matters while no list has been described: without it, a record
                // naming class 0 would match the unset field.
                if (described == listClass_ && listClass_ != 0) {
                    if (!list(id)) return false;
                } else if (described == characteristicClass_ && characteristicClass_ != 0) {
                    if (!characteristic(id)) return false;
                } else {
                    return false;
                }
                break;
            }
            case kArraySinglePrimitive:
                if (!items(id)) return false;
                break;
            case kBinaryArray:
                if (!characterList(id)) return false;
                break;
            default:
                return false;
            }
        }
    }

    // Keeps the array's number unresolved, because the array may not have been read yet. The size
    // is checked against the array later, in readList().
    bool list(std::int32_t id) {
        if (!add(id, Shape::list)) return false;
        Object& o = objects_[count_ - 1];
        return in_.is(std::uint8_t{kMemberReference}) && in_.i32(o.items) && o.items > 0 &&
               in_.i32(o.size) && in_.i32(o.version);
    }

    // Notes where the values start and steps over them; they are copied only when a list claims
    // the array. The length is compared with the bytes left divided by four, so a huge count is
    // refused before any multiplication or allocation.
    bool items(std::int32_t id) {
        std::int32_t length;
        if (!in_.i32(length) || length < 0 || !in_.is(std::uint8_t{kInt32}) ||
            static_cast<std::size_t>(length) > in_.left() / 4)
            return false;
        // The limit covers all arrays of the stream together, not each one alone.
        elements_ += static_cast<std::size_t>(length);
        if (elements_ > nrbf::Limits{}.maxArrayElements || !add(id, Shape::items)) return false;
        Object& o = objects_[count_ - 1];
        o.at = in_.position();
        o.count = length;
        in_.skip(static_cast<std::size_t>(length) * 4);
        return true;
    }

    // The array must have one dimension starting at zero, the game's fixed length and the expected
    // element class. Each element takes five bytes, a record type and a number, and resolve()
    // relies on that layout when it reads them again.
    bool characterList(std::int32_t id) {
        std::int32_t length;
        if (!in_.is(std::uint8_t{0}) || !in_.is(std::int32_t{1}) || !in_.i32(length) ||
            length != HeroClass::kCharacteristicCount || !in_.is(std::uint8_t{kClass}) ||
            !in_.is(kCharacteristicClass) || !in_.is(kLibraryId) || !add(id, Shape::characterList))
            return false;
        Object& o = objects_[count_ - 1];
        o.at = in_.position();
        o.count = length;
        // Every element a reference: a missing characteristic is the general reader's to report.
        for (std::int32_t i = 0; i < length; ++i) {
            std::int32_t ref;
            if (!in_.is(std::uint8_t{kMemberReference}) || !in_.i32(ref) || ref <= 0) return false;
        }
        return true;
    }

    // The values are kept in the table entry first. The hero's shared object is made from them
    // when a reference asks for it.
    bool characteristic(std::int32_t id) {
        if (!add(id, Shape::characteristic)) return false;
        Characteristic& c = objects_[count_ - 1].values;
        for (const CharacteristicField& f : kCharacteristicFields)
            if (f.flag ? !in_.boolean(c.*f.flag) : !in_.i32(c.*f.i32)) return false;
        return true;
    }

    // A new object; no number is used twice.
    bool add(std::int32_t id, Shape shape, bool referenced = false) {
        // A full table ends the pass as a duplicate number does. The expected objects come to 38:
        // root, library, name, three value types, three lists, four arrays, the character list and
        // 24 characteristics.
        if (count_ == objects_.size() || find(id)) return false;
        Object& o = objects_[count_++];
        o.id = id;
        o.shape = shape;
        o.referenced = referenced;
        return true;
    }

    // A linear search is enough for a table this small. The pointer stays valid because the table
    // is a fixed array.
    Object* find(std::int32_t id) {
        for (std::size_t i = 0; i < count_; ++i)
            if (objects_[i].id == id) return &objects_[i];
        return nullptr;
    }

    // Finds an object of the expected shape and marks it as used. An unknown number gives null, as
    // does a number of another shape, which ends the pass in the callers.
    Object* referenced(std::int32_t id, Shape shape) {
        Object* o = find(id);
        if (!o || o->shape != shape) return nullptr;
        o->referenced = true;
        return o;
    }

    // Walks the field table in the same order as root(), so the running counters pair each field
    // with the number noted for it. root() has already checked that the counters stay within the
    // arrays.
    bool resolve(PlayerClass& p, ReadResult& result) {
        std::size_t listField = 0, characteristicField = 0;
        for (const HeroField& f : heroFields()) {
            if (f.kind == Kind::List) {
                if (!readList(lists_[listField++], p.*f.list)) return false;
            } else if (f.kind == Kind::Characteristic) {
                CharacteristicRef c = characteristicOf(named_[characteristicField++]);
                if (!c) return false;
                p.*f.characteristic = std::move(c);
            }
        }
        // Emptied first, so that the list holds just what the stream refers to.
        p.characterList.clear();
        if (characterList_ == 0) {
            // A null character list is not a failure: the hero is returned with an empty list and
            // the caller is told.
            result.missingCharacterList = true;
        } else {
            const Object* all = referenced(characterList_, Shape::characterList);
            if (!all) return false;
            // Reads the elements again from the noted position. Their record types and lengths
            // were checked in characterList(), so the type byte is skipped and the result of the
            // read is not tested.
            In refs(std::span<const std::uint8_t>(in_.at(all->at), 5 * all->count));
            for (std::int32_t i = 0; i < all->count; ++i) {
                std::int32_t id = 0;
                refs.skip(1);
                refs.i32(id);
                CharacteristicRef c = characteristicOf(id);
                if (!c) return false;
                p.characterList.push_back(std::move(c));
            }
        }
        // An object nothing points at is not of the usual shape.
        for (std::size_t i = 0; i < count_; ++i)
            if (!objects_[i].referenced && objects_[i].shape != Shape::root &&
                objects_[i].shape != Shape::library)
                return false;
        return true;
    }

    bool readList(std::int32_t id, IntList& out) {
        if (id == 0) return out = IntList::null(), true;
        const Object* list = referenced(id, Shape::list);
        const Object* items = list ? referenced(list->items, Shape::items) : nullptr;
        // The size may be below the array length but not above it: 2 elements in an array of 4 are
        // fine, 5 are not.
        if (!items || list->size < 0 || list->size > items->count) return false;
        // All slots are copied, including those beyond the size, and the version is kept too, so
        // that saving again writes the same array length and numbers. Lists sharing an array in
        // the stream each get their own storage.
        std::vector<std::int32_t> slots(static_cast<std::size_t>(items->count));
        In values(std::span<const std::uint8_t>(in_.at(items->at), 4 * slots.size()));
        for (std::int32_t& v : slots)
            values.i32(v);
        out = IntList::fromStorage(std::move(slots), list->size, list->version);
        return true;
    }

    // The same stored object comes back as the same characteristic.
    CharacteristicRef characteristicOf(std::int32_t id) {
        Object* o = referenced(id, Shape::characteristic);
        if (!o) return nullptr;
        // A characteristic that is both named and listed becomes one shared object. The writer
        // identifies characteristics by address, so it will again write it once.
        if (!o->made) o->made = std::make_shared<Characteristic>(o->values);
        return o->made;
    }

    In in_;
    // Root, library, name, three value types, three lists and arrays plus the shared empty one,
    // the character list and up to twice twelve characteristics; more is not the usual shape.
    std::array<Object, 48> objects_;
    std::size_t count_ = 0;
    std::size_t elements_ = 0;
    std::array<std::int32_t, 3> lists_{};
    std::array<std::int32_t, 12> named_{};
    std::int32_t characterList_ = 0;
    std::int32_t listClass_ = 0, characteristicClass_ = 0;
};

} // namespace

// Fills `out` with the record and returns true, or leaves it empty and returns false. The length
// test also protects the writer's fixed tables, which are sized for twelve listed characteristics.
bool write(const PlayerClass& hero, std::vector<std::uint8_t>& out) {
    // A character list longer than the game's twelve is the general writer's to number.
    if (hero.characterList.size() > HeroClass::kCharacteristicCount) return out.clear(), false;
    // A buffer kept from the last save already has the room, and is not filled again.
    const std::size_t room = Writer::bound(hero);
    if (out.size() < room) out.resize(room);
    // Made after the resize, because the writer keeps a plain pointer into the buffer and a later
    // resize could move it.
    Writer writer(hero, out.data());
    const bool done = writer.run();
    // Cuts the buffer from the upper bound to the bytes actually written, or to nothing after a
    // failure. Shrinking a vector keeps its capacity for the next save.
    out.resize(done ? static_cast<std::size_t>(writer.end() - out.data()) : 0);
    return done;
}

// The name and list values are copied out, so the hero does not depend on `bytes` afterwards. A
// stream of another shape gives a result without a player, which callers must test for.
ReadResult read(std::span<const std::uint8_t> bytes) {
    return Reader(bytes).run();
}

} // namespace heroRecord
