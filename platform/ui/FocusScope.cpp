/*
 * Numbers scopes in enable order; 0 stays for one never enabled.
 */
#include "platform/ui/FocusScope.h"

namespace engine {

namespace {
std::uint64_t gNextStamp = 0;
} // namespace

void FocusScope::onEnable() {
    stamp_ = ++gNextStamp;
}

} // namespace engine
