/*
 * Checks that a hero survives the trip from PlayerClass to a binary record, to one line of Base64
 * in the settings store, and back. Heroes built in code are compared with fixture records in both
 * directions, field by field when reading and byte by byte when writing. Faulty records are made
 * by decoding a good one, editing its object graph and encoding it again, or by changing and
 * cutting raw bytes. These must be refused with a reason, apart from a null characterList, which
 * is rebuilt. The last test covers a store whose disk refuses the write.
 */
#include "hero/ObjectSerialization.h"

#include "HeroTestSupport.h"
#include "platform/serial/Base64.h"
#include "platform/serial/Nrbf.h"
#include "platform/system/Notices.h"
#include "tests/support/RefusingDisk.h"
#include "tests/support/TempDir.h"

using herotest::fixture;
using herotest::HeroTest;
namespace nrbf = engine::nrbf;

namespace {

// The hero of rich-hero.bin, made the way the fixture program makes it.
PlayerClass richHero() {
    // Each value here has to match the fixture, as the records are compared whole; a change to one
    // needs a new rich-hero.bin. The name mixes scripts and symbols to exercise multi-byte text.
    PlayerClass p("Гер☃й ⚔ Ωmega");
    p.level = -7;
    p.playerLevel = 16;
    p.gold = 2147483647;
    p.keys = -1;
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be spelled as one negated literal.
    p.score = -2147483647 - 1;
    p.experience = 156400;
    p.experiencePoint = 123;
    p.experiencePointBonus = -5;
    p.currentExperience = 99;
    p.settings = Settings(true, 0.1f, 0.9f, 2.75f, false);
    // new List<int>(10) and one AddRange: capacity 10, one change.
    p.inventorySword = IntList::fromStorage({0, 3, -4, 0, 0, 0, 0, 0, 0, 0}, 3, 1);
    p.indicatorSwordList = 6;
    p.currentSwordIndex = 3;
    p.indicatorRelicList = -2;
    p.indicatorStory = 8;
    p.indicatorStoryDialogue = 9;
    // A null list and an empty one are different records, so this hero carries a null list beside
    // real ones.
    p.inventoryArtifacte = IntList::null();
    p.currentArtifactes = IntList();
    // Adds 11, 10, 9, 8 and 7, which grows the storage to eight slots; dropping the first leaves
    // four items and a change count of six.
    for (int i = 0; i < 5; ++i)
        p.currentArtifactes.push_back(11 - i);
    p.currentArtifactes.removeAt(0);
    p.cellArtifactes = 5;
    int n = 0;
    // The list shares its objects with the named fields, so this fills fire, ice and the rest as
    // well. The first gets value -33, bonus -1, maxValue 100 and k 0; the twelfth gets 44, -12,
    // 1200 and -1.
    for (const auto& c : p.characterList) {
        ++n;
        c->value = n * 7 - 40;
        c->bonus = -n;
        c->maxValue = n * 100;
        c->k = n % 3 - 1;
        c->plus = c->percent = c->isUp = true;
    }
    p.statePlayerForDialogue = CharactersClass::StatePlayerForDialogue::NegativeMeet;
    p.itemMeet = p.storyMeet = p.bossMeet = p.demonMeet = true;
    p.firstBoss = p.firstDemon = p.firstDead = true;
    p.carma = CharactersClass::Carma::divine;
    p.nul = -99;
    p.currentDead = true;
    p.dungeonLevel = 4;
    p.gameLevel = 3;
    return p;
}

// A hero with one sword, number 0, and its abilities worked out. It leaves attack with a bonus of
// 1, which LoadedCharacteristicsAreShared counts on.
PlayerClass startedHero() {
    PlayerClass p("Player");
    p.inventorySword.push_back(0);
    p.UpdateAbilitys();
    return p;
}

// Every stored field, compared one by one so a failure names the field.
void expectSameHero(const PlayerClass& a, const PlayerClass& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.playerLevel, b.playerLevel);
    EXPECT_EQ(a.gold, b.gold);
    EXPECT_EQ(a.keys, b.keys);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.experience, b.experience);
    EXPECT_EQ(a.experiencePoint, b.experiencePoint);
    EXPECT_EQ(a.experiencePointBonus, b.experiencePointBonus);
    EXPECT_EQ(a.currentExperience, b.currentExperience);
    EXPECT_EQ(a.settings, b.settings);
    // Equal items are not enough: the unused slots and the change count are part of the stored
    // record too, so they are compared separately.
    for (auto list : {&CharactersClass::inventorySword, &CharactersClass::inventoryArtifacte,
                      &CharactersClass::currentArtifactes}) {
        EXPECT_EQ(a.*list, b.*list);
        EXPECT_EQ((a.*list).slots(), (b.*list).slots());
        EXPECT_EQ((a.*list).version(), (b.*list).version());
    }
    EXPECT_EQ(a.indicatorSwordList, b.indicatorSwordList);
    EXPECT_EQ(a.currentSwordIndex, b.currentSwordIndex);
    EXPECT_EQ(a.indicatorRelicList, b.indicatorRelicList);
    EXPECT_EQ(a.indicatorStory, b.indicatorStory);
    EXPECT_EQ(a.indicatorStoryDialogue, b.indicatorStoryDialogue);
    EXPECT_EQ(a.cellArtifactes, b.cellArtifactes);
    // Stops the helper on a length mismatch, since the loop indexes both lists by the length of
    // the first.
    ASSERT_EQ(a.characterList.size(), b.characterList.size());
    // Compares the values behind the references; two heroes never share the same objects. Whether
    // one hero's list and named fields share theirs is left to expectSharedCharacteristics.
    for (std::size_t i = 0; i < a.characterList.size(); ++i)
        EXPECT_EQ(*a.characterList[i], *b.characterList[i]) << "characterList[" << i << "]";
    EXPECT_EQ(a.statePlayerForDialogue, b.statePlayerForDialogue);
    EXPECT_EQ(a.itemMeet, b.itemMeet);
    EXPECT_EQ(a.storyMeet, b.storyMeet);
    EXPECT_EQ(a.bossMeet, b.bossMeet);
    EXPECT_EQ(a.demonMeet, b.demonMeet);
    EXPECT_EQ(a.firstBoss, b.firstBoss);
    EXPECT_EQ(a.firstDemon, b.firstDemon);
    EXPECT_EQ(a.firstDead, b.firstDead);
    EXPECT_EQ(a.carma, b.carma);
    EXPECT_EQ(a.nul, b.nul);
    EXPECT_EQ(a.currentDead, b.currentDead);
    EXPECT_EQ(a.dungeonLevel, b.dungeonLevel);
    EXPECT_EQ(a.gameLevel, b.gameLevel);
}

