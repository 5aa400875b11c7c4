// The writer on graphs the golden streams do not cover, and on graphs it must refuse.

#include "GraphListing.h"
#include "platform/serial/Nrbf.h"

#include <gtest/gtest.h>

using namespace engine::nrbf;

namespace {

const std::string kOther = "Other, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";

// Pairs each class name that richGraph builds with its library, the system class with an empty
// one. A class added to the graph needs its pair here too, since the round trips hand this list to
// the reader.
AllowList roundTripClasses() {
    return {{"Box", std::string(kLibrary)},
            {"Tag", kOther},
            {"Loose", std::string(kLibrary)},
            {"System.Loose", ""}};
}

// Every record kind the hero record does not use: a second library, classes written without
// member types, offset and rectangular arrays, typed arrays of another library's class, value
// types in object arrays, and every primitive boxed.
Value richGraph() {
    auto tag = ClassInfo::make("Tag", kOther, {{"label", MemberType::string()}});
    auto box = ClassInfo::make("Box", kLibrary,
                               {{"tag", MemberType::userClass("Tag", kOther)},
                                {"tags", MemberType::userClass("Tag[]", kOther)},
                                {"anything", MemberType::object()},
                                {"grid", MemberType::systemClass("System.String[,]")},
                                {"shifted", MemberType::systemClass("System.Int64[*]")},
                                {"loose", MemberType::object()},
                                {"systemLoose", MemberType::object()}});
    // Filled in by hand, with empty member types and a false flag at the end; the memberTypes
    // check in the library test expects the class to come back as untyped as it went in.
    auto loose = std::make_shared<ClassInfo>(
        ClassInfo{"Loose", std::string(kLibrary), {{"a", {}}, {"b", {}}}, false});
    auto systemLoose =
        std::make_shared<ClassInfo>(ClassInfo{"System.Loose", "", {{"c", {}}}, false});

    auto label = Value::string("shared label");
    ObjectRef t1 = ClassObject::make(tag);
    t1->set("label", label);
    ObjectRef t2 = ClassObject::make(tag);
    t2->set("label", label);
    std::vector<Value> tags{Value::object(t1), Value::null(), Value::object(t2), Value::object(t1)};

    // Fifteen primitives, the shared string and t2 as a structure, 17 items in all, lead the list.
    // The DateTime sets bit 63 along with a low 9, so it keeps its value only if all 64 bits are
    // carried.
    std::vector<Value> boxed{Value::primitive(true),
                             Value::primitive(std::uint8_t{7}),
                             Value::primitive(u'Я'),
                             Value::primitive(Decimal{"-0.001"}),
                             Value::real(-2.5),
                             Value::primitive(std::int16_t{-3}),
                             Value::int32(-4),
                             Value::int64(-5),
                             Value::primitive(std::int8_t{-6}),
                             Value::single(7.25f),
                             Value::primitive(TimeSpan{-8}),
                             Value::primitive(DateTime{(2ull << 62) | 9}),
                             Value::primitive(std::uint16_t{10}),
                             Value::primitive(std::uint32_t{11}),
                             Value::primitive(std::uint64_t{12}),
                             label,
                             Value::structure(t2)};
    // 255 nulls are the longest run whose length fits the one-byte count of the format's short
    // null record.
    for (int i = 0; i < 255; ++i)
        boxed.emplace_back();
    // t1 keeps the two runs apart; without it they would merge into one run of 255 + 256 = 511
    // nulls.
    boxed.push_back(Value::object(t1));
    // One null more than a byte can count, which calls for the record with a four-byte count. The
    // list ends at 17 + 255 + 1 + 256 = 529 elements.
    for (int i = 0; i < 256; ++i)
        boxed.emplace_back();

    auto grid = std::make_shared<ArrayObject>();
    grid->record = ArrayRecord::Binary;
    grid->arrayType = BinaryArrayType::Rectangular;
    grid->elementType = MemberType::string();
    // Elements are held flat, so their number has to equal the product of the lengths, here 2 * 2
    // = 4, with the null counted as an element.
    grid->lengths = {2, 2};
    grid->elements = {Value::string("a"), Value::null(), label, Value::string("ω")};

    auto shifted = std::make_shared<ArrayObject>();
    shifted->record = ArrayRecord::Binary;
    shifted->arrayType = BinaryArrayType::SingleOffset;
    shifted->elementType = MemberType::primitive(PrimitiveType::Int64);
    shifted->lengths = {3};
    // With three elements from -1 on, the valid indexes are -1, 0 and 1.
    shifted->lowerBounds = {-1};
    shifted->elements = {Value::int64(1), Value::int64(-1), Value::int64(INT64_MIN)};

    ObjectRef l = ClassObject::make(loose);
    // Values go in by position, a then b, and there must be as many as the class has members or
    // the writer refuses the object.
    l->values = {Value::int32(1), Value::string("untyped")};
    ObjectRef sl = ClassObject::make(systemLoose);
    sl->values = {Value::array(ArrayObject::strings({Value::null(), Value::null()}))};

    ObjectRef root = ClassObject::make(box);
    root->set("tag", Value::object(t2));
    root->set("tags", Value::array(ArrayObject::ofClass("Tag", kOther, std::move(tags))));
    root->set("anything", Value::array(ArrayObject::objects(std::move(boxed))));
    root->set("grid", Value::array(grid));
    root->set("shifted", Value::array(shifted));
    root->set("loose", Value::object(l));
    root->set("systemLoose", Value::object(sl));
    return Value::object(root);
}

Result<std::vector<std::uint8_t>> write(const Value& v) {
    return Writer::write(v);
}

} // namespace

