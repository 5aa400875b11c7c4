#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/resources/JsonReader.h"
#include "platform/resources/JsonResource.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace engine {

namespace {

using Json = nlohmann::json;

// Keys the format does not know are most often typos ("lenght"): say so, but keep going.
void warnUnknown(const JsonRecord& r, std::initializer_list<std::string_view> known) {
    for (const std::string& key : r.othersThan(known))
        Log::warning("animation: ", r.reader().document().placeOfKey(r.json(), key), ": ",
                     r.pathOf(key), ": unknown key ignored");
}

std::string at(const std::string& array, std::size_t i) {
    return array + "[" + std::to_string(i) + "]";
}

template <NamedEnum E>
bool parseName(std::string_view s, E& out) {
    const std::optional<E> value = enumFromName<E>(s);
    if (value) out = *value;
    return value.has_value();
}

bool modeFits(AnimatorParameterType type, ConditionMode mode) {
    switch (type) {
    case AnimatorParameterType::Bool:
        return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case AnimatorParameterType::Trigger:
        return mode == ConditionMode::If;
    case AnimatorParameterType::Float:
        return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case AnimatorParameterType::Int:
        return mode != ConditionMode::If && mode != ConditionMode::IfNot;
    }
    return false;
}

std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> c;
    return c;
}

} // namespace

// Reads the file's sections in the order their names are needed: parameters, states (which
// name parameters), the default state and transitions (which name states).
struct AnimatorController::FileReader {
    JsonReader& reader;
    AnimatorController& c;

    bool parameters(JsonRecord& file) {
        // "parameters": the values game code sets and transitions test.
        const Json* list = file.array("parameters", JsonRecord::optional);
        if (!list) return file.ok();
        for (std::size_t i = 0; i < list->size(); ++i) {
            JsonRecord p(reader, (*list)[i], at("parameters", i));
            warnUnknown(p, {"name", "type", "default"});
            AnimatorParameter param;
            std::string type;
            // "name": what SetBool/SetFloat and conditions call it.
            // "type": "bool", "float", "int" or "trigger".
            if (!p.text("name", param.name) || !p.text("type", type)) return false;
            if (!parseName(type, param.type))
                return p.fail("type", "must be bool, float, int or trigger, not \"" + type + "\"");
            if (param.name.empty()) return p.fail("name", "is empty");
            if (c.findParameter(param.name) >= 0)
                return p.fail("name", "parameter \"" + param.name + "\" is defined twice");
            // "default": the starting value (not for triggers, which start unset).
            if (const Json* d = p.field("default", JsonRecord::optional)) {
                bool fits = false;
                if (param.type == AnimatorParameterType::Bool && d->is_boolean()) {
                    param.defaultBool = d->get<bool>();
                    fits = true;
                } else if (param.type == AnimatorParameterType::Float && d->is_number()) {
                    fits = p.number("default", param.defaultFloat);
                } else if (param.type == AnimatorParameterType::Int && d->is_number_integer()) {
                    fits = p.int32("default", param.defaultInt);
                }
                if (!fits) return p.fail("default", "does not fit the type \"" + type + "\"");
            }
            c.parameters_.push_back(std::move(param));
        }
        return true;
    }

    bool states(JsonRecord& file) {
        // "states": the states of the base layer; at least one.
        const Json* list = file.array("states", JsonRecord::required, "a non-empty array");
        if (!list) return false;
        if (list->empty()) return file.fail("states", "must be a non-empty array");
        for (std::size_t i = 0; i < list->size(); ++i) {
            JsonRecord s(reader, (*list)[i], at("states", i));
            warnUnknown(s, {"name", "length", "loop", "speed", "speedParameter", "rootMotionSpeed",
                            "events"});
            AnimatorState state;
            // "name": the short name; the full name is "Base Layer.<name>".
            if (!s.text("name", state.name)) return false;
            if (state.name.empty() || state.name == kAnyStateName)
                return s.fail("name", "a state needs a name other than \"Any State\"");
            if (c.findState(state.name) >= 0)
                return s.fail("name", "state \"" + state.name + "\" is defined twice");
            state.fullName = std::string(kLayerName) + "." + state.name;
            // "length": seconds of one play-through at speed 1 (default 1).
            // "loop": whether the state starts over at its end (default false: it holds its end).
            // "speed": playback rate (default 1).
            // "rootMotionSpeed": metres per second the state moves its object forward (default 0).
            if (!s.number("length", state.length, JsonRecord::optional) ||
                !s.boolean("loop", state.loop, JsonRecord::optional) ||
                !s.number("speed", state.speed, JsonRecord::optional) ||
                !s.number("rootMotionSpeed", state.rootMotionSpeed, JsonRecord::optional))
                return false;
            if (!(state.length > 0)) return s.fail("length", "must be above 0");
            if (state.speed < 0) return s.fail("speed", "must not be negative");
            // "speedParameter": a float parameter that multiplies "speed".
            std::string speedParameter;
            if (!s.text("speedParameter", speedParameter, JsonRecord::optional)) return false;
            if (!speedParameter.empty()) {
                state.speedParameter = c.findParameter(speedParameter);
                if (state.speedParameter < 0 ||
                    c.parameters_[state.speedParameter].type != AnimatorParameterType::Float)
                    return s.fail("speedParameter",
                                  "\"" + speedParameter + "\" is not a float parameter");
            }
            if (!events(s, state)) return false;
            c.states_.push_back(std::move(state));
        }
        return true;
    }

