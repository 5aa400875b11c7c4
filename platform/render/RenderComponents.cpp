/*
 * Registers the render components, giving each field a name, a pointer to its member and a
 * description. The quoted name is separate from the C++ member, so renaming a member does not
 * change it, while editing the quoted text changes the name the registry is given.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    // The renderer takes only red, green and blue from the background and clears alpha to 1.
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView, "Vertical field of view in degrees.")
        .field("nearClip", &Camera::nearClip, "Nearest distance drawn, metres.")
        .field("farClip", &Camera::farClip, "Farthest distance drawn, metres.")
        .field("background", &Camera::background, "Colour behind everything.")
        .field("depth", &Camera::depth, "Drawing order among cameras.");
    registry.add<CameraRig>("CameraRig")
        .field("target", &CameraRig::target, "Path of the object the rig follows (the hero).")
        .field("offset", &CameraRig::offset, "The rig's place relative to its target, metres.")
        .field("followSpeed", &CameraRig::followSpeed,
               "How quickly the rig closes the gap, per second; 0 keeps it on the target.")
        .field("snapDistance", &CameraRig::snapDistance,
               "A jump farther than this (a teleport) is taken at once.");
    // The renderer multiplies color by intensity but leaves ambient as it is. It takes ambient
    // from the first enabled directional light only.
    registry.add<Light>("Light")
        .field("type", &Light::type,
               "\"directional\" shines along the object's forward, with the ambient light; "
               "\"point\" from the object's place out to its range.")
        .field("range", &Light::range, "Point lights: metres from the light to where it ends.")
        .field("color", &Light::color,
               "Colour of the light; a directional one shines along the object's forward.")
        .field("intensity", &Light::intensity, "Brightness multiplier.")
        .field("ambient", &Light::ambient, "Light that reaches every surface.");
    // An alpha below 1 in color moves a shape to the blended pass after the solid ones; the
    // texture's alpha has no part in that choice.
    registry.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh, "Shape drawn.")
        .field("color", &MeshRenderer::color, "Surface colour.")
        .field("emission", &MeshRenderer::emission,
               "Glow added to the lit colour; alpha scales it.")
        .field("texture", &MeshRenderer::texture, "Optional sprite resource drawn on the shape.")
        .field("offset", &MeshRenderer::offset, "Shape centre in the object's space.")
        .field("size", &MeshRenderer::size, "Shape scale in the object's space.")
        .field("unlit", &MeshRenderer::unlit, "Ignore the light (flames, markers).");
    // The renderer looks for this on the main camera's own object. Iterations below 1 count as 1,
    // and each one is a horizontal and a vertical blur.
    registry.add<Bloom>("Bloom")
        .field("threshold", &Bloom::threshold, "Brightness from which pixels glow.")
        .field("intensity", &Bloom::intensity, "Strength of the glow.")
        .field("iterations", &Bloom::iterations, "Blur passes: wider glow, more cost.");
}

} // namespace engine
