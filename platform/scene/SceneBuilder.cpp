/*
 * Builds live objects in two passes: the first creates each object depth first with its components
 * and authored fields, the second runs the references put off until all objects exist. Both passes
 * share one SceneBindLoad, which gathers the roots and the pending references. The first error
 * ends the work, and build then destroys the roots made so far and returns the message.
 */
#include "platform/scene/SceneBuilder.h"

#include "platform/core/World.h"
#include "platform/scene/SceneBindContext.h"

#include <deque>
#include <exception>

namespace engine {

namespace {

class Build {
public:
    Build(World& world, SceneBindLoad& load) : world_(world), load_(load) {}

    // A root is recorded before its components and children are made, so a failure anywhere below
    // it still leaves it in load_.roots for build to destroy.
    bool create(const ObjectNode& node, GameObject* parent, bool root) {
        GameObject& o = world_.createObject(node.name, parent);
        if (root) load_.roots.push_back(&o);
        o.setTag(node.tag);
        o.setLayer(node.layer);
        Transform& t = o.transform();
        t.setLocalPosition(node.position);
        t.setLocalRotation(node.rotation);
        t.setLocalScale(node.scale);
        if (!node.active) o.setActive(false);
        if (!node.components.empty() && !addComponents(node, o)) return false;
        for (const ObjectNode& child : node.children)
            if (!create(child, &o, false)) return false;
        return true;
    }

    bool resolve() {
        // A resolution may ask for another one; those run too, in order.
        for (std::size_t i = 0; i < load_.pending.size(); ++i) {
            PendingReference& p = load_.pending[i];
            // By now the context describes the last field read on its object, so the field this
            // reference came from is put back for the message.
            p.context->setCurrent(p.origin, p.component, p.field, p.value);
            std::string err;
            if (!guarded([&] { return p.resolve(err); }, err)) {
                error = p.context->message(err);
                return false;
            }
        }
        return true;
    }

    std::string error;

private:
    // Field readers belong to every piece of the engine; one that throws fails the load instead
    // of the game.
    template <class Fn>
    static bool guarded(Fn fn, std::string& err) {
        try {
            return fn();
        } catch (const std::exception& e) {
            err = e.what();
            return false;
        }
    }

    bool addComponents(const ObjectNode& node, GameObject& o) {
        // A deque leaves its earlier elements in place as it grows, so the context pointers in
        // load_.pending stay good until resolve has run.
        SceneBindContext& ctx = contexts_.emplace_back(load_, o);
        for (const ComponentNode& cn : node.components) {
            Component& c = o.addComponent(cn.type->create());
            if (!cn.enabled) c.setEnabled(false);
            for (const FieldNode& f : cn.fields) {
                const FieldInfo& info = cn.type->fields[f.index];
                // Set before the read, because ctx.message below takes its file, position and
                // field name from it.
                ctx.setCurrent(f.origin, cn.type->name, info.name, f.value);
                std::string err;
                if (!guarded([&] { return info.read(c, *f.value, ctx, err); }, err)) {
                    error = ctx.message(err);
                    return false;
                }
            }
        }
        return true;
    }

    World& world_;
    SceneBindLoad& load_;
    std::deque<SceneBindContext> contexts_; // field readers keep pointers to their context
};

} // namespace

SceneBuilder::SceneBuilder(World& world, PrefabLibrary* prefabs, std::string file)
    : world_(world), prefabs_(prefabs), file_(std::move(file)) {}

LoadResult<std::vector<GameObject*>> SceneBuilder::build(std::span<const ObjectNode> roots,
                                                         GameObject* parent) {
    // Both live only for this call: the contexts inside build refer to load, so nothing a field
    // reader keeps may use its context after build returns.
    SceneBindLoad load{file_, parent, {}, prefabs_, {}};
    Build build(world_, load);
    bool ok = true;
    for (const ObjectNode& root : roots)
        if (!(ok = build.create(root, parent, true))) break;
    if (ok) ok = build.resolve();
    if (!ok) {
        for (auto it = load.roots.rbegin(); it != load.roots.rend(); ++it)
            world_.destroyImmediate(**it);
        return LoadFailure{build.error};
    }
    return std::move(load.roots);
}

} // namespace engine
