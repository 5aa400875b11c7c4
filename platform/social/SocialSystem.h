#pragma once
// Answers of the social services attached to a world arrive in its frames: every update the
// system pumps each attached service, so queued completions run on the main thread after the
// components' update, also while the game time is stopped (a screen or a sign-in does not wait
// for the game to resume).
//
// A service attaches itself (LocalSocialService::setWorld) and detaches when it goes away; the
// system is a Lifetime, so a service can tell when the world and its systems are gone.

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

#include <vector>

namespace engine {

class SocialService;

class SocialSystem : public WorldSystem, public Lifetime {
public:
    void attach(SocialService& service);
    void detach(SocialService& service);
    bool attached(const SocialService& service) const;

    void update(World& world, float dt) override;

private:
    std::vector<SocialService*> services_;
};

} // namespace engine
