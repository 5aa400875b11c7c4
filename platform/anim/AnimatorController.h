#pragma once
// An animation controller as data: the parameters, the states of layer 0 ("Base Layer") and the
// transitions between them. Controllers live in content/Animations/<Name>.json and are shared by
// every Animator that names them; an Animator holds the per-object playback.
//
// File format (every key documented where it is parsed, in AnimatorController.cpp):
//   {
//     "parameters": [ {"name": "run", "type": "bool", "default": false},
//                     {"name": "speed", "type": "float"}, {"name": "attack", "type": "trigger"} ],
//     "defaultState": "idle",
//     "states": [ {"name": "idle", "length": 1.0, "loop": true},
//                 {"name": "run", "length": 0.8, "loop": true, "rootMotionSpeed": 4.5},
//                 {"name": "attack", "length": 1.2,
//                  "events": [ {"time": 0.4, "function": "DamageToPlayer", "int": 0} ]} ],
//     "transitions": [
//       {"from": "idle", "to": "run", "conditions": [{"parameter": "run", "mode": "if"}]},
//       {"from": "Any State", "to": "hit", "conditions": [{"parameter": "hit", "mode": "if"}]},
//       {"from": "attack", "to": "idle", "exitTime": 1.0} ]
//   }

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/resources/JsonDocument.h"
#include "platform/resources/LoadResult.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };
template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<std::string_view, 4> names = {"bool", "float", "int", "trigger"};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    // The value an Animator starts with (and returns to when its object is re-enabled).
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A call made when playback passes a moment of a state: the operation `function` on every
// component of the animated object that registered it, with the event's argument (none, an int,
// a float or a string).
struct AnimationEvent {
    float time = 0; // seconds from the start of the state, within [0, length]
    std::string function;
    std::any argument;
};

struct AnimatorState {
    std::string name;     // short name, "attack"
    std::string fullName; // "Base Layer.attack"
    float length = 1;     // seconds of one play-through at speed 1
    bool loop = false;
    float speed = 1;
    // A float parameter that multiplies the speed (empty: none).
    int speedParameter = -1;
    // Metres per second the state carries its object forward (0: no root motion).
    float rootMotionSpeed = 0;
    std::vector<AnimationEvent> events; // sorted by time
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
template <>
struct EnumNames<ConditionMode> {
    static constexpr std::array<std::string_view, 6> names = {"if",   "ifNot",  "greater",
                                                              "less", "equals", "notEqual"};
};

struct TransitionCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1; // normalized time of the source state
    float offset = 0;   // normalized time the target state starts at
    // Only for "Any State" transitions: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    static constexpr std::string_view kLayerName = "Base Layer";
    static constexpr std::string_view kAnyStateName = "Any State";

    // Reads a controller from a parsed file; a fault names the place and what is wrong
    // ("Animations/Hero.json:12:30: states[2].events[0].time: must lie within the state's
    // length"). The controller's name is the file's.
    static LoadResult<std::shared_ptr<const AnimatorController>>
    fromJson(const JsonDocument& document);
    // The same from the text of a file.
    static LoadResult<std::shared_ptr<const AnimatorController>> fromText(std::string file,
                                                                          std::string text);

    // The controller at a resource path ("Animations/Hero"; a bare name is looked up under
    // "Animations/"), loaded once and shared. Null, with the error logged, when it is missing or
    // broken.
    static std::shared_ptr<const AnimatorController> load(std::string_view resourcePath);
    // Forgets the loaded controllers (tests, content reload); Animators keep the ones they hold.
    static void clearCache();

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

    // By short name ("run") or full name ("Base Layer.run"); -1 when there is none.
    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;

private:
    struct FileReader;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

} // namespace engine
