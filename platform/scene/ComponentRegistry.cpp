/*
 * Holds the one registry, constructed on the first call to global().
 */
#include "platform/scene/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

} // namespace engine