// Listing and bytes check different things: equal listings show that the reader rebuilt the same
// graph, and an equal second write shows that reading lost nothing the writer depends on. The
// roots cover the three kinds the writer accepts: an object, a string and an array.
TEST(NrbfWriter, RichGraphsSurviveARoundTrip) {
    const Value roots[] = {
        richGraph(), Value::string("a lone string"),
        Value::array(ArrayObject::primitives(PrimitiveType::Double, {Value::real(1.5)}))};
    for (const Value& root : roots) {
        auto bytes = write(root);
        ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
        auto graph = Reader::read(bytes.value(), Limits{}, roundTripClasses());
        ASSERT_TRUE(graph.ok()) << graph.error().describe();
        EXPECT_EQ(fixtures::GraphListing::of(graph.value().root), fixtures::GraphListing::of(root));
        auto again = write(graph.value().root);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again.value(), bytes.value());
    }
}

TEST(NrbfWriter, SecondLibraryIsDeclaredBeforeTheRecordNamingIt) {
    auto bytes = write(richGraph());
    ASSERT_TRUE(bytes.ok());
    const auto& b = bytes.value();
    std::string text(b.begin(), b.end());
    // A class name in the stream follows its length, so the search is for byte 3 and then Box. The
    // literal is split because a hex escape takes every hex digit after it: \x03B would be read as
    // the single byte 0x3B.
    std::size_t own = text.find(std::string(kLibrary)), other = text.find(kOther),
                box = text.find("\x03"
                                "Box");
    // npos is the largest size_t, so a missing second library would still pass the first
    // comparison below; this rules it out.
    ASSERT_NE(other, std::string::npos);
    // Box's own library, then the library its member types name, then Box's class record.
    EXPECT_LT(own, other);
    EXPECT_LT(other, box);
    auto graph = Reader::read(b, Limits{}, roundTripClasses());
    ASSERT_TRUE(graph.ok());
    const ClassObject* root = graph.value().root.asObject();
    EXPECT_FALSE(root->get("loose")->asObject()->info->memberTypes);
    const ArrayObject* tags = root->get("tags")->asArray();
    // Compares addresses: t1 was put in at 0 and 3 and t2 at 2, and each must come back as one
    // shared object, not as equal copies.
    EXPECT_EQ(tags->elements[0].asObject(), tags->elements[3].asObject());
    EXPECT_EQ(root->get("tag")->asObject(), tags->elements[2].asObject());
    EXPECT_EQ(tags->elements[0].asObject()->get("label")->asString(),
              tags->elements[2].asObject()->get("label")->asString());
}

