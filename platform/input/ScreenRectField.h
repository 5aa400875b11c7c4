/*
 * Reads a ScreenRect from scene JSON, checking each part and reporting the first problem through
 * the error text. The result is built in a local and copied out only on success, so a failed read
 * leaves the target as it was.
 */
#pragma once
// Scene files give screen areas as {"x": 0.05, "y": 0.6, "width": 0.25, "height": 0.35,
// "normalized": true}: fractions of the screen when normalized, pixels otherwise (the default).

#include "platform/input/ScreenRect.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

template <>
struct FieldCodec<ScreenRect> {
    static bool read(const Json& j, ScreenRect& out, BindContext&, std::string& err) {
        if (!j.is_object())
            return err = "expected {\"x\", \"y\", \"width\", \"height\", \"normalized\"}", false;
        ScreenRect r;
        // Pairs each required key with the float it fills, so one loop does the presence and type
        // checks for all four.
        const std::pair<const char*, float*> numbers[] = {{"x", &r.position.x},
                                                          {"y", &r.position.y},
                                                          {"width", &r.size.x},
                                                          {"height", &r.size.y}};
        for (auto [name, target] : numbers) {
            auto it = j.find(name);
            if (it == j.end()) return err = std::string("missing \"") + name + "\"", false;
            if (!it->is_number())
                return err = std::string("\"") + name + "\": expected a number", false;
            *target = it->get<float>();
        }
        // Zero is accepted and gives an area that contains no point. The comma expression sets the
        // message and returns false.
        if (r.size.x < 0 || r.size.y < 0) return err = "width and height cannot be negative", false;
        // Optional: when absent, the rectangle keeps the default of pixels.
        if (auto it = j.find("normalized"); it != j.end()) {
            if (!it->is_boolean()) return err = "\"normalized\": expected true or false", false;
            r.normalized = it->get<bool>();
        }
        out = r;
        return true;
    }
};

} // namespace engine
