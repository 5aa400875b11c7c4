#include "platform/system/Notices.h"

namespace engine {

namespace {
Notices::Notice gLatest;
} // namespace

Event<const Notices::Notice&> Notices::posted;

void Notices::post(std::string text) {
    gLatest = Notice{std::move(text), gLatest.serial + 1};
    const Notice shown = gLatest; // a handler that posts again must not change what it was given
    posted.raise(shown);
}

const Notices::Notice& Notices::latest() {
    return gLatest;
}

void Notices::reset() {
    gLatest = Notice{};
    posted.clear();
}

} // namespace engine