TEST(NrbfWriter, RefusesGraphsThatDoNotFitTheirTypes) {
    auto info = ClassInfo::make("Box", kLibrary,
                                {{"n", MemberType::primitive(PrimitiveType::Int32)},
                                 {"s", MemberType::string()},
                                 {"items", MemberType::primitiveArray(PrimitiveType::Int32)},
                                 {"c", MemberType::primitive(PrimitiveType::Char)}});
    // Starts from a fresh Box and sets a single member, so a case has only that member to be
    // refused for.
    auto with = [&](const char* member, Value v) {
        ObjectRef o = ClassObject::make(info);
        o->set(member, std::move(v));
        return Value::object(o);
    };
    ObjectRef shortOne = ClassObject::make(info);
    shortOne->values.pop_back();
    auto ragged = ArrayObject::objects({Value::null()});
    ragged->lengths = {2};
    // Types must match exactly, even where the value would fit: the Int64 1 and the double 1 are
    // both refused for Int32. The array of doubles is empty, so only its element type can give it
    // away. 0xFF occurs nowhere in UTF-8, and 0xD800 is half of a surrogate pair, not a character
    // on its own.
    const std::tuple<const char*, Value, const char*> cases[] = {
        {"string in an Int32", with("n", Value::string("1")),
         "Box.n: a string where primitive Int32 is declared"},
        {"Int64 in an Int32", with("n", Value::int64(1)),
         "Box.n: a primitive where primitive Int32 is declared"},
        {"object in a string", with("s", with("n", Value::int32(1))),
         "Box.s: an object where String is declared"},
        {"text not UTF-8", with("s", Value::string("\xFF")), "a string is not valid UTF-8"},
        {"doubles where ints are declared",
         with("items", Value::array(ArrayObject::primitives(PrimitiveType::Double, {}))),
         "an array where Int32[] is declared"},
        {"ints holding a double",
         with("items",
              Value::array(ArrayObject::primitives(PrimitiveType::Int32, {Value::real(1)}))),
         "element 0: a primitive where primitive Int32 is declared"},
        {"lone surrogate", with("c", Value::primitive(char16_t{0xD800})), "a lone surrogate"},
        {"missing values", Value::object(shortOne), "Box has 3 values for 4 members"},
        {"lengths and elements disagree", Value::array(ragged), "1 elements do not match"},
        {"primitive root", Value::int32(3), "the root must be an object, an array or a string"},
    };
    for (const auto& [what, root, expected] : cases) {
        SCOPED_TRACE(what);
        auto result = write(root);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().describe().find(expected), std::string::npos)
            << result.error().describe();
    }
}

// Capacity is 0 for an empty list, 4 from the first add, and doubles when full: the fifth item
// makes it 8, and 17 items pass 4, 8 and 16 to reach 32. The length of _items is this capacity,
// while _version counts the adds.
TEST(NrbfWriter, Int32ListsGrowLikeTheRuntimesList) {
    Int32Lists lists;
    const std::pair<std::vector<std::int32_t>, std::size_t> cases[] = {
        {{}, 0},
        {{1}, 4},
        {{1, 2, 3, 4}, 4},
        {{1, 2, 3, 4, 5}, 8},
        {std::vector<std::int32_t>(17, 1), 32}};
    for (const auto& [items, capacity] : cases) {
        ObjectRef list = lists.fromAdds(items);
        EXPECT_EQ(list->get("_items")->asArray()->elements.size(), capacity) << items.size();
        EXPECT_EQ(list->get("_version")->asInt32(), static_cast<std::int32_t>(items.size()));
        auto back = Int32Lists::items(*list);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value(), items);
    }
    // Compares addresses again: empty lists from the same Int32Lists share one backing array,
    // whichever call made them.
    EXPECT_EQ(lists.fromAdds({})->get("_items")->asArray(),
              lists.make({}, 0, 3)->get("_items")->asArray());

    // Two adds leave 4 slots, so a size of 5 points past the array, and reading must fail rather
    // than run over its end.
    ObjectRef broken = lists.fromAdds(std::vector<std::int32_t>{1, 2});
    broken->set("_size", Value::int32(5));
    ASSERT_FALSE(Int32Lists::items(*broken).ok());
    EXPECT_NE(Int32Lists::items(*broken).error().message.find("_size 5 does not fit in 4 items"),
              std::string::npos);
}
