// The direct codec of the stored hero against the general object graph: the same bytes out, the
// same hero in, and a stream the direct reader takes is one the general reader takes too.

#include "hero/HeroRecordCodec.h"

#include "HeroTestSupport.h"
#include "hero/ObjectSerialization.h"

#include <functional>

using herotest::fixture;

namespace {

// The general writer's bytes describe a hero completely, shared characteristics included.
std::vector<std::uint8_t> graphBytes(const PlayerClass& p) {
    auto bytes = ObjectSerialization::ToBytesThroughGraph(p);
    EXPECT_TRUE(bytes);
    return bytes.value_or(std::vector<std::uint8_t>{});
}

PlayerClass fromFixture(const char* name) {
    auto loaded = ObjectSerialization::FromBytesThroughGraph(fixture(name));
    EXPECT_TRUE(loaded) << name << ": " << loaded.error;
    return loaded ? *loaded.player : PlayerClass("");
}

struct Shape {
    const char* name;
    std::function<void(PlayerClass&)> make;
    bool loads = true; // the general reader takes it back
};

// Every shape a stored hero can take, and a few only a bug could make.
std::vector<Shape> shapes() {
    return {
        {"new", [](PlayerClass&) {}},
        {"started",
         [](PlayerClass& p) {
             p.inventorySword.push_back(0);
             p.UpdateAbilitys();
         }},
        {"rich fixture", [](PlayerClass& p) { p = fromFixture("rich-hero.bin"); }},
        {"many owned items",
         [](PlayerClass& p) {
             for (int i = 0; i < 300; ++i)
                 p.inventoryArtifacte.push_back(i % 16);
             for (int i = 0; i < 8; ++i)
                 p.inventorySword.push_back(i);
         }},
        {"null lists",
         [](PlayerClass& p) {
             p.inventorySword = IntList::null();
             p.inventoryArtifacte = IntList::null();
             p.currentArtifactes = IntList::null();
         }},
        {"lists without a backing array share the empty one",
         [](PlayerClass& p) {
             p.inventorySword = IntList::fromStorage({}, 0, 4);
             p.currentArtifactes = IntList::fromStorage({}, 0, 0);
         }},
        {"spare capacity and versions",
         [](PlayerClass& p) {
             p.inventoryArtifacte = IntList::fromStorage({7, -1, 3, 99, 0, 5, 0, 0}, 3, 1234);
         }},
        {"no character list", [](PlayerClass& p) { p.characterList.clear(); }},
        {"character list of other objects",
         [](PlayerClass& p) {
             for (auto& c : p.characterList)
                 c = std::make_shared<Characteristic>(*c);
         }},
        {"character list repeating one object",
         [](PlayerClass& p) {
             for (auto& c : p.characterList)
                 c = p.attack;
         }},
        {"names of every script", [](PlayerClass& p) { p.name = "Гер☃й ⚔ Ωmega عربي"; }},
        {"empty name", [](PlayerClass& p) { p.name.clear(); }},
        {"enumerations out of range",
         [](PlayerClass& p) {
             p.carma = static_cast<CharactersClass::Carma>(-5);
             p.statePlayerForDialogue = static_cast<CharactersClass::StatePlayerForDialogue>(77);
         }},
        {"character list with gaps",
         [](PlayerClass& p) {
             p.characterList[3] = nullptr;
             p.characterList[4] = nullptr;
             p.characterList[11] = nullptr;
         },
         false},
        {"a named characteristic missing", [](PlayerClass& p) { p.armor = nullptr; }, false},
    };
}

PlayerClass make(const Shape& s) {
    PlayerClass p("Player");
    s.make(p);
    return p;
}

TEST(HeroRecordCodec, WritesTheGeneralWritersBytesForEveryShape) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        const PlayerClass hero = make(s);
        std::vector<std::uint8_t> direct;
        ASSERT_TRUE(heroRecord::write(hero, direct));
        EXPECT_TRUE(direct == graphBytes(hero));
        EXPECT_TRUE(ObjectSerialization::ToBytes(hero) == graphBytes(hero));
    }
}

TEST(HeroRecordCodec, WhatOnlyTheGeneralWriterCanDescribeIsLeftToIt) {
    PlayerClass hero("Player");
    hero.name = "\xC0\xAF broken";
    std::vector<std::uint8_t> direct;
    EXPECT_FALSE(heroRecord::write(hero, direct));
    std::string direct_error, graph_error;
    EXPECT_FALSE(ObjectSerialization::ToBytes(hero, &direct_error));
    EXPECT_FALSE(ObjectSerialization::ToBytesThroughGraph(hero, &graph_error));
    EXPECT_EQ(direct_error, graph_error);
    EXPECT_NE(direct_error.find("UTF-8"), std::string::npos) << direct_error;
}

TEST(HeroRecordCodec, ReadsEveryShapeItWritesAsTheGeneralReaderDoes) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        const auto bytes = graphBytes(make(s));
        const auto general = ObjectSerialization::FromBytesThroughGraph(bytes);
        const heroRecord::ReadResult direct = heroRecord::read(bytes);
        ASSERT_EQ(bool(general), s.loads) << general.error;
        if (!s.loads) {
            EXPECT_FALSE(direct.player) << "refused by the general reader, so not taken here";
            continue;
        }
        ASSERT_TRUE(direct.player) << "the usual shape is read directly";
        EXPECT_EQ(direct.missingCharacterList, make(s).characterList.empty());
        PlayerClass completed = *direct.player;
        if (direct.missingCharacterList) completed.CreateCharacteristicList();
        // The general writer numbers each object once, so equal bytes mean the same sharing.
        EXPECT_TRUE(graphBytes(completed) == graphBytes(*general.player));
    }
}

// Damaged and cut streams: whatever the direct reader takes, the general reader takes as the
// same hero; everything else goes to the general reader, which says what is wrong.
TEST(HeroRecordCodec, TakesNoStreamTheGeneralReaderRefuses) {
    std::size_t direct = 0, damaged = 0;
    auto check = [&](const std::vector<std::uint8_t>& bytes) {
        ++damaged;
        const heroRecord::ReadResult fast = heroRecord::read(bytes);
        if (!fast.player) return;
        ++direct;
        const auto general = ObjectSerialization::FromBytesThroughGraph(bytes);
        ASSERT_TRUE(general) << "taken directly but refused by the general reader: "
                             << general.error;
        PlayerClass completed = *fast.player;
        if (fast.missingCharacterList) completed.CreateCharacteristicList();
        EXPECT_TRUE(graphBytes(completed) == graphBytes(*general.player));
    };
    // The rich record shares characteristics between the list and the named fields; the other
    // has null lists and lists sharing the empty array.
    for (const auto& original :
         {fixture("rich-hero.bin"), graphBytes(make(shapes()[4])), graphBytes(make(shapes()[5]))}) {
        for (std::size_t i = 0; i < original.size(); ++i) {
            for (std::uint8_t mask : {std::uint8_t{0x01}, std::uint8_t{0xA4}}) {
                auto bytes = original;
                bytes[i] ^= mask;
                check(bytes);
            }
        }
        for (std::size_t n = 0; n < original.size(); ++n)
            check(std::vector<std::uint8_t>(original.begin(), original.begin() + n));
        auto longer = original;
        longer.push_back(0);
        check(longer);
    }
    EXPECT_GT(direct, damaged / 20) << "damage to a number leaves the shape as it was";
}

} // namespace
