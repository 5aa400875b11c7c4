// Hostile and damaged streams: every fault is an error naming the record and the byte, never a
// crash, an unbounded allocation, a loop or an object of a class nobody asked for.

#include "FixtureFiles.h"
#include "HeroGraph.h"
#include "platform/serial/Nrbf.h"

#include <gtest/gtest.h>
#include <random>

using namespace engine::nrbf;

namespace {

// Hand-assembled streams.
struct Bytes {
    // Each method appends to b and returns the object, so a chain reads in stream order. Nothing
    // is checked, which is what lets a test write a broken stream.
    std::vector<std::uint8_t> b;
    Bytes& u8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Little-endian, low byte first: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF. The cast to
    // unsigned makes the shift work on plain bits.
    Bytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            u8((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    // The length prefix holds seven bits per byte, with the top bit saying that another byte
    // follows, so one byte reaches 127. Rows that need longer lengths write the prefix by hand: FF
    // FF FF 7F is 28 one bits, or 268435455.
    Bytes& str(std::string_view s) {
        u8(static_cast<int>(s.size())); // short strings only
        for (char c : s)
            u8(static_cast<unsigned char>(c));
        return *this;
    }
    // Record type, root id, header id, major and minor version: 1 + 4 * 4 = 17 bytes, so the first
    // record after a header stands at byte 17.
    Bytes& header(int root = 1, int major = 1) { return u8(0).i32(root).i32(-1).i32(major).i32(0); }
    // Nine bytes: the type, a four-byte id, and "Lib" with its length. A class record after header
    // and library therefore starts at byte 26.
    Bytes& library(int id = 2) { return u8(12).i32(id).str("Lib"); }
    // A class record of Node { Node next; string text; int n; } in library `lib`; the values
    // follow.
    Bytes& node(int id, std::string_view name = "Node", int lib = 2) {
        // Type, object id, class name, member count, then the member names. The caller must still
        // append a value for each of the three members, in this order, for the record to be
        // complete.
        u8(5).i32(id).str(name).i32(3).str("next").str("text").str("n");
        // The type bytes of all three members come first and their details after, in the same
        // order: class name and library for next, nothing for text, the number type for n. The
        // last field is the library of the class itself. With the name "Node" the whole record
        // takes 43 bytes.
        return u8(4).u8(1).u8(0).str("Node").i32(lib).u8(8).i32(lib);
    }
    // An object of a class described earlier: meta is the id of the object whose record carried
    // the description, so no names or types are repeated and the values follow at once.
    Bytes& nodeAgain(int id, int meta) { return u8(1).i32(id).i32(meta); }
    Bytes& ref(int id) { return u8(9).i32(id); }
    Bytes& null() { return u8(10); }
    Bytes& end() { return u8(11); }
};

// Name and library must both match: the rows with "Evil" in "Lib" and with "Node" in "Other" are
// refused.
const AllowList kNodeOnly{{"Node", "Lib"}};

Result<Graph> read(const Bytes& s, const Limits& limits = {}) {
    return Reader::read(s.b, limits, kNodeOnly);
}

struct BadStream {
    const char* what;
    Bytes stream;
    const char* expected; // part of the error's description
};

} // namespace

TEST(NrbfSafety, BadStreamsGiveClearErrors) {
    // Offsets in the expected texts follow from the sizes of the pieces: 17 for the header, 9 for
    // the library and 43 for a node put its first member value at byte 69. Some faults are
    // reported at the field itself: the name "Evil" starts at 26 + 1 + 4 = 31. Changing a helper
    // moves these numbers. The rectangular row asks for 2000 * 2000 * 2000 = 8000000000 elements;
    // as a signed 32-bit product that would be -589934592 and pass under the limit.
    const BadStream cases[] = {
        {"empty input", Bytes{},
         "SerializedStreamHeader at byte 0: stream ends inside the record type"},
        {"no header", Bytes{}.end(), "starts with MessageEnd, not a header"},
        {"format version 2.0", Bytes{}.header(1, 2).end(), "format version 2.0 is not 1.0"},
        {"second header", Bytes{}.header().header(), "a second stream header"},
        {"unknown record type", Bytes{}.header().u8(99), "record type 99 cannot stand here"},
        {"remoting call", Bytes{}.header().u8(21), "remoting calls are not object graphs"},
        {"null at the top level", Bytes{}.header().null(),
         "ObjectNull at byte 17: record type 10 cannot stand here"},
        {"no MessageEnd", Bytes{}.header().u8(6).i32(1).str("a"),
         "stream ends inside the record type"},
        {"bytes after MessageEnd", Bytes{}.header().u8(6).i32(1).str("a").end().u8(0),
         "1 bytes follow MessageEnd"},
        {"string longer than the stream",
         Bytes{}.header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F),
         "BinaryObjectString at byte 22: length 268435455 of the string exceeds the 0 bytes left"},
        {"string length over 31 bits",
         Bytes{}.header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F),
         "does not fit in 31 bits"},
        {"string not UTF-8", Bytes{}.header().u8(6).i32(1).str("\xC3\x28").end(),
         "the string is not valid UTF-8"},
        {"object id 0", Bytes{}.header().u8(6).i32(0).str("a").end(), "object id 0 is not allowed"},
        {"id used twice", Bytes{}.header().library(1).u8(6).i32(1).str("a").end(),
         "id 1 is used twice"},
        {"root names nothing", Bytes{}.header(5).u8(6).i32(1).str("a").end(),
         "root id 5 names no object"},
        {"int array longer than the stream", Bytes{}.header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8),
         "ArraySinglePrimitive at byte 17: 2147483647 elements exceed the 0 bytes left"},
        {"element type is not primitive", Bytes{}.header().u8(15).i32(1).i32(1).u8(4),
         "4 is not a primitive type"},
        {"negative array length", Bytes{}.header().u8(16).i32(1).i32(-1),
         "the array length is negative (-1)"},
        {"two billion nulls from nine bytes",
         Bytes{}.header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end(),
         "array elements exceed the limit of 262144"},
        {"null run overruns its array", Bytes{}.header().u8(16).i32(1).i32(2).u8(13).u8(3).end(),
         "a run of 3 nulls overruns the array's 2 remaining elements"},
        {"empty null run", Bytes{}.header().u8(16).i32(1).i32(2).u8(13).u8(0).end(),
         "a run of 0 nulls"},
        {"binary array rank does not fit",
         Bytes{}.header().u8(7).i32(1).u8(0).i32(2).i32(1).i32(1).u8(0).u8(8).end(),
         "rank 2 does not fit the array type"},
        {"binary array of a refused class",
         Bytes{}.header().library().u8(7).i32(1).u8(0).i32(1).i32(0).u8(4).str("Evil").i32(2).end(),
         "class \"Evil\" of library \"Lib\" is not allowed"},
        {"rectangular array beyond the element limit",
         Bytes{}.header().u8(7).i32(1).u8(2).i32(3).i32(2000).i32(2000).i32(2000).u8(0).u8(8),
         "exceeds the limit of 262144"},
        {"member count beyond the stream",
         Bytes{}.header().library().u8(5).i32(1).str("Node").i32(0x7FFFFFFF),
         "the member count 2147483647 exceeds the"},
        {"class not on the allow-list",
         Bytes{}.header().library().node(1, "Evil").null().null().i32(0).end(),
         "ClassWithMembersAndTypes at byte 31: class \"Evil\" of library \"Lib\" is not allowed"},
        {"allowed name in another library",
         Bytes{}.header().u8(12).i32(2).str("Other").node(1).null().null().i32(0).end(),
         "class \"Node\" of library \"Other\" is not allowed"},
        {"library never declared", Bytes{}.header().node(1).null().null().i32(0).end(),
         "library id 2 was not declared"},
        {"metadata of no earlier record", Bytes{}.header().nodeAgain(1, 42).end(),
         "metadata id 42 names no earlier class record"},
        {"reference to nothing", Bytes{}.header().library().node(1).ref(7).null().i32(0).end(),
         "MemberReference at byte 69: reference to id 7, which no record defines"},
        {"object refers to itself", Bytes{}.header().library().node(1).ref(1).null().i32(0).end(),
         "a reference loop returns to the object at byte 26"},
        {"two objects refer to each other",
         Bytes{}
             .header()
             .library()
             .node(1)
             .ref(3)
             .null()
             .i32(0)
             .nodeAgain(3, 1)
             .ref(1)
             .null()
             .i32(0)
             .end(),
         "reference loop"},
        {"loop apart from the root",
         Bytes{}
             .header()
             .library()
             .node(1)
             .null()
             .null()
             .i32(0)
             .nodeAgain(3, 1)
             .ref(4)
             .null()
             .i32(0)
             .nodeAgain(4, 1)
             .ref(3)
             .null()
             .i32(0)
             .end(),
         "reference loop"},
        {"string where a Node is declared",
         Bytes{}.header().library().node(1).u8(6).i32(3).str("x").null().i32(0).end(),
         "a string where class Node is declared"},
        {"reference to a string where a Node is declared",
         Bytes{}.header().library().node(1).ref(3).u8(6).i32(3).str("x").i32(0).end(),
         "id 3 is a string where class Node is declared"},
        {"object where a string is declared",
         Bytes{}.header().library().node(1).null().ref(1).i32(0).end(),
         "id 1 is an object where String is declared"},
        {"boxed number where a Node is declared",
         Bytes{}.header().library().node(1).u8(8).u8(8).i32(5).null().i32(0).end(),
         "MemberPrimitiveTyped at byte 69: a primitive where class Node is declared"},
        {"null run among members", Bytes{}.header().library().node(1).u8(13).u8(2).i32(0).end(),
         "a run of nulls outside an array"},
        {"decimal that is not a number",
         Bytes{}.header().u8(16).i32(1).i32(1).u8(8).u8(5).str("1e5").end(),
         "Decimal \"1e5\" is not a number"},
        {"char of four UTF-8 bytes",
         Bytes{}.header().u8(15).i32(1).i32(1).u8(3).u8(0xF0).u8(0x9F).u8(0x98).u8(0x80).end(),
         "Char is not a UTF-8 encoded UTF-16 unit"},
    };
    // A row passes when the stream is refused and the expected text occurs somewhere in the
    // description. ASSERT_FALSE leaves the test at the first stream that decodes, since error()
    // needs a failed result; a wrong text marks the row and the loop goes on.
    for (const BadStream& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = read(c.stream);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().describe().find(c.expected), std::string::npos)
            << result.error().describe();
    }
}

