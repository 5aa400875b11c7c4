/*
 * Holds the pointer to the service in use and, behind it, an in-memory service made on first need.
 * current() returns the set pointer if there is one, otherwise the built-in service, which then
 * lives until a reset. A service passed to setCurrent() is not owned here.
 */
#include "platform/social/SocialService.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/social/LocalSocialService.h"

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

SocialService* gCurrent = nullptr;
std::unique_ptr<LocalSocialService> gBuiltIn;

const StaticReset socialStatics{"SocialService", StaticScope::program, [] {
                                    gCurrent = nullptr;
                                    gBuiltIn.reset();
                                }};

LocalSocialService& builtIn() {
    if (!gBuiltIn) {
        // Without its settings the built-in service still runs: it knows no identifier, so every
        // report is refused with a warning naming it.
        SocialConfig config = SocialConfig::load().value_or(SocialConfig{});
        std::string error;
        gBuiltIn = LocalSocialService::open(":memory:", std::move(config), {}, &error);
        if (!gBuiltIn) {
            // current() returns a reference, so it has no way to hand a failure back.
            Log::error("social: cannot create the in-memory service: ", error);
            std::abort();
        }
    }
    return *gBuiltIn;
}

} // namespace

SocialService::~SocialService() {
    if (gCurrent == this) gCurrent = nullptr;
}

SocialService& SocialService::current() {
    return gCurrent ? *gCurrent : builtIn();
}

void SocialService::setCurrent(SocialService* service) {
    gCurrent = service;
}

// References to the built-in service taken earlier from current() dangle after this.
void SocialService::resetBuiltIn() {
    gBuiltIn.reset();
}

} // namespace engine
