#pragma once
// A component field naming a prefab the component places at run time (an enemy place's enemy, a
// chest's effect): written as the prefab's path, "Enemies/Skeleton", or null for none. The
// prefab is read and checked when the scene loads, so a misspelt name stops the load instead of
// failing quietly on the first spawn.
//
//   registry.add<EnemyPlace>("EnemyPlace").field("enemy", &EnemyPlace::enemy, "Enemy placed.");
//   ...
//   world().system<PrefabLibrary>()->instantiate(enemy.name, &gameObject(), pos, rot);

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"

#include <string>

namespace engine {

struct PrefabRef {
    std::string name; // empty for none
    explicit operator bool() const { return !name.empty(); }
};

template <>
struct FieldCodec<PrefabRef> {
    static bool read(const Json& j, PrefabRef& out, BindContext& ctx, std::string& err) {
        if (j.is_null()) return out.name.clear(), true;
        if (!j.is_string() || j.get_ref<const std::string&>().empty())
            return err = "expected a prefab path such as \"Enemies/Skeleton\", or null", false;
        out.name = j.get<std::string>();
        if (PrefabLibrary* prefabs = ctx.prefabs()) {
            auto loaded = prefabs->load(out.name);
            if (!loaded) return err = loaded.error(), false;
        }
        return true;
    }
};

} // namespace engine
