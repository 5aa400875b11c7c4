/*
 * Fills a Level from a JSON object key by key, handing each value to the codec of its field's type
 * and the enemy table to readCounts. A key left out leaves its field in `out` as it was. The first
 * failure ends the read.
 */
#pragma once
// A room's descriptor as a scene file writes it:
//   "thisLevel": {"levelType": "bossLevel", "currentLevel": 4, "isSweep": false}
// Every key is optional; "index" and "enemyType" may be written but the room replaces both.

#include "dungeon/Level.h"
#include "platform/scene/ComponentRegistry.h"

template <>
struct engine::FieldCodec<Level> {
    static bool read(const Json& j, Level& out, BindContext& ctx, std::string& err) {
        if (!j.is_object()) return err = "expected a room descriptor {\"levelType\", ...}", false;
        for (const auto& [key, value] : j.items()) {
            bool ok = false;
            if (key == "levelType")
                ok = FieldCodec<Level::LevelType>::read(value, out.levelType, ctx, err);
            else if (key == "currentLevel")
                ok = FieldCodec<std::int32_t>::read(value, out.currentLevel, ctx, err);
            else if (key == "index")
                ok = FieldCodec<std::int32_t>::read(value, out.index, ctx, err);
            else if (key == "isSweep")
                ok = FieldCodec<bool>::read(value, out.isSweep, ctx, err);
            else if (key == "enemyType")
                ok = readCounts(value, out, ctx, err);
            else
                err = "unknown key (the keys are levelType, currentLevel, index, isSweep, "
                      "enemyType)";
            // The key goes in front of the inner message, so a bad third count starts with
            // "enemyType": [2]: and then gives the codec's text. Keys read before the failure have
            // already changed `out`.
            if (!ok) return err.insert(0, "\"" + key + "\": "), false;
        }
        return true;
    }

private:
    static bool readCounts(const Json& j, Level& out, BindContext& ctx, std::string& err) {
        // The length is checked first because the loop indexes `j` by the array's own positions.
        if (!j.is_array() || j.size() != out.enemyType.size())
            return err = "expected five whole numbers", false;
        for (std::size_t i = 0; i < out.enemyType.size(); ++i) {
            if (!FieldCodec<std::int32_t>::read(j[i], out.enemyType[i], ctx, err))
                return err.insert(0, "[" + std::to_string(i) + "]: "), false;
        }
        return true;
    }
};
