#include "platform/social/SocialSystem.h"

#include "platform/social/SocialService.h"

#include <algorithm>

namespace engine {

void SocialSystem::attach(SocialService& service) {
    if (!attached(service)) services_.push_back(&service);
}

void SocialSystem::detach(SocialService& service) {
    std::erase(services_, &service);
}

bool SocialSystem::attached(const SocialService& service) const {
    return std::find(services_.begin(), services_.end(), &service) != services_.end();
}

void SocialSystem::update(World&, float) {
    // A completion may detach (or destroy) a service: pump only those still attached.
    const std::vector<SocialService*> services = services_;
    for (SocialService* s : services)
        if (std::find(services_.begin(), services_.end(), s) != services_.end()) s->pump();
}

} // namespace engine