TEST(NrbfSafety, LimitsAreEnforcedAndConfigurable) {
    // Value types nested 80 deep: past the default limit, within a raised one.
    auto deep = ClassInfo::make("Node", "Lib", {{"next", MemberType::userClass("Node", "Lib")}});
    // Built from the inside out: each round wraps the previous value in a new object's one field.
    // The class carries the name and library of kNodeOnly, so the allow-list lets it through and
    // depth alone decides.
    Value chain;
    for (int i = 0; i < 80; ++i) {
        ObjectRef o = ClassObject::make(deep);
        o->values[0] = chain;
        chain = Value::structure(o);
    }
    // The outermost value goes in as an object, with the other 79 nested in it as structures.
    auto bytes = Writer::write(Value::object(chain.objectRef()));
    ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
    auto refused = Reader::read(bytes.value(), Limits{}, kNodeOnly);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("records nest deeper than 64"), std::string::npos);
    EXPECT_TRUE(Reader::read(bytes.value(), Limits{.maxDepth = 100}, kNodeOnly).ok());

    auto hero = fixtures::load("new-hero.bin");
    auto allow = fixtures::HeroClasses().allowList();
    // The hero and its twelve characteristics alone make 13 objects, past a limit of 10.
    auto tooMany = Reader::read(hero, Limits{.maxObjects = 10}, allow);
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.error().message, "more than 10 objects");
    auto tooLong = Reader::read(hero, Limits{.maxArrayElements = 11}, allow);
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().record, "BinaryArray"); // characterList's twelve
}

