/*
 * Checks how captions, hints and descriptions get from content files onto labels. LoadTextFiles
 * picks the language folder by the static localizationIndex and cuts the text into pieces, which
 * SetMenuParts and Info put on labels; InfoMenuParts reads JSON from the Russian folder. The
 * component tests write their files first, then add the component and step a frame before they
 * look at a label. Two tests build components from scene JSON, and the last one measures the
 * game's own texts.
 */
#include "dialogue/DialogueComponents.h"
#include "dialogue/Info.h"
#include "dialogue/InfoMenuParts.h"
#include "dialogue/LoadTextFiles.h"
#include "dialogue/LocalizationManager.h"
#include "dialogue/ParseButtonText.h"
#include "dialogue/SetMenuParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Pieces = std::vector<std::string>;

namespace {

// A content folder of the test's own.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::setRoot(content.path()); }

    // A label on a new object, as the menus hold them.
    engine::Text& label(const char* name, engine::GameObject* parent = nullptr,
                        const char* text = "") {
        // A starting text such as "as authored" lets a test tell a label that was left alone from
        // one that was written or emptied.
        auto& t = world.createObject(name, parent).addComponent<engine::Text>();
        t.text = text;
        return t;
    }
    void frame() { world.step(1.0f / 60.0f); }

    testsupport::TempDir content{"texts"};
    engine::World world;
};

// Answers every roll with a fixed position and remembers the range it was asked for.
class RecordingRandom final : public engine::RandomSource {
public:
    explicit RecordingRandom(int answer) : answer_(answer) {}
    // The answer is not fitted to the range asked for, so a test has to choose one that lies
    // inside it; the range itself is checked through the recorded pairs.
    int rangeInclusive(int minInclusive, int maxInclusive) override {
        asked.emplace_back(minInclusive, maxInclusive);
        return answer_;
    }
    float range(float min, float) override { return min; }
    std::vector<std::pair<int, int>> asked;

private:
    int answer_;
};

} // namespace

