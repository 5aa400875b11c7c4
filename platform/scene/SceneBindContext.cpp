/*
 * Tells field readers where they are and finds the objects their paths name. The loader calls
 * setCurrent before a value is read; where, message, later and resolveObject then depend on that
 * state. A rootUp of zero or more is the number of parents between the bound object and its
 * prefab's root, and a negative one means the value is resolved against the roots of the load.
 */
#include "platform/scene/SceneBindContext.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace engine {

namespace {
// Cuts the first name off the path: "A/B/C" returns "A" and leaves "B/C"; the last name leaves an
// empty path, which ends the caller's loop.
std::string_view nextSegment(std::string_view& path) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return part;
}
} // namespace

void SceneBindContext::setCurrent(const ValueOrigin& origin, std::string_view component,
                                  std::string_view field, const Json* value) {
    current_ = origin;
    component_ = component;
    field_ = field;
    value_ = value;
}

std::string SceneBindContext::pathInLoad() const {
    std::vector<const GameObject*> chain;
    // Stops below the parent being loaded into, so the path starts at the load's own top object.
    for (const GameObject* o = &object_; o && o != load_.parent; o = o->parent())
        chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out += (out.empty() ? "" : "/") + (*it)->name();
    return out;
}

std::string SceneBindContext::where() const {
    const std::string file =
        current_.source && value_ ? current_.source->place(*value_) : load_.file;
    if (!current_.source || current_.rootUp < 0) return file + ": " + pathInLoad();
    // A prefab's value: the path as the prefab file writes it, from its own root's name.
    std::vector<const GameObject*> chain;
    const GameObject* o = &object_;
    // Counts the object itself, so a rootUp of 2 collects three objects, the prefab's root last.
    for (int i = 0; o && i <= current_.rootUp; ++i, o = o->parent())
        chain.push_back(o);
    std::string out;
    for (std::size_t i = chain.size(); i-- > 0;) {
        // The topmost name comes from the prefab file when it has one, since the instance may bear
        // another name.
        const std::string& name = i + 1 == chain.size() && !current_.source->rootName.empty()
                                      ? current_.source->rootName
                                      : chain[i]->name();
        out += (out.empty() ? "" : "/") + name;
    }
    std::string text = file + ": " + out;
    // A value from another file also gets its place in the file being loaded, so the message shows
    // both the prefab and the instance.
    if (current_.source->file != load_.file) text += " (" + load_.file + ": " + pathInLoad() + ")";
    return text;
}

std::string SceneBindContext::message(std::string_view detail) const {
    return where() + ": component \"" + component_ + "\": field \"" + field_ +
           "\": " + std::string(detail);
}

void SceneBindContext::later(std::function<bool(std::string& error)> resolve) {
    // Origin, component, field and value are stored with the callback because setCurrent will have
    // moved on by the time it runs. The entry also holds a plain pointer to this context, which
    // must outlive the pending list.
    load_.pending.push_back({std::move(resolve), this, current_, component_, field_, value_});
}

GameObject* SceneBindContext::resolveObject(std::string_view path) const {
    if (path.empty()) return nullptr;
    GameObject* at = &object_;
    if (path.front() == '/') {
        path.remove_prefix(1);
        std::string_view first = nextSegment(path);
        // Inside a prefab a leading "/" means the prefab's own root, reached by climbing rootUp
        // parents; either its written name or its present name matches.
        if (current_.rootUp >= 0) {
            for (int i = 0; at && i < current_.rootUp; ++i)
                at = at->parent();
            if (!at) return nullptr;
            bool named =
                (current_.source && first == current_.source->rootName) || first == at->name();
            if (!named) return nullptr;
        } else {
            auto it = std::find_if(load_.roots.begin(), load_.roots.end(), [&](GameObject* r) {
                return r->name() == first && !r->destroyed();
            });
            if (it == load_.roots.end()) return nullptr;
            at = *it;
        }
    }
    while (at && !path.empty()) {
        std::string_view part = nextSegment(path);
        // Empty and "." segments stay in place, so "A//B" equals "A/B"; a missing child or a ".."
        // above a root yields null and ends the walk.
        if (part.empty() || part == ".") continue;
        at = part == ".." ? at->parent() : at->findChild(part);
    }
    return at;
}

} // namespace engine