// Compares references, not values, so a list holding equal copies fails. The names stand in list
// order, which makes attack index 4.
void expectSharedCharacteristics(const PlayerClass& p) {
    ASSERT_EQ(p.characterList.size(), 12u);
    const CharacteristicRef* named[] = {&p.fire,   &p.ice,   &p.electricity, &p.death,
                                        &p.attack, &p.helth, &p.armor,       &p.accurcy,
                                        &p.miner,  &p.jesus, &p.medal,       &p.lucky};
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(p.characterList[i], *named[i]) << "characterList[" << i << "] is a copy";
}

struct Golden {
    const char* file;
    // Builds a fresh hero on each call, so no test sees another's changes. Lambdas without
    // captures convert to this plain function pointer.
    PlayerClass (*make)();
};
const Golden kGolden[] = {
    {"new-hero.bin", [] { return PlayerClass("Player"); }},
    {"started-hero.bin", startedHero},
    {"rich-hero.bin", richHero},
};

} // namespace

class GoldenRecords : public HeroTest, public ::testing::WithParamInterface<Golden> {};

TEST_P(GoldenRecords, DecodeToTheExpectedHero) {
    auto bytes = fixture(GetParam().file);
    ASSERT_FALSE(bytes.empty()) << "missing fixture " << GetParam().file;
    auto loaded = ObjectSerialization::FromBytes(bytes);
    ASSERT_TRUE(loaded) << loaded.error;
    expectSameHero(*loaded.player, GetParam().make());
    // The field comparison above would also pass for copies, so sharing needs its own check.
    expectSharedCharacteristics(*loaded.player);
}

