#pragma once
// Scene files name clips by resource path: "clip": "Sounds/door_open", or null for none. Banks of
// clips are arrays of such paths. A path with no WAV behind it is a content error naming the path.

#include "platform/audio/AudioClip.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

template <>
struct FieldCodec<AudioClipRef> {
    static bool read(const Json& j, AudioClipRef& out, BindContext&, std::string& err) {
        if (j.is_null()) return out.reset(), true;
        if (!j.is_string()) return err = "expected a sound path such as \"Sounds/ui_click\"", false;
        out = AudioClip::load(j.get<std::string>(), &err);
        return out != nullptr;
    }
};

} // namespace engine
