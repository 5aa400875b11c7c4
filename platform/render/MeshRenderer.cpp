/*
 * Places a shape: size first, then offset, then the object's own transform.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"

namespace engine {

Mat4 MeshRenderer::modelMatrix() const {
    return transform().localToWorldMatrix() * Mat4::translation(offset) * Mat4::scaling(size);
}

} // namespace engine