TEST_P(GoldenRecords, OurBytesEqualTheRuntimes) {
    auto bytes = fixture(GetParam().file);
    ASSERT_FALSE(bytes.empty());
    auto ours = ObjectSerialization::ToBytes(GetParam().make());
    ASSERT_TRUE(ours);
    // Compares the whole stream, so member order and record layout must match as well as the
    // values.
    EXPECT_EQ(*ours, bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenRecords, ::testing::ValuesIn(kGolden),
                         [](const auto& info) {
                             // Test names may not contain dashes or dots, so "new-hero.bin" is cut
                             // at its first dash and becomes "newHero".
                             std::string n = info.param.file;
                             return n.substr(0, n.find('-')) + "Hero";
                         });

TEST_F(HeroTest, SaveAndLoadThroughTheStore) {
    PlayerClass rich = richHero();
    ASSERT_TRUE(ObjectSerialization::Save("GameSave", rich));
    std::string text = store->getString("GameSave");
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos) << "one line of Base64";
    // Ties the stored text to the fixture, so Save adds nothing around the encoded record.
    EXPECT_EQ(text, engine::base64::encode(fixture("rich-hero.bin")));
    auto loaded = ObjectSerialization::Load("GameSave");
    ASSERT_TRUE(loaded) << loaded.error;
    expectSameHero(*loaded.player, rich);
}

TEST_F(HeroTest, RoundTripKeepsEdgeValues) {
    PlayerClass p("Player");
    p.name = "";
    p.gold = -1;
    // Negative zero compares equal to zero, so a lost sign would slip past the field check; the
    // byte comparison at the end catches it.
    p.settings = Settings(true, -0.0f, 1e-30f, 3.4e38f, true);
    // Size 1 over four slots: only 7 is an item, while 8, 9 and 10 are leftovers. The change count
    // of -5 must come back as well.
    p.inventorySword = IntList::fromStorage({7, 8, 9, 10}, 1, -5); // stale slots are kept
    p.inventoryArtifacte = IntList::null();
    p.currentArtifactes.push_back(1);
    p.currentArtifactes.clear();                       // empty, but with a backing array
    p.carma = static_cast<CharactersClass::Carma>(77); // an unknown number survives as is
    auto bytes = ObjectSerialization::ToBytes(p);
    ASSERT_TRUE(bytes);
    auto loaded = ObjectSerialization::FromBytes(*bytes);
    ASSERT_TRUE(loaded) << loaded.error;
    expectSameHero(*loaded.player, p);
    EXPECT_TRUE(loaded.player->inventoryArtifacte.isNull());
    EXPECT_FALSE(loaded.player->currentArtifactes.isNull());
    // The first push_back made four slots, and clear() keeps them.
    EXPECT_EQ(loaded.player->currentArtifactes.capacity(), 4u);
    // Loaded and saved again, the bytes do not move.
    EXPECT_EQ(ObjectSerialization::ToBytes(*loaded.player), bytes);
}

TEST_F(HeroTest, LoadedCharacteristicsAreShared) {
    ASSERT_TRUE(ObjectSerialization::Save("GameSave", startedHero()));
    auto loaded = ObjectSerialization::Load("GameSave");
    ASSERT_TRUE(loaded);
    // Changed through the list and read through the named field: the bonus of 1 becomes 4 only if
    // both lead to the same object.
    loaded.player->characterList[4]->bonus += 3;
    EXPECT_EQ(loaded.player->attack->bonus, 4);
}