    // "events": [{"time": seconds, "function": name, and at most one of "int", "float",
    // "string" as its argument}].
    bool events(JsonRecord& s, AnimatorState& state) {
        const Json* list = s.array("events", JsonRecord::optional);
        if (!list) return s.ok();
        for (std::size_t k = 0; k < list->size(); ++k) {
            JsonRecord e(reader, (*list)[k], s.pathOf(at("events", k)));
            warnUnknown(e, {"time", "function", "int", "float", "string"});
            AnimationEvent event;
            if (!e.number("time", event.time, JsonRecord::optional) ||
                !e.text("function", event.function))
                return false;
            if (event.function.empty()) return e.fail("function", "is empty");
            if (event.time < 0 || event.time > state.length + 1e-6f)
                return e.fail("time", "must lie within the state's length");
            event.time = std::min(event.time, state.length);
            int arguments = 0;
            std::int32_t whole = 0;
            float number = 0;
            std::string text;
            if (e.has("int") && e.int32("int", whole)) event.argument = int{whole}, ++arguments;
            if (e.has("float") && e.number("float", number)) event.argument = number, ++arguments;
            if (e.has("string") && e.text("string", text))
                event.argument = std::move(text), ++arguments;
            if (!e.ok()) return false;
            if (arguments > 1)
                return e.fail("", "an event takes at most one of int, float and string");
            state.events.push_back(std::move(event));
        }
        std::stable_sort(
            state.events.begin(), state.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return true;
    }

    bool defaultState(JsonRecord& file) {
        // "defaultState": where playback starts (default: the first state).
        std::string name;
        if (!file.text("defaultState", name, JsonRecord::optional)) return false;
        if (name.empty()) return true;
        c.defaultState_ = c.findState(name);
        if (c.defaultState_ < 0) return file.fail("defaultState", "no state \"" + name + "\"");
        return true;
    }

    bool transitions(JsonRecord& file) {
        // "transitions": checked in file order, "Any State" ones before those of the current
        // state.
        const Json* list = file.array("transitions", JsonRecord::optional);
        if (!list) return file.ok();
        for (std::size_t i = 0; i < list->size(); ++i) {
            JsonRecord t(reader, (*list)[i], at("transitions", i));
            warnUnknown(t,
                        {"from", "to", "conditions", "exitTime", "offset", "canTransitionToSelf"});
            AnimatorTransition transition;
            std::string from, to;
            // "from": a state or "Any State"; "to": a state.
            if (!t.text("from", from) || !t.text("to", to)) return false;
            if (from != kAnyStateName) {
                transition.from = c.findState(from);
                if (transition.from < 0) return t.fail("from", "no state \"" + from + "\"");
            }
            transition.to = c.findState(to);
            if (transition.to < 0) return t.fail("to", "no state \"" + to + "\"");
            // "exitTime": the normalized time of the source state the transition waits for.
            if (t.has("exitTime")) {
                transition.hasExitTime = true;
                if (!t.number("exitTime", transition.exitTime)) return false;
                if (transition.exitTime < 0) return t.fail("exitTime", "must not be negative");
                if (transition.from == AnimatorTransition::kAnyState)
                    return t.fail("exitTime",
                                  "an \"Any State\" transition cannot wait for an exit time");
            }
            // "offset": the normalized time the target state starts at (default 0).
            // "canTransitionToSelf": an "Any State" transition may restart its own target.
            if (!t.number("offset", transition.offset, JsonRecord::optional) ||
                !t.boolean("canTransitionToSelf", transition.canTransitionToSelf,
                           JsonRecord::optional))
                return false;
            if (transition.offset < 0 || transition.offset > 1)
                return t.fail("offset", "must lie within 0 and 1");
            if (!conditions(t, transition)) return false;
            if (transition.conditions.empty() && !transition.hasExitTime)
                return t.fail("", "a transition needs conditions or an exit time");
            c.transitions_.push_back(std::move(transition));
        }
        return true;
    }

    // "conditions": [{"parameter": name, "mode": "if" | "ifNot" | "greater" | "less" |
    // "equals" | "notEqual", "threshold": number}], all of which must hold.
    bool conditions(JsonRecord& t, AnimatorTransition& transition) {
        const Json* list = t.array("conditions", JsonRecord::optional);
        if (!list) return t.ok();
        for (std::size_t k = 0; k < list->size(); ++k) {
            JsonRecord r(reader, (*list)[k], t.pathOf(at("conditions", k)));
            warnUnknown(r, {"parameter", "mode", "threshold"});
            TransitionCondition condition;
            std::string parameter, mode = "if";
            if (!r.text("parameter", parameter) || !r.text("mode", mode, JsonRecord::optional) ||
                !r.number("threshold", condition.threshold, JsonRecord::optional))
                return false;
            condition.parameter = c.findParameter(parameter);
            if (condition.parameter < 0)
                return r.fail("parameter", "no parameter \"" + parameter + "\"");
            if (!parseName(mode, condition.mode))
                return r.fail("mode", "unknown mode \"" + mode + "\"");
            if (!modeFits(c.parameters_[condition.parameter].type, condition.mode))
                return r.fail("mode",
                              "\"" + mode + "\" does not fit parameter \"" + parameter + "\"");
            const bool compares =
                condition.mode != ConditionMode::If && condition.mode != ConditionMode::IfNot;
            if (compares && !r.has("threshold")) return r.fail("threshold", "missing");
            transition.conditions.push_back(condition);
        }
        return true;
    }
};

LoadResult<std::shared_ptr<const AnimatorController>>
AnimatorController::fromJson(const JsonDocument& document) {
    JsonReader reader(document);
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = document.file;
    JsonRecord file(reader, document.root, "", "a controller object");
    if (file.ok()) warnUnknown(file, {"parameters", "defaultState", "states", "transitions"});
    FileReader read{reader, *controller};
    if (file.ok() && read.parameters(file) && read.states(file) && read.defaultState(file))
        read.transitions(file);
    if (!reader.ok()) return reader.failure();
    return std::shared_ptr<const AnimatorController>(std::move(controller));
}

LoadResult<std::shared_ptr<const AnimatorController>>
AnimatorController::fromText(std::string file, std::string text) {
    auto document = parseJson(std::move(file), std::move(text));
    if (!document) return LoadFailure{document.error()};
    return fromJson(document.value());
}

int AnimatorController::findState(std::string_view name) const {
    std::string_view shortName = name;
    if (name.size() > kLayerName.size() + 1 && name.substr(0, kLayerName.size()) == kLayerName &&
        name[kLayerName.size()] == '.')
        shortName = name.substr(kLayerName.size() + 1);
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == shortName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view resourcePath) {
    std::string path(resourcePath);
    if (path.find('/') == std::string::npos) path = "Animations/" + path;
    auto& loaded = cache();
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;

    std::shared_ptr<const AnimatorController> controller;
    if (!jsonResourceExists(path)) {
        Log::error("animation: no controller \"", path, "\" (", jsonResourceFile(path),
                   " under the content folder)");
    } else if (auto document = loadJsonResource(path); !document) {
        Log::error("animation: ", document.error());
    } else if (auto read = fromJson(document.value()); !read) {
        Log::error("animation: ", read.error());
    } else {
        controller = std::move(read).value();
    }
    // A broken controller is remembered too, so the error is told once, not per enemy.
    loaded.emplace(path, controller);
    return controller;
}

void AnimatorController::clearCache() {
    cache().clear();
}

namespace {
// Controllers loaded for one scene are let go when the next comes in (its Animators keep theirs),
// so the cache holds what the current scene uses and a changed file is read again.
const StaticReset controllerCache{"AnimatorController", StaticScope::scene,
                                  [] { AnimatorController::clearCache(); }};
} // namespace

} // namespace engine
