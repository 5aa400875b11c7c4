#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace engine {

namespace {

using Json = nlohmann::json;

// Collects the first error with the place it happened ("states[2].events[0]: ...").
struct Reader {
    std::string source;
    std::string error;

    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = source + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }
    // Keys the format does not know are most often typos ("lenght"): say so, but keep going.
    void warnUnknown(const Json& object, const std::string& where,
                     std::initializer_list<std::string_view> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Log::warning("animation: ", source, ": ", where.empty() ? "" : where + ": ",
                             "unknown key \"", it.key(), "\" ignored");
        }
    }
    bool number(const Json& object, const char* key, const std::string& where, float& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_number()) return fail(where, std::string("\"") + key + "\" must be a number");
        out = it->get<float>();
        return true;
    }
    bool boolean(const Json& object, const char* key, const std::string& where, bool& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean())
            return fail(where, std::string("\"") + key + "\" must be true or false");
        out = it->get<bool>();
        return true;
    }
    bool string(const Json& object, const char* key, const std::string& where, std::string& out,
                bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) return fail(where, std::string("\"") + key + "\" is missing");
            return true;
        }
        if (!it->is_string()) return fail(where, std::string("\"") + key + "\" must be a string");
        out = it->get<std::string>();
        return true;
    }
};

std::string at(const char* array, std::size_t i) {
    return std::string(array) + "[" + std::to_string(i) + "]";
}

bool parseType(std::string_view s, AnimatorParameterType& out) {
    if (s == "bool")
        out = AnimatorParameterType::Bool;
    else if (s == "float")
        out = AnimatorParameterType::Float;
    else if (s == "int")
        out = AnimatorParameterType::Int;
    else if (s == "trigger")
        out = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

bool parseMode(std::string_view s, ConditionMode& out) {
    static const std::map<std::string_view, ConditionMode> modes = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual}};
    auto it = modes.find(s);
    if (it == modes.end()) return false;
    out = it->second;
    return true;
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

