#pragma once
// The showcase room's hero answers the keys the room's hint names: the run axes move it on its
// character body, which slides it along the room's walls, turning it to face where it runs, and
// the attack button swings its sword. It shows the engine's input and character body until the
// game's own hero arrives, and carries no game rule: no damage, no stamina, no skills.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class CharacterBody;
class ComponentRegistry;
} // namespace engine

namespace app {

class ShowcaseHero : public engine::Component {
public:
    float speed = 4.0f;            // metres per second with the stick held fully
    float turnSpeed = 720.0f;      // degrees per second towards the way it runs
    float swingSeconds = 0.4f;     // one swing of the sword, out and back
    std::string arm = "Hero/ArmR"; // the sword arm, under the object
    std::string sword = "Hero/Sword";

    void start() override;
    void update() override;
    bool swinging() const { return swingTime_ >= 0; }

private:
    void run(float dt);
    void swing(float dt);

    engine::Ref<engine::CharacterBody> body_;
    engine::Ref<engine::GameObject> arm_, sword_;
    engine::Quat armRest_, swordRest_;
    float swingTime_ = -1; // seconds into the swing; below 0 when the sword is at rest
};

void registerShowcaseComponents(engine::ComponentRegistry& registry);

} // namespace app