TEST_F(TextFiles, LoadSplitsAtTheSeparatorTrimsEachPieceAndKeepsEmptyOnes) {
    struct Case {
        const char* text;
        char32_t separator;
        Pieces pieces;
    };
    // The number of pieces is the number of separators plus one: "a/ b /c/" gives four, the last
    // one empty, and an empty text gives one empty piece. A leading byte order mark must go too,
    // or it would stick to the first piece, and trimming removes the line ends around a separator.
    const Case cases[] = {
        {"a/ b /c/", U'/', {"a", "b", "c", ""}},
        {"a//b", U'/', {"a", "", "b"}},
        {"", U'/', {""}},
        {"\xEF\xBB\xBF"
         "Герой/\r\n Мечи\t/\r\n",
         U'/',
         {"Герой", "Мечи", ""}},
        // No-break and ideographic spaces are white space too.
        {"\xC2\xA0Огонь\xE3\x80\x80/лёд", U'/', {"Огонь", "лёд"}},
        // A separator outside ASCII cuts between letters, never inside one.
        {"огонь·лёд·", U'·', {"огонь", "лёд", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No test step sets the menu index here; it stands at 0, which reads the RU folder.
        content.write("RU/pieces.txt", c.text);
        EXPECT_EQ(LoadTextFiles::Load("pieces", c.separator), c.pieces);
    }
}

TEST_F(TextFiles, LoadReadsTheFolderOfTheMenuLanguage) {
    content.write("RU/captions.txt", "Мечи");
    content.write("EN/captions.txt", "Swords");
    struct Case {
        int index;
        const char* caption;
    };
    // Index 2 reads the EN folder just as 1 does; only 0 leads to RU.
    for (const Case& c : {Case{0, "Мечи"}, Case{1, "Swords"}, Case{2, "Swords"}}) {
        LocalizationManager::localizationIndex = c.index;
        EXPECT_EQ(LoadTextFiles::Load("captions", U'/'), Pieces{c.caption}) << c.index;
    }
    testsupport::LogCapture log;
    // The loop leaves index 2 in force, so the report names the EN folder. A missing file gives no
    // pieces at all, unlike an empty one, which gives a single empty piece.
    EXPECT_TRUE(LoadTextFiles::Load("missing", U'/').empty());
    EXPECT_TRUE(log.contains("EN/missing"));
}

TEST_F(TextFiles, SetMenuPartsWritesCaptionIIntoTheFirstChildOfEntryI) {
    content.write("RU/testXML.txt", "Герой/Улучшения/Мечи");
    engine::GameObject& menu = world.createObject("Menu");
    // Slot 1 stays null, because entry 1 gets no label, and is not read below.
    engine::Text* labels[4] = {};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& entry = world.createObject("Entry", &menu);
        // Its caption "Улучшения" is shown nowhere, and entry 2 still takes caption 2. Captions go
        // by the entry's position, not by a count of the labels found.
        if (i == 1) continue; // an entry without a label takes its caption's place
        labels[i] = &label("Label", &entry, "as authored");
        label("Second label", &entry, "not a caption");
    }
    auto& parts = menu.addComponent<SetMenuParts>();
    frame();

    EXPECT_EQ(parts.menuParts, (Pieces{"Герой", "Улучшения", "Мечи"}));
    EXPECT_EQ(labels[0]->text, "Герой");
    EXPECT_EQ(labels[2]->text, "Мечи");
    EXPECT_EQ(labels[3]->text, "as authored") << "more entries than captions";
    EXPECT_EQ(menu.child(2)->child(1)->getComponent<engine::Text>()->text, "not a caption");
}

TEST_F(TextFiles, InfoShowsTheHintAtAUniformlyPickedPosition) {
    content.write("EN/info.txt", "first/second/third");
    LocalizationManager::localizationIndex = 1;
    for (int pick : {0, 2}) {
        SCOPED_TRACE(pick);
        // The test keeps its own share of the source, so it can read the recorded ranges after the
        // frame.
        auto random = std::make_shared<RecordingRandom>(pick);
        engine::Random::setSource(random);
        engine::Text& shown = label("Hint");
        auto& info = world.createObject("Info").addComponent<Info>();
        info.infoObject = &shown.gameObject();
        frame();
        // Three hints give positions 0 to 2. Exactly one pair is expected, and on the second pass
        // the first Info is still in the world, so this also shows that it does not roll again.
        EXPECT_EQ(random->asked, (std::vector<std::pair<int, int>>{{0, 2}}));
        EXPECT_EQ(shown.text, info.infoText[static_cast<std::size_t>(pick)]);
    }
}

TEST_F(TextFiles, InfoWithoutAFileRollsNothingAndShowsNothing) {
    // With no pieces there is no position to pick, so not even a roll may be made.
    auto random = std::make_shared<RecordingRandom>(0);
    engine::Random::setSource(random);
    engine::Text& shown = label("Hint", nullptr, "as authored");
    world.createObject("Info").addComponent<Info>().infoObject = &shown.gameObject();
    // The load of a missing file writes to the log; it is captured here and not checked.
    testsupport::LogCapture quiet;
    frame();
    EXPECT_TRUE(random->asked.empty());
    EXPECT_EQ(shown.text, "as authored");
}

TEST_F(TextFiles, SetInfoShowsADescriptionAndTenEmptiesThePanel) {
    content.write("RU/Знания/InfoMenuParts.json",
                  R"({"InfoMenuParts": ["Огонь", "Лёд", "Молния"]})");
    // The descriptions are read from the Russian folder whatever the menu language.
    LocalizationManager::localizationIndex = 1;
    // Starts with a text, so the empty panel after position 10 is the result of a call and not the
    // initial state.
    engine::Text& panel = label("Description", nullptr, "as authored");
    auto& parts = world.createObject("Upgrades").addComponent<InfoMenuParts>();
    parts.infoMenuParts = &panel;
    frame();

    parts.SetInfo(0);
    EXPECT_EQ(panel.text, "Огонь");
    parts.SetInfo(10);
    EXPECT_EQ(panel.text, "");
    // Sends the operation by name with its argument, the way a scene's controls call it, and not
    // through the C++ method.
    parts.gameObject().sendMessage("SetInfo", 2);
    EXPECT_EQ(panel.text, "Молния") << "controls reach it by name";

    testsupport::LogCapture log;
    // Three descriptions end at position 2, so 3 is the first without one. The panel is emptied,
    // so the description shown before does not stand for the wrong position.
    parts.SetInfo(3);
    EXPECT_EQ(panel.text, "") << "no description there";
    EXPECT_TRUE(log.contains("position 3"));
}

TEST_F(TextFiles, BrokenDescriptionsAreRefusedNamingTheFileAndPlace) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // The rows break the file at different depths: one element, the list, the member's name, the
    // root and the JSON syntax itself. Elements are counted from 0, so the 7 in second place is
    // reported as [1]; the cut-off text is reported with its line number, 1.
    const Case cases[] = {
        {R"({"InfoMenuParts": ["Огонь", 7]})", "InfoMenuParts[1]: expected a string"},
        {R"({"InfoMenuParts": "Огонь"})", "InfoMenuParts: expected an array"},
        {R"({"InfoMenuPart": ["Огонь"]})", "InfoMenuParts"},
        {R"(["Огонь"])", "expected an object"},
        {R"({"InfoMenuParts": ["Огонь")", "InfoMenuParts.json:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        content.write("RU/Знания/InfoMenuParts.json", c.json);
        // Starts with an entry of its own, so the last check can show that a refused file leaves
        // the target untouched.
        InfoMenuParts::JasonMenuParts read{{"kept"}};
        std::string error;
        EXPECT_FALSE(InfoMenuParts::Read(InfoMenuParts::kResourcePath, read, error));
        EXPECT_NE(error.find("RU/Знания/InfoMenuParts.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(read.InfoMenuParts, Pieces{"kept"});
    }
}

TEST_F(TextFiles, SceneFilesSetUpTheTextComponents) {
    content.write("RU/Знания/InfoMenuParts.json", R"({"InfoMenuParts": ["Огонь", "Лёд"]})");
    // Paths with a leading slash name objects of the scene. The text panel is used twice: as the
    // target of InfoMenuParts and as the only entry of the reply labels.
    content.write("Scenes/Texts.json", R"({"objects": [
      {"name": "Description", "components": [{"type": "Text"}]},
      {"name": "Upgrades", "components": [
        {"type": "InfoMenuParts", "fields": {"infoMenuParts": "/Description"}}]},
      {"name": "Ice", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "/Upgrades", "operation": "SetInfo", "argument": 1}]}}]},
      {"name": "Replies", "components": [{"type": "ParseButtonText", "fields": {
        "jsonButton": {"ButtonPlayerText": ["Да", "Нет"]},
        "buttonText": ["/Description"]}}]}
    ]})");
    // The scene mixes interface and dialogue components, so both sets of types are registered
    // before anything is loaded.
    engine::ComponentRegistry registry;
    engine::registerUiComponents(registry);
    registerDialogueComponents(registry);
    engine::PrefabLibrary prefabs(world, registry);
    auto loaded = engine::SceneLoader::loadAdditive(world, prefabs, "Texts");
    ASSERT_TRUE(loaded) << loaded.error();
    frame();

    // Runs the whole chain: the click sends SetInfo with argument 1, which picks the second
    // description and writes it to the label found by path.
    world.find("Ice")->getComponent<engine::Button>()->click();
    EXPECT_EQ(world.find("Description")->getComponent<engine::Text>()->text, "Лёд");
    const auto* replies = world.find("Replies")->getComponent<ParseButtonText>();
    EXPECT_EQ(replies->jsonButton.ButtonPlayerText, (Pieces{"Да", "Нет"}));
    // An assert, since the first element is read next.
    ASSERT_EQ(replies->buttonText.size(), 1u);
    EXPECT_EQ(replies->buttonText[0].get(),
              world.find("Description")->getComponent<engine::Text>());
}