TEST(IntList, GrowsAndCountsChangesLikeTheRuntimesList) {
    IntList l;
    EXPECT_EQ(l.capacity(), 0u);
    for (int i = 0; i < 5; ++i)
        l.push_back(i);
    // Storage goes from none to four slots and then doubles to eight at the fifth item; each
    // push_back counts as one change.
    EXPECT_EQ(l.capacity(), 8u);
    EXPECT_EQ(l.version(), 5);
    // The list goes from 0 1 2 3 4 to -1 0 1 2 3 4, loses the 1 at index 2 and then the value 4.
    // These three changes take the count from 5 to 8; the failed remove(42) does not count.
    l.insert(0, -1);
    l.removeAt(2);
    EXPECT_TRUE(l.remove(4));
    EXPECT_FALSE(l.remove(42));
    EXPECT_EQ(l, (IntList{-1, 0, 2, 3}));
    EXPECT_EQ(l.version(), 8);
}

TEST(IntList, NullReadsAsEmptyAndBecomesAListOnChange) {
    IntList l = IntList::null();
    EXPECT_TRUE(l.empty());
    EXPECT_FALSE(l.contains(0));
    // Reading treats null as empty, yet the two are not equal, which lets a saved null stay null.
    EXPECT_NE(l, IntList());
    l.push_back(3);
    EXPECT_FALSE(l.isNull());
    EXPECT_EQ(l, IntList{3});
}

// ---------------------------------------------------------------------------------------------
// Records that are not a hero

namespace {

// A stream of the hero classes with one thing changed.
using Edit = void (*)(nrbf::ClassObject& root);

// Decodes the good started-hero record, lets the edit change its graph, and encodes it again as
// the text Load would find. The class list names what the reader accepts. The edited graph must
// still be writable, so an edit has to keep descriptions and values in step.
std::string broken(Edit edit) {
    auto graph =
        nrbf::Reader::read(fixture("started-hero.bin"), nrbf::Limits{},
                           {{"PlayerClass", std::string(nrbf::kLibrary)},
                            {"Characteristic", std::string(nrbf::kLibrary)},
                            {"Settings", std::string(nrbf::kLibrary)},
                            {"CharactersClass+StatePlayerForDialogue", std::string(nrbf::kLibrary)},
                            {"CharactersClass+Carma", std::string(nrbf::kLibrary)},
                            {std::string(nrbf::kInt32ListClass), ""}});
    EXPECT_TRUE(graph.ok());
    nrbf::ClassObject& root = *graph.value().root.asObject();
    edit(root);
    auto bytes = nrbf::Writer::write(graph.value());
    EXPECT_TRUE(bytes.ok()) << bytes.error().describe();
    return engine::base64::encode(bytes.value());
}

// Replaces the root's class description with one edited by `change`.
void editMembers(nrbf::ClassObject& o, void (*change)(nrbf::ClassInfo&, nrbf::ClassObject&)) {
    // Works on a copy, because the description is held by shared pointer and other holders must
    // not see the change.
    auto info = std::make_shared<nrbf::ClassInfo>(*o.info);
    change(*info, o);
    o.info = info;
}

struct Rejected {
    const char* name;
    Edit edit;
    // Matched anywhere in the error, so the rest of the wording is free to change.
    const char* message; // part of the error
};

const Rejected kRejected[] = {
    {"GoldAsString",
     [](nrbf::ClassObject& root) {
         // Changes the declared type along with the value. The stream stays well formed, and the
         // refusal has to come from the check on the hero's members.
         editMembers(root, [](nrbf::ClassInfo& info, nrbf::ClassObject& o) {
             info.members[static_cast<std::size_t>(info.indexOf("gold"))].type =
                 nrbf::MemberType::string();
             o.set("gold", nrbf::Value::string(std::string("lots")));
         });
     },
     "PlayerClass.gold: declared as String, expected Int32"},
    {"MissingMember",
     [](nrbf::ClassObject& root) {
         editMembers(root, [](nrbf::ClassInfo& info, nrbf::ClassObject& o) {
             // The member and its value share one index in two parallel lists, so both are erased
             // at the same place.
             auto at = static_cast<std::size_t>(info.indexOf("keys"));
             info.members.erase(info.members.begin() + static_cast<long>(at));
             o.values.erase(o.values.begin() + static_cast<long>(at));
         });
     },
     "member keys is missing"},
    {"UnknownMember",
     [](nrbf::ClassObject& root) {
         editMembers(root, [](nrbf::ClassInfo& info, nrbf::ClassObject& o) {
             // Description and value are both appended, which keeps the two lists the same length.
             info.members.push_back(
                 {"extra", nrbf::MemberType::primitive(nrbf::PrimitiveType::Int32)});
             o.values.push_back(nrbf::Value::int32(1));
         });
     },
     "unknown member extra"},
    {"NullCharacteristic", [](nrbf::ClassObject& root) { root.set("lucky", nrbf::Value::null()); },
     "PlayerClass.lucky: holds null, expected a Characteristic"},
    {"ShortCharacterList",
     [](nrbf::ClassObject& root) {
         // The array's declared length is lowered with its contents, so the array is valid in
         // itself and only the count of twelve is wrong.
         root.get("characterList")->asArray()->elements.pop_back();
         root.get("characterList")->asArray()->lengths = {11};
     },
     "holds 11 characteristics, expected 12"},
    {"ListSizePastItems",
     [](nrbf::ClassObject& root) {
         // Claims 99 items where the hero's single push_back left four slots; reading by this size
         // would run past the storage.
         root.get("inventorySword")->asObject()->set("_size", nrbf::Value::int32(99));
     },
     "PlayerClass.inventorySword"},
};

} // namespace

