/*
 * Disables the mesh renderers of direct children only; deeper descendants and the object's own
 * renderers are not touched.
 */
#include "dungeon/HiddenObject.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

void HiddenObject::start() {
    engine::GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.childCount(); ++i)
        for (engine::MeshRenderer* shape : self.child(i)->getComponents<engine::MeshRenderer>())
            shape->setEnabled(false);
}