std::shared_ptr<const AnimatorController>
AnimatorController::fromJson(const Json& json, std::string_view source, std::string& error) {
    Reader r{std::string(source), {}};
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = std::string(source);
    auto done = [&]() -> std::shared_ptr<const AnimatorController> {
        if (!r.error.empty()) {
            error = r.error;
            return nullptr;
        }
        return controller;
    };

    if (!json.is_object()) return r.fail("", "a controller is a JSON object"), done();
    r.warnUnknown(json, "", {"parameters", "defaultState", "states", "transitions"});

    // "parameters": the values game code sets and transitions test.
    if (auto it = json.find("parameters"); it != json.end()) {
        if (!it->is_array()) return r.fail("parameters", "must be an array"), done();
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& p = (*it)[i];
            std::string where = at("parameters", i);
            if (!p.is_object()) return r.fail(where, "must be an object"), done();
            r.warnUnknown(p, where, {"name", "type", "default"});
            AnimatorParameter param;
            std::string type;
            // "name": what SetBool/SetFloat and conditions call it.
            if (!r.string(p, "name", where, param.name, true)) return done();
            // "type": "bool", "float", "int" or "trigger".
            if (!r.string(p, "type", where, type, true)) return done();
            if (!parseType(type, param.type))
                return r.fail(where,
                              "\"type\" must be bool, float, int or trigger, not \"" + type + "\""),
                       done();
            if (param.name.empty()) return r.fail(where, "\"name\" is empty"), done();
            if (controller->findParameter(param.name) >= 0)
                return r.fail(where, "parameter \"" + param.name + "\" is defined twice"), done();
            // "default": the starting value (not for triggers, which start unset).
            if (auto d = p.find("default"); d != p.end()) {
                bool ok = false;
                if (param.type == AnimatorParameterType::Bool && d->is_boolean()) {
                    param.defaultBool = d->get<bool>();
                    ok = true;
                } else if (param.type == AnimatorParameterType::Float && d->is_number()) {
                    param.defaultFloat = d->get<float>();
                    ok = true;
                } else if (param.type == AnimatorParameterType::Int && d->is_number_integer()) {
                    param.defaultInt = d->get<int>();
                    ok = true;
                }
                if (!ok)
                    return r.fail(where, "\"default\" does not fit the type \"" + type + "\""),
                           done();
            }
            controller->parameters_.push_back(std::move(param));
        }
    }

    // "states": the states of the base layer; at least one.
    auto states = json.find("states");
    if (states == json.end() || !states->is_array() || states->empty())
        return r.fail("states", "must be a non-empty array"), done();
    for (std::size_t i = 0; i < states->size(); ++i) {
        const Json& s = (*states)[i];
        std::string where = at("states", i);
        if (!s.is_object()) return r.fail(where, "must be an object"), done();
        r.warnUnknown(
            s, where,
            {"name", "length", "loop", "speed", "speedParameter", "rootMotionSpeed", "events"});
        AnimatorState state;
        // "name": the short name; the full name is "Base Layer.<name>".
        if (!r.string(s, "name", where, state.name, true)) return done();
        if (state.name.empty() || state.name == kAnyStateName)
            return r.fail(where, "a state needs a name other than \"Any State\""), done();
        if (controller->findState(state.name) >= 0)
            return r.fail(where, "state \"" + state.name + "\" is defined twice"), done();
        state.fullName = std::string(kLayerName) + "." + state.name;
        // "length": seconds of one play-through at speed 1 (default 1).
        // "loop": whether the state starts over at its end (default false: it holds its end).
        // "speed": playback rate (default 1).
        // "rootMotionSpeed": metres per second the state moves its object forward (default 0).
        if (!r.number(s, "length", where, state.length) ||
            !r.boolean(s, "loop", where, state.loop) || !r.number(s, "speed", where, state.speed) ||
            !r.number(s, "rootMotionSpeed", where, state.rootMotionSpeed))
            return done();
        if (!(state.length > 0)) return r.fail(where, "\"length\" must be above 0"), done();
        if (state.speed < 0) return r.fail(where, "\"speed\" must not be negative"), done();
        // "speedParameter": a float parameter that multiplies "speed".
        std::string speedParameter;
        if (!r.string(s, "speedParameter", where, speedParameter, false)) return done();
        if (!speedParameter.empty()) {
            state.speedParameter = controller->findParameter(speedParameter);
            if (state.speedParameter < 0 ||
                controller->parameters_[state.speedParameter].type != AnimatorParameterType::Float)
                return r.fail(where, "\"speedParameter\" \"" + speedParameter +
                                         "\" is not a float parameter"),
                       done();
        }
        // "events": [{"time": seconds, "function": name, and at most one of "int", "float",
        // "string" as its argument}].
        if (auto ev = s.find("events"); ev != s.end()) {
            if (!ev->is_array()) return r.fail(where + ".events", "must be an array"), done();
            for (std::size_t k = 0; k < ev->size(); ++k) {
                const Json& e = (*ev)[k];
                std::string ew = where + "." + at("events", k);
                if (!e.is_object()) return r.fail(ew, "must be an object"), done();
                r.warnUnknown(e, ew, {"time", "function", "int", "float", "string"});
                AnimationEvent event;
                if (!r.number(e, "time", ew, event.time) ||
                    !r.string(e, "function", ew, event.function, true))
                    return done();
                if (event.function.empty()) return r.fail(ew, "\"function\" is empty"), done();
                if (event.time < 0 || event.time > state.length + 1e-6f)
                    return r.fail(ew, "\"time\" must lie within the state's length"), done();
                event.time = std::min(event.time, state.length);
                int arguments = 0;
                if (auto a = e.find("int"); a != e.end()) {
                    if (!a->is_number_integer())
                        return r.fail(ew, "\"int\" must be a whole number"), done();
                    event.argument = a->get<int>();
                    ++arguments;
                }
                if (auto a = e.find("float"); a != e.end()) {
                    if (!a->is_number()) return r.fail(ew, "\"float\" must be a number"), done();
                    event.argument = a->get<float>();
                    ++arguments;
                }
                if (auto a = e.find("string"); a != e.end()) {
                    if (!a->is_string()) return r.fail(ew, "\"string\" must be a string"), done();
                    event.argument = a->get<std::string>();
                    ++arguments;
                }
                if (arguments > 1)
                    return r.fail(ew, "an event takes at most one of int, float and string"),
                           done();
                state.events.push_back(std::move(event));
            }
            std::stable_sort(
                state.events.begin(), state.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        controller->states_.push_back(std::move(state));
    }

    // "defaultState": where playback starts (default: the first state).
    std::string defaultState;
    if (!r.string(json, "defaultState", "", defaultState, false)) return done();
    if (!defaultState.empty()) {
        controller->defaultState_ = controller->findState(defaultState);
        if (controller->defaultState_ < 0)
            return r.fail("defaultState", "no state \"" + defaultState + "\""), done();
    }

    // "transitions": checked in file order, "Any State" ones before those of the current state.
    if (auto tr = json.find("transitions"); tr != json.end()) {
        if (!tr->is_array()) return r.fail("transitions", "must be an array"), done();
        for (std::size_t i = 0; i < tr->size(); ++i) {
            const Json& t = (*tr)[i];
            std::string where = at("transitions", i);
            if (!t.is_object()) return r.fail(where, "must be an object"), done();
            r.warnUnknown(
                t, where,
                {"from", "to", "conditions", "exitTime", "offset", "canTransitionToSelf"});
            AnimatorTransition transition;
            std::string from, to;
            // "from": a state or "Any State"; "to": a state.
            if (!r.string(t, "from", where, from, true) || !r.string(t, "to", where, to, true))
                return done();
            if (from != kAnyStateName) {
                transition.from = controller->findState(from);
                if (transition.from < 0) return r.fail(where, "no state \"" + from + "\""), done();
            }
            transition.to = controller->findState(to);
            if (transition.to < 0) return r.fail(where, "no state \"" + to + "\""), done();
            // "exitTime": the normalized time of the source state the transition waits for.
            if (t.contains("exitTime")) {
                transition.hasExitTime = true;
                if (!r.number(t, "exitTime", where, transition.exitTime)) return done();
                if (transition.exitTime < 0)
                    return r.fail(where, "\"exitTime\" must not be negative"), done();
                if (transition.from == AnimatorTransition::kAnyState)
                    return r.fail(where,
                                  "an \"Any State\" transition cannot wait for an exit time"),
                           done();
            }
            // "offset": the normalized time the target state starts at (default 0).
            // "canTransitionToSelf": an "Any State" transition may restart its own target.
            if (!r.number(t, "offset", where, transition.offset) ||
                !r.boolean(t, "canTransitionToSelf", where, transition.canTransitionToSelf))
                return done();
            if (transition.offset < 0 || transition.offset > 1)
                return r.fail(where, "\"offset\" must lie within 0 and 1"), done();
            // "conditions": [{"parameter": name, "mode": "if" | "ifNot" | "greater" | "less" |
            // "equals" | "notEqual", "threshold": number}], all of which must hold.
            if (auto cs = t.find("conditions"); cs != t.end()) {
                if (!cs->is_array())
                    return r.fail(where + ".conditions", "must be an array"), done();
                for (std::size_t k = 0; k < cs->size(); ++k) {
                    const Json& c = (*cs)[k];
                    std::string cw = where + "." + at("conditions", k);
                    if (!c.is_object()) return r.fail(cw, "must be an object"), done();
                    r.warnUnknown(c, cw, {"parameter", "mode", "threshold"});
                    TransitionCondition condition;
                    std::string parameter, mode = "if";
                    if (!r.string(c, "parameter", cw, parameter, true) ||
                        !r.string(c, "mode", cw, mode, false) ||
                        !r.number(c, "threshold", cw, condition.threshold))
                        return done();
                    condition.parameter = controller->findParameter(parameter);
                    if (condition.parameter < 0)
                        return r.fail(cw, "no parameter \"" + parameter + "\""), done();
                    if (!parseMode(mode, condition.mode))
                        return r.fail(cw, "unknown mode \"" + mode + "\""), done();
                    if (!modeFits(controller->parameters_[condition.parameter].type,
                                  condition.mode))
                        return r.fail(cw, "mode \"" + mode + "\" does not fit parameter \"" +
                                              parameter + "\""),
                               done();
                    bool compares = condition.mode != ConditionMode::If &&
                                    condition.mode != ConditionMode::IfNot;
                    if (compares && !c.contains("threshold"))
                        return r.fail(cw, "\"threshold\" is missing"), done();
                    transition.conditions.push_back(condition);
                }
            }
            if (transition.conditions.empty() && !transition.hasExitTime)
                return r.fail(where, "a transition needs conditions or an exit time"), done();
            controller->transitions_.push_back(std::move(transition));
        }
    }
    return done();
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
    if (auto json = Resources::loadJson(path)) {
        std::string error;
        controller = fromJson(*json, path + ".json", error);
        if (!controller) Log::error("animation: ", error);
    } else {
        Log::error("animation: no controller \"", path, "\" (", path,
                   ".json under the content folder)");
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