TEST(NrbfSafety, HeroNeedsEveryOneOfItsClassesAllowed) {
    auto hero = fixtures::load("started-hero.bin");
    auto allow = fixtures::HeroClasses().allowList();
    // The full list has to work first; otherwise a refusal below would prove nothing about the
    // entry left out.
    ASSERT_TRUE(Reader::read(hero, Limits{}, allow).ok());
    // Six entries give six reads, each with one entry missing and the other five in place. The
    // error has to name the missing class, so a refusal for some other reason does not count.
    for (std::size_t drop = 0; drop < allow.size(); ++drop) {
        AllowList fewer = allow;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(drop));
        auto result = Reader::read(hero, Limits{}, fewer);
        ASSERT_FALSE(result.ok()) << allow[drop].name;
        EXPECT_NE(result.error().message.find(allow[drop].name), std::string::npos)
            << result.error().describe();
    }
}

// Every truncation of every golden stream is an error; thousands of seeded byte changes either
// decode to a graph the writer can write again, or give an error. Run under the sanitizers.
TEST(NrbfSafety, TruncatedAndMutatedStreamsNeverCrash) {
    AllowList allow = fixtures::HeroClasses().allowList();
    for (const char* n : {"Sampler", "Span2", "Shade"})
        allow.push_back({n, std::string(kLibrary)});
    allow.push_back({"System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
                     "Culture=neutral, PublicKeyToken=b77a5c561934e089]]",
                     ""});
    // The fixed seed repeats the same changes in each run. The standard fixes the numbers mt19937
    // gives, and taking remainders rather than a distribution keeps the choices the same across
    // libraries. An added or removed draw shifts all later rounds.
    std::mt19937 rng(20240611);
    int decoded = 0, refused = 0;
    for (const char* name : fixtures::kStreams) {
        SCOPED_TRACE(name);
        const auto original = fixtures::load(name);
        // Shows that the stream decodes before it is damaged, and stops here if the file is empty,
        // since `rng() % bytes.size()` below needs a size above zero.
        ASSERT_TRUE(Reader::read(original, Limits{}, allow).ok());
        // Lengths run from 0 to one short of the whole. The last byte is MessageEnd, so even the
        // longest cut lacks its end.
        for (std::size_t length = 0; length < original.size(); ++length) {
            std::span<const std::uint8_t> cut(original.data(), length);
            ASSERT_FALSE(Reader::read(cut, Limits{}, allow).ok()) << "truncated at " << length;
        }
        // 750 rounds on four streams make 3000 damaged copies, each starting from the original
        // with one to three changes.
        for (int round = 0; round < 750; ++round) {
            auto bytes = original;
            int changes = 1 + static_cast<int>(rng() % 3);
            for (int c = 0; c < changes; ++c) {
                std::size_t at = rng() % bytes.size();
                // Half bit flips, half arbitrary bytes, so lengths and ids take extreme values too.
                bytes[at] = rng() % 2 ? static_cast<std::uint8_t>(bytes[at] ^ (1u << (rng() % 8)))
                                      : static_cast<std::uint8_t>(rng());
            }
            auto result = Reader::read(bytes, Limits{}, allow);
            if (!result.ok()) {
                ++refused;
                EXPECT_FALSE(result.error().message.empty());
                // Equality is allowed: a stream that ends too soon can be reported at the position
                // just past its last byte.
                EXPECT_LE(result.error().offset, bytes.size());
                continue;
            }
            ++decoded;
            // A damaged stream that decodes must hold a graph the writer accepts, whatever its
            // numbers now are. The second read shows that the output is readable and within the
            // limits; the two graphs are not compared.
            auto again = Writer::write(result.value());
            ASSERT_TRUE(again.ok()) << "round " << round << ": " << again.error().describe();
            EXPECT_TRUE(Reader::read(again.value(), Limits{}, allow).ok()) << "round " << round;
        }
    }
    // Both outcomes occur: changed numbers still decode, changed structure does not.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(refused, 0);
}
