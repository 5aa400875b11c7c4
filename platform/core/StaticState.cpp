#include "platform/core/StaticState.h"

#include <utility>

namespace engine {

namespace {

struct Entry {
    std::string name;
    StaticScope scope;
    std::function<void()> reset;
};

// Built on first use: registrations run during static initialisation, in any order of files.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

void run(bool everything) {
    // A copy: a reset that registers another (a cache made on first use) must not move the list.
    const std::vector<Entry> list = entries();
    for (const Entry& e : list) {
        if (!everything && e.scope != StaticScope::scene) continue;
        e.reset();
    }
}

} // namespace

void StaticState::add(std::string name, StaticScope scope, std::function<void()> reset) {
    entries().push_back({std::move(name), scope, std::move(reset)});
}

void StaticState::resetAll() {
    run(true);
}

void StaticState::resetScene() {
    run(false);
}

std::vector<std::string> StaticState::names(StaticScope scope) {
    std::vector<std::string> out;
    for (const Entry& e : entries())
        if (e.scope == scope) out.push_back(e.name);
    return out;
}

} // namespace engine
