#include "platform/social/SocialComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/social/SocialScreen.h"

namespace engine {

void registerSocialComponents(ComponentRegistry& registry) {
    // The service builds its screens itself; registered so a saved or authored scene that holds
    // one loads, and so its "Close" operation can be bound to other buttons. No authored fields:
    // what it shows comes from the service.
    registry.add<SocialScreen>("SocialScreen");
}

} // namespace engine