class RejectedRecords : public HeroTest, public ::testing::WithParamInterface<Rejected> {};

TEST_P(RejectedRecords, LoadNamesTheFault) {
    std::string text = broken(GetParam().edit);
    auto loaded = ObjectSerialization::FromText(text);
    EXPECT_FALSE(loaded);
    // A refused record hands back no hero at all, not a half-filled one.
    EXPECT_FALSE(loaded.player);
    EXPECT_NE(loaded.error.find(GetParam().message), std::string::npos) << loaded.error;
}

INSTANTIATE_TEST_SUITE_P(Faults, RejectedRecords, ::testing::ValuesIn(kRejected),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroTest, LoadRejectsOtherStreams) {
    struct Case {
        std::string text;
        const char* message;
    };
    auto sampler = engine::base64::encode(fixture("sampler.bin"));
    // A Characteristic alone is a stream of allowed classes, but not a hero.
    auto lone = nrbf::ClassObject::make(nrbf::ClassInfo::make(
        "Characteristic", nrbf::kLibrary,
        {{"value", nrbf::MemberType::primitive(nrbf::PrimitiveType::Int32)}}));
    auto loneBytes = nrbf::Writer::write(nrbf::Value::object(lone));
    ASSERT_TRUE(loneBytes.ok());
    auto started = fixture("started-hero.bin");
    // A record broken off part way through; the range needs a fixture of at least 300 bytes.
    std::vector<std::uint8_t> cut(started.begin(), started.begin() + 300);
    // The cases fail at different stages: the decoding of the text, a class that is not accepted,
    // a root of the wrong class, and a stream that ends early, whose error gives the byte
    // position.
    const Case cases[] = {
        {"", "stream"},
        {"not base64!", "not Base64"},
        {sampler, "Sampler"},
        {engine::base64::encode(loneBytes.value()), "not a hero record"},
        {engine::base64::encode(cut), "at byte"},
    };
    for (const Case& c : cases) {
        // Names the failing case by the start of its text, as the full records are long.
        SCOPED_TRACE(c.text.substr(0, 20));
        auto loaded = ObjectSerialization::FromText(c.text);
        EXPECT_FALSE(loaded);
        EXPECT_NE(loaded.error.find(c.message), std::string::npos) << loaded.error;
    }
}

// A list of the wrong length is refused, but a null one can be repaired, since the named fields
// hold all twelve characteristics. The rebuilt list must refer to those same objects, and the
// repair is logged.
TEST_F(HeroTest, NullCharacterListIsRebuiltFromTheNamedFields) {
    herotest::LogCapture log;
    auto text =
        broken([](nrbf::ClassObject& root) { root.set("characterList", nrbf::Value::null()); });
    auto loaded = ObjectSerialization::FromText(text);
    ASSERT_TRUE(loaded) << loaded.error;
    expectSharedCharacteristics(*loaded.player);
    EXPECT_TRUE(log.contains("characterList"));
}

