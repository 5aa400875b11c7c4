/*
 * Registers the effect component in a fresh registry and feeds its field readers JSON, as a scene
 * load would, but without a world. The bindFields helper looks each JSON key up in the component
 * type and stops at the first one that is unknown or can't be read. One test checks the values
 * that land in the effect, the other that bad input gives a message naming the field and the
 * fault.
 */
#include "platform/fx/FxComponents.h"

#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Layers.h"
#include "platform/scene/ComponentRegistry.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Stands in for the scene around a component being read: references resolve to null and deferred
// work is dropped, so it suits only fields that need neither.
class NoScene : public BindContext {
public:
    std::string where() const override { return "test"; }
    void later(std::function<bool(std::string&)>) override {}
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
};

// Reads every key of `fields` into a new effect; the first error, prefixed with its key.
std::string bindFields(ParticleEffect& effect, const ComponentType& type, const Json& fields) {
    NoScene ctx;
    // An error ends the loop at once, so keys read before it stay applied to the effect.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = type.field(it.key());
        if (!f) return "no field " + it.key();
        std::string err;
        if (!f->read(effect, *it, ctx, err)) return it.key() + ": " + err;
    }
    return "";
}

} // namespace

TEST(FxComponents, EffectFieldsReadFromASceneFile) {
    ComponentRegistry registry;
    registerFxComponents(registry);
    const ComponentType* type = registry.find("ParticleEffect");
    ASSERT_TRUE(type);
    for (const auto& f : type->fields)
        EXPECT_FALSE(f.doc.empty()) << f.name;

    auto made = type->create();
    auto& e = dynamic_cast<ParticleEffect&>(*made);
    EXPECT_EQ(bindFields(e, *type, Json::parse(R"({
        "duration": 2, "loop": false, "startLifetime": [3, 1], "startSpeed": 4,
        "startColor": "#FF800080", "bursts": [{"time": 0.5, "count": 12}],
        "shape": {"type": "sphere", "radius": 2}, "simulationSpace": "world",
        "collision": {"layers": [12, 3], "killOnHit": false}, "randomSeed": 7})")),
              "");
    EXPECT_FALSE(e.loop);
    // The range was written as [3, 1]; its ends are put in order.
    EXPECT_EQ(e.startLifetime.min, 1);
    EXPECT_EQ(e.startLifetime.max, 3);
    EXPECT_EQ(e.startSpeed.min, 4);
    // Green is the second pair of digits in #FF800080: hex 80 is 128, so about 0.502.
    EXPECT_NEAR(e.startColor.g, 128 / 255.0f, 1e-6f);
    ASSERT_EQ(e.bursts.size(), 1u);
    EXPECT_EQ(e.bursts[0].count, 12);
    EXPECT_EQ(e.shape.type, EmitterShapeType::Sphere);
    EXPECT_EQ(e.shape.radius, 2);
    EXPECT_EQ(e.simulationSpace, SimulationSpace::World);
    // The JSON has no key that turns collision on; giving the collision object is enough.
    EXPECT_TRUE(e.collision.enabled);
    EXPECT_EQ(e.collision.layerMask, layerBit(12) | layerBit(3));
    EXPECT_FALSE(e.collision.killOnHit);
    EXPECT_EQ(e.randomSeed, 7u);
}

TEST(FxComponents, BadEffectFieldsSayWhatIsWrong) {
    ComponentRegistry registry;
    registerFxComponents(registry);
    const ComponentType* type = registry.find("ParticleEffect");
    ASSERT_TRUE(type);
    const std::pair<const char*, const char*> cases[] = {
        {R"({"shape": {"type": "donut"}})",
         "shape: type: expected \"sphere\", \"cone\" or \"box\""},
        {R"({"collision": {"layers": [40]}})", "collision: layers: 40 is not a layer"},
        {R"({"collision": {"mask": 3}})", "collision: unknown key \"mask\""},
        {R"({"bursts": [{"time": 1, "count": -2}]})", "bursts: [0]: time and count"},
        {R"({"startSpeed": "fast"})", "startSpeed: expected a number or [min, max]"},
        {R"({"simulationSpace": "screen"})", "simulationSpace: expected \"world\" or \"local\""},
    };
    for (const auto& [json, message] : cases) {
        auto made = type->create();
        std::string err =
            bindFields(dynamic_cast<ParticleEffect&>(*made), *type, Json::parse(json));
        // Only the listed part has to occur in the message. A bad value that is accepted gives an
        // empty string and fails here too.
        EXPECT_NE(err.find(message), std::string::npos) << json << " -> " << err;
    }
}
