#pragma once
// Plays an animation controller on its object: the current state of the base layer, the
// parameter values, transitions, animation events and root motion. The world's AnimationSystem
// advances every enabled Animator once per frame in scaled game time, after the components'
// update: a time scale of 0 freezes states, events and root motion.
//
// Playback rules:
//   - play(state) switches at once; playing the state that is already current keeps it going,
//     play(state, normalizedTime) restarts it at that time.
//   - Normalized time counts play-throughs: 2.25 is a quarter into the third loop. A state that
//     does not loop holds its end pose while its normalized time grows past 1.
//   - An event fires once each time playback passes its moment, including every loop crossed in
//     one long frame, in order; an event at time 0 fires when its state is entered.
//   - Transitions are instant. Each update first takes the "Any State" transitions, then those of
//     the current state, in file order, whose conditions all hold; a trigger is used up by the
//     transition that tests it. An exit-time transition waits for its moment: a looping state
//     with an exit time below 1 offers it once per loop, otherwise it stays open from that moment
//     on (a one-shot state waits in its end pose until the conditions hold). Time left in a frame
//     after a transition plays on in the new state.
//   - Root motion: while a state with a rootMotionSpeed plays, the object moves along its
//     forward axis by that speed times the state's play time, through a RootMotionReceiver on
//     the object if it has one.
//   - Re-enabling the object returns to the default state and parameter values, unless
//     keepStateOnDisable is set.

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game reads about the current state.
struct AnimatorStateInfo {
    std::string name;     // "attack"
    std::string fullName; // "Base Layer.attack"
    float normalizedTime = 0;
    float length = 0; // seconds of one play-through at speed 1
    bool loop = false;
    bool isName(std::string_view n) const { return n == name || n == fullName; }
};

class Animator : public Component {
public:
    // Authored fields (documented where they are registered, AnimComponents.cpp).
    std::string controller;
    float speed = 1;
    bool applyRootMotion = true;
    bool keepStateOnDisable = false;

    // Uses this controller instead of the one named by `controller`; starts from its default.
    void setController(std::shared_ptr<const AnimatorController> data);
    // The controller in use (loaded on first use), or null when it is missing or broken.
    const AnimatorController* controllerData() const;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    // By short name ("dead") or full name ("Base Layer.dead"). An unknown state is logged and
    // changes nothing.
    void play(std::string_view state);
    void play(std::string_view state, float normalizedTime);

    // Empty while there is no controller.
    const std::string& currentStateName() const;
    const std::string& currentStateFullName() const;
    bool isName(std::string_view name) const;
    float normalizedTime() const;
    AnimatorStateInfo currentStateInfo() const;

    // What the first event of `data` that would call nothing on this object is, where it stands
    // in the controller's file and why ("Animations/Knight.json: state \"attack\": event
    // \"DamageToPlayr\" at 0.4 s: no component of \"knight\" has that operation"); empty when
    // every event reaches an operation that takes its argument.
    std::string checkEvents(const AnimatorController& data) const;

    // Back to the default state and the parameters' default values.
    void rebind();

    // One frame of playback; the AnimationSystem calls it with the frame's scaled delta time.
    void advance(float deltaSeconds);

    void onEnable() override;

private:
    friend class AnimationSystem;
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    enum class Interrupt { None, StateChanged, Stopped, Destroyed };

    bool bind() const;
    int parameter(std::string_view name, AnimatorParameterType type) const;
    void enter(int state, float normalizedTime);
    bool conditionsHold(const AnimatorTransition& t) const;
    void take(const AnimatorTransition& t);
    bool takeTransitionNow();
    bool takeExitTransitionAt(double stateTime);
    double nextExitPoint(double after, bool& found) const;
    double playbackRate() const;
    Interrupt fireEvents(double from, double to, double& reached);
    void moveRoot(float distance);

    // Binding to the controller is lazy so authored fields can be set after creation; the
    // const readers bind too.
    mutable std::shared_ptr<const AnimatorController> data_;
    mutable std::string boundName_;
    mutable std::vector<Value> values_;
    mutable int current_ = -1;
    mutable double stateTime_ = 0; // seconds of animation played in the current state
    mutable bool fresh_ = true;    // the state was just entered: its moment 0 is still ahead
    mutable unsigned serial_ = 0;  // counts state changes, so event handlers' plays are seen
    mutable std::set<std::string, std::less<>> warned_;
    bool enabledBefore_ = false;
    bool registered_ = false; // joined the world's AnimationSystem
};

} // namespace engine