// Damaged records, byte by byte: each one loads as a hero or is refused with a reason, and none
// takes the game down (the sanitizer build watches every read).
TEST(ObjectSerializationDamage, EveryDamagedByteIsLoadedOrRefused) {
    const auto original = fixture("rich-hero.bin");
    ASSERT_FALSE(original.empty());
    std::size_t refused = 0;
    // Allows two outcomes only: a hero with all twelve characteristics and no error, or no hero
    // and a reason.
    auto check = [&](const std::vector<std::uint8_t>& bytes) {
        auto loaded = ObjectSerialization::FromBytes(bytes);
        if (loaded) {
            EXPECT_TRUE(loaded.error.empty());
            EXPECT_EQ(loaded.player->characterList.size(), 12u);
        } else {
            EXPECT_FALSE(loaded.error.empty());
            ++refused;
        }
    };
    for (std::size_t i = 0; i < original.size(); ++i) {
        auto bytes = original;
        // The mask runs from 0x5A to 0x60 and is never zero, so every pass really changes its
        // byte.
        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ (0x5A + i % 7));
        check(bytes);
    }
    // Cuts the record at every seventh length, beginning with no bytes at all.
    for (std::size_t n = 0; n < original.size(); n += 7)
        check(std::vector<std::uint8_t>(original.begin(), original.begin() + n));
    EXPECT_GT(refused, original.size() / 7) << "cut records are all refused";
}

// A save point on a disk that refuses the write: the save reports it, the player is told why,
// the record saved before stays whole, and the next save point, with room again, saves.
TEST_F(HeroTest, ASaveTheDiskRefusesIsReportedAndTheLastGoodRecordStays) {
    // Declared before the settings file, so it is destroyed after it and the folder outlives the
    // open file.
    testsupport::TempDir dir("refused-save");
    testsupport::RefusingDisk disk;
    auto file = engine::StoredSettings::open(dir / "settings.db");
    ASSERT_TRUE(file);
    // The store keeps only a plain pointer, while this test still owns the file.
    engine::StoredSettings::setCurrent(file.get());
    // Drops notices from earlier, so the count below covers this test alone.
    engine::Notices::reset();
    std::vector<std::string> shown;
    struct Screen {
        std::vector<std::string>* shown;
        void onPosted(const engine::Notices::Notice& n) { shown->push_back(n.text); }
    } screen{&shown};
    engine::Notices::posted.subscribe(&screen, &Screen::onPosted);

    PlayerClass hero = richHero();
    ASSERT_TRUE(ObjectSerialization::Save("GameSave", hero));
    // Kept as text, so the check after the refused write can show that not one character changed.
    const std::string lastGood = file->getString("GameSave");

    disk.full = true;
    hero.gold = 12;
    {
        herotest::LogCapture log;
        EXPECT_FALSE(ObjectSerialization::Save("GameSave", hero));
        EXPECT_TRUE(log.contains("the disk is full"));
    }
    // One refused save gives exactly one notice, with both what happened and why.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("could not be saved"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("the disk is full"), std::string::npos) << shown[0];
    EXPECT_EQ(file->getString("GameSave"), lastGood);
    auto loaded = ObjectSerialization::Load("GameSave");
    ASSERT_TRUE(loaded) << loaded.error;
    // The hero in memory has 12 gold by now, but the store must still give the amount saved before
    // the disk filled up.
    EXPECT_EQ(loaded.player->gold, richHero().gold);

    disk.full = false;
    EXPECT_TRUE(ObjectSerialization::Save("GameSave", hero));
    EXPECT_EQ(shown.size(), 1u) << "a save that works says nothing";
    // With room again, the change that was refused earlier reaches the store.
    EXPECT_EQ(ObjectSerialization::Load("GameSave").player->gold, 12);

    engine::Notices::reset();
    // Cleared while the file still exists; otherwise the store would be left pointing at a
    // destroyed object once the test returns.
    engine::StoredSettings::setCurrent(nullptr);
}
