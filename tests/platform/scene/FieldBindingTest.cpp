// How the component registry reads authored fields: enumerations by name or number, fields that a
// base class declares, fields named after their member.

#include "platform/scene/ComponentRegistry.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The enumerators must run from 0 without gaps, as their values index the names given below.
enum class Mood { calm, wary, furious };

} // namespace

template <>
struct engine::EnumNames<Mood> {
    // Position is value: names[1] is the name of Mood::wary. The array also sets the accepted
    // numbers, here 0 to 2, so a new enumerator needs its name in the same place. The
    // specialization must come before the first use of Mood in a registry.
    static constexpr std::array<std::string_view, 3> names = {"calm", "wary", "furious"};
};

namespace {

// What every creature of the tests carries, declared once in the base.
class Creature : public Component {
public:
    // The member's spelling becomes the field's name in the JSON, so renaming it would change the
    // key that authored files have to use.
    int helth = 10;
    Mood mood = Mood::calm;
};

class Bat : public Creature {
public:
    float wingSpan = 1;
    std::vector<Mood> moods;
};

// A context for fields that need nothing from a scene: it finds no object and drops any work put
// off for later, so a field that relied on either could not be tested with it.
class NoScene : public BindContext {
public:
    std::string where() const override { return "test"; }
    void later(std::function<bool(std::string&)>) override {}
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
};

// The type of &Bat::helth is a pointer to a member of Creature, so the registry must accept
// members of a base class for a Bat. "mood" and "temper" write the same member, as do "wingSpan"
// and "span", which shows that names and members need not pair one to one.
ComponentRegistry batRegistry() {
    ComponentRegistry registry;
    registry.add<Bat>("Bat")
        .field<&Bat::helth>("Hit points.")
        .field<&Bat::mood>("How it meets the hero.")
        .field<&Bat::wingSpan>("Metres from tip to tip.")
        .field("temper", &Creature::mood, "The same, under another name.")
        .field<&Bat::moods>("Moods it passes through.")
        .field(
            "span",
            [](Bat& bat, const Json& j, BindContext&, std::string& err) {
                // The kind is tested first because get<double>() throws on a value that is not a
                // number. The comma sets the error and then returns false.
                if (!j.is_number() || j.get<double>() <= 0) return err = "a length above 0", false;
                bat.wingSpan = j.get<float>();
                return true;
            },
            "Wing span, read by hand.");
    return registry;
}

// Reads `value` into the field of a fresh bat; the error, or "" with the bat in `out`.
std::string read(const ComponentRegistry& registry, const char* field, const Json& value,
                 std::unique_ptr<Component>* out = nullptr) {
    const ComponentType* type = registry.find("Bat");
    // A new bat for each read, so a value from an earlier read cannot make a later check pass.
    std::unique_ptr<Component> bat = type->create();
    NoScene ctx;
    std::string err;
    const FieldInfo* info = type->field(field);
    if (!info) return "no field";
    if (!info->read(*bat, value, ctx, err)) return err;
    // The caller gets the bat only after a successful read; on an error its pointer is left as it
    // was.
    if (out) *out = std::move(bat);
    return "";
}

} // namespace

TEST(FieldBinding, FieldsAreNamedAfterTheirMembersBaseClassOnesIncluded) {
    const ComponentRegistry registry = batRegistry();
    const ComponentType* type = registry.find("Bat");
    ASSERT_TRUE(type);
    std::vector<std::string> names;
    // Fields are kept in the order they were registered, which the list below relies on.
    for (const auto& f : type->fields)
        names.push_back(f.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"helth", "mood", "wingSpan", "temper", "moods", "span"}));

    std::unique_ptr<Component> c;
    ASSERT_EQ(read(registry, "helth", 25, &c), "");
    // The cast holds because the "Bat" type creates Bat objects.
    EXPECT_EQ(static_cast<Bat&>(*c).helth, 25);
    ASSERT_EQ(read(registry, "temper", "wary", &c), "");
    EXPECT_EQ(static_cast<Bat&>(*c).mood, Mood::wary);
    ASSERT_EQ(read(registry, "wingSpan", 0.5, &c), "");
    EXPECT_EQ(static_cast<Bat&>(*c).wingSpan, 0.5f);
    ASSERT_EQ(read(registry, "span", 2, &c), "");
    EXPECT_EQ(static_cast<Bat&>(*c).wingSpan, 2.0f);
    EXPECT_EQ(read(registry, "span", -1), "a length above 0");
}

TEST(FieldBinding, EnumerationsReadByNameOrByANumberTheyHave) {
    const ComponentRegistry registry = batRegistry();
    struct Case {
        Json value;
        const char* error; // "" when it reads
        Mood read;
    };
    // The message ends with the offending value as JSON, so the table gives just that ending.
    const char* choices = "expected one of \"calm\", \"wary\" or \"furious\" (or a number from 0 "
                          "to 2), found ";
    // Names match by exact case. Numbers must be integers in range: 1.0 is refused though it is
    // whole, and so is true. 18446744073709551615 is the largest unsigned 64-bit value and would
    // turn into -1 if converted to signed before the range check. The mood in a failing row is not
    // looked at.
    const Case cases[] = {
        {"furious", "", Mood::furious},
        {"wary", "", Mood::wary},
        {0, "", Mood::calm},
        {2, "", Mood::furious},
        {3, "3", {}},
        {99, "99", {}},
        {-1, "-1", {}},
        {18446744073709551615ull, "18446744073709551615", {}},
        {"Furious", "\"Furious\"", {}},
        {1.0, "1.0", {}},
        {true, "true", {}},
        {nullptr, "null", {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Component> bat;
        const std::string err = read(registry, "mood", c.value, &bat);
        // Looks at the first character, which is the terminating zero when no error is expected.
        if (*c.error) {
            EXPECT_EQ(err, choices + std::string(c.error)) << c.value.dump();
        } else {
            ASSERT_EQ(err, "") << c.value.dump();
            EXPECT_EQ(static_cast<Bat&>(*bat).mood, c.read) << c.value.dump();
        }
    }
    std::unique_ptr<Component> bat;
    ASSERT_EQ(read(registry, "moods", Json::parse(R"(["calm", 2])"), &bat), "");
    EXPECT_EQ(static_cast<Bat&>(*bat).moods, (std::vector<Mood>{Mood::calm, Mood::furious}));
    // An error inside a list is preceded by the index of the element, counted from 0.
    EXPECT_EQ(read(registry, "moods", Json::parse(R"(["calm", "sleepy"])")),
              "[1]: " + std::string(choices) + "\"sleepy\"");
}

TEST(FieldBinding, AnEnumerationsDocLineListsItsNames) {
    const ComponentRegistry registry = batRegistry();
    // The list of names is added by the registry; the text registered for the field was just the
    // first sentence.
    EXPECT_EQ(registry.find("Bat")->field("mood")->doc,
              "How it meets the hero. One of \"calm\", \"wary\" or \"furious\".");
}