TEST_F(TextFiles, ABrokenReplyRecordInASceneFileIsRefusedSayingWhatIsWrong) {
    struct Case {
        const char* jsonButton;
        const char* fault;
    };
    // A misspelt member is reported as unknown, with its name, and not as missing; only the empty
    // record is reported as missing its member.
    const Case cases[] = {
        {R"({"ButtonPlayerText": ["Да", 2]})", "ButtonPlayerText[1]: expected a string"},
        {R"({"ButtonPlayerText": "Да"})", "ButtonPlayerText: expected an array"},
        {R"({"ButtonPlayerTexts": ["Да"]})", "unknown member \"ButtonPlayerTexts\""},
        {R"({})", "missing \"ButtonPlayerText\""},
        {R"(["Да"])", "expected {\"ButtonPlayerText\""},
    };
    engine::ComponentRegistry registry;
    engine::registerUiComponents(registry);
    registerDialogueComponents(registry);
    engine::PrefabLibrary prefabs(world, registry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jsonButton);
        // The row's text is spliced in as the value of jsonButton. The rest of the scene is the
        // same for each row, so a differing fault comes from that value.
        content.write("Scenes/Replies.json",
                      std::string(R"({"objects": [{"name": "Replies", "components": [)") +
                          R"({"type": "ParseButtonText", "fields": {"jsonButton": )" +
                          c.jsonButton + "}}]}]}");
        testsupport::LogCapture quiet;
        auto loaded = engine::SceneLoader::loadAdditive(world, prefabs, "Replies");
        // An assert, because error() is read next and has a meaning only for a failed load.
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().find(c.fault), std::string::npos) << loaded.error();
    }
}

// The game's own texts: every menu entry has a caption in both languages, every hint says
// something (a stray separator would make an empty hint), and every characteristic has its
// description.
TEST(GameTexts, EveryPieceOfTheShippedTextsIsThere) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        LocalizationManager::localizationIndex = language;
        const Pieces captions = LoadTextFiles::Load(SetMenuParts::kCaptions, U'/');
        // Captions are matched to menu entries by position, so their number must be exact. Hints
        // are drawn from however many there are, so a lower bound is enough.
        EXPECT_EQ(captions.size(), 6u);
        const Pieces hints = LoadTextFiles::Load(Info::kHints, U'/');
        EXPECT_GE(hints.size(), 12u);
        for (const Pieces* pieces : {&captions, &hints})
            for (const std::string& piece : *pieces)
                EXPECT_FALSE(piece.empty());
    }
    // Read once outside the loop, because the descriptions come from the same folder for both menu
    // languages.
    InfoMenuParts::JasonMenuParts descriptions;
    std::string error;
    ASSERT_TRUE(InfoMenuParts::Read(InfoMenuParts::kResourcePath, descriptions, error)) << error;
    EXPECT_EQ(descriptions.InfoMenuParts.size(), 12u);
    for (const std::string& d : descriptions.InfoMenuParts)
        EXPECT_FALSE(d.empty());
}
