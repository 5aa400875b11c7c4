/*
 * Turns frame time into playback of one controller state at a time. advance() works through a
 * frame in stretches: it takes open transitions, plays to the frame's end or the next exit point,
 * whichever is earlier, lets fireEvents send the events passed on the way, and repeats with the
 * time left. enter() and rebind() raise serial_, which is how fireEvents notices that a handler
 * switched the state. bind() loads the controller on demand and must succeed before data_ is used;
 * values_ runs parallel to the controller's parameters, and current_ is -1 without a controller.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/RootMotionReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {

// A controller whose transitions chase each other (A to B to A on the same parameters) would
// spin forever inside one frame; after this many the rest of the frame waits.
constexpr int kMaxTransitionsPerUpdate = 8;
// Loops played through in one update, at most; beyond it a tiny state length would stall the
// frame for nothing a player could see.
constexpr double kMaxLoopsPerUpdate = 4096;
// Slack in seconds for comparing moments, so rounding does not make a boundary look unreached or
// unplayed.
constexpr double kEpsilon = 1e-9;

// The name getters return a reference, so their empty answer needs an object that outlives the
// call.
const std::string kEmpty;

// A periodic exit time (a looping state, below 1) is offered only as playback crosses it; any
// other exit time stays open once reached.
bool periodicExit(const AnimatorState& s, const AnimatorTransition& t) {
    // On a loop, exit time 0.75 is offered at 0.75, 1.75, 2.75 and so on; exit time 1.5 opens
    // midway through the second loop and stays open.
    return s.loop && t.exitTime < 1;
}

} // namespace

// ---- controller binding ------------------------------------------------------------------------

bool Animator::bind() const {
    // The name is recorded even when loading yields null, so a missing controller is not looked up
    // again until the field changes. rebind() runs in that case too, clearing values and state
    // that belonged to the previous controller.
    if (controller != boundName_) {
        boundName_ = controller;
        data_ = controller.empty() ? nullptr : AnimatorController::load(controller);
        const_cast<Animator*>(this)->rebind();
    }
    return data_ != nullptr;
}

std::string Animator::checkEvents(const AnimatorController& data) const {
    for (const AnimatorState& state : data.states()) {
        for (const AnimationEvent& event : state.events) {
            std::string why;
            const MessageResult fit = gameObject().checkMessage(
                event.function, MessageArgument::fromAny(event.argument), &why);
            // One component that accepts the call is enough for the event to pass.
            if (fit.called > 0) continue;
            std::ostringstream out;
            out << data.name() << ": state \"" << state.name << "\": event \"" << event.function
                << "\" at " << event.time << " s: ";
            if (fit.operations == 0)
                out << "no component of \"" << gameObject().name() << "\" has that operation";
            else
                out << why;
            return out.str();
        }
    }
    return {};
}

void Animator::setController(std::shared_ptr<const AnimatorController> data) {
    data_ = std::move(data);
    // Marks the authored name as already bound; otherwise the next bind() could replace the data
    // just given. Changing the controller field later still switches to the named one.
    boundName_ = controller;
    rebind();
}

const AnimatorController* Animator::controllerData() const {
    bind();
    return data_.get();
}

void Animator::rebind() {
    // Raised even if the same default state results, so a handler that rebinds during playback
    // still counts as a state change.
    ++serial_;
    values_.clear();
    current_ = -1;
    stateTime_ = 0;
    fresh_ = true;
    if (!data_) return;
    // Same order and size as parameters(), since conditions and speedParameter index values_
    // directly.
    for (const auto& p : data_->parameters())
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    current_ = data_->defaultState();
}

void Animator::onEnable() {
    // The first enable skips this, so parameters set or states played beforehand survive. Later
    // enables start over unless keepStateOnDisable is set.
    if (enabledBefore_ && !keepStateOnDisable && data_) rebind();
    enabledBefore_ = true;
    bind();
    // Joining happens once and outlasts disabling. Without a system the flag stays false, so the
    // next enable tries again.
    if (!registered_) {
        if (auto* system = world().system<AnimationSystem>())
            system->add(*this);
        else if (warned_.insert("system").second) {
            Log::warning("animation: \"", gameObject().name(),
                         "\" has an Animator but the world has no AnimationSystem");
        }
    }
}

// ---- parameters --------------------------------------------------------------------------------

int Animator::parameter(std::string_view name, AnimatorParameterType type) const {
    // Yields an index valid for both parameters() and values_, or -1, on which setters do nothing
    // and getters return false or zero. The type must match exactly: setBool on a trigger is
    // refused. Having no controller gives -1 without a warning here.
    if (!bind()) return -1;
    int index = data_->findParameter(name);
    const char* problem = nullptr;
    if (index < 0)
        problem = "no parameter";
    else if (data_->parameters()[index].type != type)
        problem = "not of the type asked for";
    if (!problem) return index;
    // Told once per name: game code sets parameters every frame.
    if (warned_.insert("parameter " + std::string(name)).second)
        Log::warning("animation: \"", gameObject().name(), "\" (", data_->name(), "): ", problem,
                     " \"", name, "\" (", enumName(type), ")");
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    int i = parameter(name, AnimatorParameterType::Bool);
    if (i >= 0) values_[i].b = value;
}

bool Animator::getBool(std::string_view name) const {
    int i = parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i].b;
}

void Animator::setFloat(std::string_view name, float value) {
    int i = parameter(name, AnimatorParameterType::Float);
    if (i >= 0) values_[i].f = value;
}

float Animator::getFloat(std::string_view name) const {
    int i = parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    int i = parameter(name, AnimatorParameterType::Int);
    if (i >= 0) values_[i].i = value;
}

int Animator::getInteger(std::string_view name) const {
    int i = parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}

void Animator::setTrigger(std::string_view name) {
    int i = parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[i].b = true;
}

void Animator::resetTrigger(std::string_view name) {
    int i = parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[i].b = false;
}

bool Animator::hasParameter(std::string_view name) const {
    return bind() && data_->findParameter(name) >= 0;
}

// ---- states ------------------------------------------------------------------------------------

void Animator::enter(int state, float normalizedTime) {
    // Expects a valid state index. Normalized time becomes seconds: 0.25 in a state of length 2
    // starts at 0.5. fresh_ then lets an event lying exactly on that starting moment fire, while
    // earlier ones are skipped.
    current_ = state;
    stateTime_ = static_cast<double>(normalizedTime) * data_->states()[state].length;
    fresh_ = true;
    ++serial_;
}

void Animator::play(std::string_view state) {
    if (!bind()) return;
    int s = data_->findState(state);
    if (s < 0) {
        if (warned_.insert("state " + std::string(state)).second)
            Log::warning("animation: \"", gameObject().name(), "\" (", data_->name(),
                         "): no state \"", state, "\" to play");
        return;
    }
    // The current state is left untouched, so calling this every frame does not restart it.
    if (s != current_) enter(s, 0);
}

void Animator::play(std::string_view state, float normalizedTime) {
    if (!bind()) return;
    int s = data_->findState(state);
    if (s < 0) {
        play(state); // the same warning
        return;
    }
    // Enters even if the state is already current, which restarts it and lets its starting event
    // fire again.
    enter(s, normalizedTime < 0 ? 0 : normalizedTime);
}

const std::string& Animator::currentStateName() const {
    return bind() && current_ >= 0 ? data_->states()[current_].name : kEmpty;
}

const std::string& Animator::currentStateFullName() const {
    return bind() && current_ >= 0 ? data_->states()[current_].fullName : kEmpty;
}

bool Animator::isName(std::string_view name) const {
    // Without a controller both names are empty, so an empty query would match if it were not
    // ruled out.
    return !name.empty() && (name == currentStateName() || name == currentStateFullName());
}

float Animator::normalizedTime() const {
    if (!bind() || current_ < 0) return 0;
    // stateTime_ is not wrapped at loop ends: 0.9 s in a 0.4 s loop gives 2.25. The division
    // relies on fromJson rejecting lengths that are not above 0.
    return static_cast<float>(stateTime_ / data_->states()[current_].length);
}

AnimatorStateInfo Animator::currentStateInfo() const {
    AnimatorStateInfo info;
    if (!bind() || current_ < 0) return info;
    const AnimatorState& s = data_->states()[current_];
    info.name = s.name;
    info.fullName = s.fullName;
    info.normalizedTime = normalizedTime();
    info.length = s.length;
    info.loop = s.loop;
    return info;
}

// ---- transitions -------------------------------------------------------------------------------

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // An empty list holds, which lets a transition with only an exit time go as soon as its moment
    // comes.
    for (const auto& c : t.conditions) {
        const Value& v = values_[c.parameter];
        bool holds = false;
        switch (data_->parameters()[c.parameter].type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            holds = c.mode == ConditionMode::IfNot ? !v.b : v.b;
            break;
        case AnimatorParameterType::Float:
            // fromJson admits only greater and less for floats, so anything but Greater means
            // less.
            holds = c.mode == ConditionMode::Greater ? v.f > c.threshold : v.f < c.threshold;
            break;
        case AnimatorParameterType::Int: {
            // Thresholds are stored as floats and rounded to the nearest integer: 2.6 compares as
            // 3.
            int threshold = static_cast<int>(std::lround(c.threshold));
            switch (c.mode) {
            case ConditionMode::Greater:
                holds = v.i > threshold;
                break;
            case ConditionMode::Less:
                holds = v.i < threshold;
                break;
            case ConditionMode::Equals:
                holds = v.i == threshold;
                break;
            // Not equal; fromJson refuses the if and ifNot modes for integers.
            default:
                holds = v.i != threshold;
                break;
            }
            break;
        }
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::take(const AnimatorTransition& t) {
    // Clears only the triggers this transition tests. Others stay set until a transition uses them
    // or resetTrigger clears them.
    for (const auto& c : t.conditions)
        if (data_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
            values_[c.parameter].b = false;
    enter(t.to, t.offset);
}

bool Animator::takeTransitionNow() {
    const AnimatorState& state = data_->states()[current_];
    for (const auto& t : data_->transitions()) {
        if (t.from != AnimatorTransition::kAnyState) continue;
        // Otherwise a bool that stays true would restart the target on every update.
        if (t.to == current_ && !t.canTransitionToSelf) continue;
        if (conditionsHold(t)) return take(t), true;
    }
    for (const auto& t : data_->transitions()) {
        if (t.from != current_) continue;
        if (t.hasExitTime) {
            // A periodic exit must be caught at its crossing, so it is left to nextExitPoint and
            // takeExitTransitionAt.
            if (periodicExit(state, t)) continue;
            // With exit time 0.9 and length 2, the transition is closed before 1.8 s and open from
            // there on.
            if (stateTime_ + kEpsilon < static_cast<double>(t.exitTime) * state.length) continue;
        }
        if (conditionsHold(t)) return take(t), true;
    }
    return false;
}

bool Animator::takeExitTransitionAt(double stateTime) {
    const AnimatorState& state = data_->states()[current_];
    const double length = state.length;
    for (const auto& t : data_->transitions()) {
        if (t.from != current_ || !t.hasExitTime) continue;
        double point = t.exitTime * length;
        // A periodic exit matches when the distance to its point is a whole number of loops: with
        // length 2 and point 1.5, time 5.5 is 4 s away, remainder 0. Conditions are tested again
        // because handlers may have changed parameters on the way here.
        bool reached = periodicExit(state, t)
                           ? std::abs(std::remainder(stateTime - point, length)) < 1e-7
                           : stateTime + kEpsilon >= point;
        if (reached && conditionsHold(t)) return take(t), true;
    }
    return false;
}

// The earliest moment after `after` (state seconds) at which an exit-time transition of the
// current state whose conditions hold now would be taken.
double Animator::nextExitPoint(double after, bool& found) const {
    const AnimatorState& state = data_->states()[current_];
    const double length = state.length;
    double best = 0;
    found = false;
    for (const auto& t : data_->transitions()) {
        if (t.from != current_ || !t.hasExitTime || !conditionsHold(t)) continue;
        double point = t.exitTime * length;
        if (periodicExit(state, t)) {
            // Jumps to the first repeat after the given time: with length 2, point 0.5 and after
            // 4.7, floor(3.1) is 3 loops, giving 6.5. The next line moves on one loop if rounding
            // lands on the moment already played, so playback cannot stall there.
            point += std::floor((after - point) / length + 1) * length;
            if (point <= after + kEpsilon) point += length;
        } else if (point <= after + kEpsilon) {
            continue; // already open: takeTransitionNow sees it
        }
        // Only the moment is returned; if several exits share it, takeExitTransitionAt picks by
        // file order.
        if (!found || point < best) best = point, found = true;
    }
    return best;
}

double Animator::playbackRate() const {
    const AnimatorState& s = data_->states()[current_];
    double rate = static_cast<double>(s.speed) * speed;
    // The factors multiply: state speed 1.5, Animator speed 2 and a parameter of 0.5 give 1.5. A
    // negative field or parameter can make the result negative, which advance() treats as standing
    // still.
    if (s.speedParameter >= 0) rate *= values_[s.speedParameter].f;
    return rate;
}

// ---- playback ----------------------------------------------------------------------------------

Animator::Interrupt Animator::fireEvents(double from, double to, double& reached) {
    // Covers the moments after from up to and including to, plus from itself for a state just
    // entered. Adjoining stretches share a boundary, and this keeps its event from firing twice.
    // On an interruption by a state change or disabling, reached is cut back to the event's
    // moment.
    reached = to;
    const AnimatorState& state = data_->states()[current_];
    if (state.events.empty()) return Interrupt::None;
    const double length = state.length;
    double first = 0, last = 0;
    // From 1.5 to 5.2 in a loop of length 2 visits loops 0 to 2, so an event at 0.4 fires at 2.4
    // and 4.4. A state that does not loop stays at loop 0, so its events do not repeat. Past the
    // cap the oldest loops lose their events, but playback time still advances in full.
    if (state.loop) {
        first = std::floor(from / length);
        last = std::floor(to / length);
        if (last - first > kMaxLoopsPerUpdate) first = last - kMaxLoopsPerUpdate;
    }
    // Taken before any handler runs, since a handler can destroy this component or enter another
    // state, which changes serial_ and fresh_.
    Ref<Component> self(this);
    const unsigned serial = serial_;
    const bool inclusive = fresh_;
    for (double loop = first; loop <= last; loop += 1) {
        for (const auto& event : state.events) {
            double at = loop * length + event.time;
            if (at > to + kEpsilon) break; // sorted by time
            if (at < from - kEpsilon || (!inclusive && at <= from + kEpsilon)) continue;
            stateTime_ = at; // a handler reading the time sees the event's moment
            const MessageResult sent = gameObject().sendMessageAny(event.function, event.argument);
            if (sent.operations == 0 && warned_.insert("event " + event.function).second)
                Log::warning("animation: \"", gameObject().name(), "\" (", data_->name(),
                             "): no component has the operation \"", event.function,
                             "\" that state \"", state.name, "\" calls");
            // Destroyed now or at the end of the frame: either way it plays no further.
            if (!self || gameObject().destroyed()) return Interrupt::Destroyed;
            // Must follow the destruction test, as it reads members. Playing the current state by
            // name alone leaves serial_ as it was, so the stretch goes on.
            if (serial_ != serial || !isActiveAndEnabled()) {
                reached = at;
                return serial_ != serial ? Interrupt::StateChanged : Interrupt::Stopped;
            }
        }
    }
    return Interrupt::None;
}

void Animator::advance(float deltaSeconds) {
    if (!bind() || current_ < 0 || !(deltaSeconds > 0) || gameObject().destroyed()) return;
    // Event handlers may swap the controller; keep the one being played alive until we are done.
    std::shared_ptr<const AnimatorController> playing = data_;
    Ref<Component> self(this);
    double remaining = deltaSeconds;
    double rootDistance = 0;
    int transitions = 0;

    while (true) {
        // Once the limit is reached, this and the exit search below are skipped, and the remaining
        // time plays in the state arrived at.
        if (transitions < kMaxTransitionsPerUpdate && takeTransitionNow()) {
            ++transitions;
            continue;
        }
        const double rate = playbackRate();
        if (remaining <= kEpsilon) {
            // A state entered at the very end of the frame: its moment-0 events are due now, not
            // on the next frame, which game code may begin by playing another state.
            if (!fresh_ || rate <= 0 || transitions >= kMaxTransitionsPerUpdate) break;
            double reached = stateTime_;
            // A stretch of zero length: with fresh_ set, it sends just the events lying on the
            // entry moment.
            Interrupt interrupt = fireEvents(stateTime_, stateTime_, reached);
            if (interrupt == Interrupt::Destroyed) return;
            if (interrupt == Interrupt::StateChanged) {
                if (data_ != playing) return;
                ++transitions; // a handler chose a state: it gets the same treatment, within bounds
                continue;
            }
            stateTime_ = reached;
            fresh_ = false;
            break;
        }
        // Standing still keeps stateTime_ and fresh_, so entry events wait until the rate is
        // positive. It also protects the division by rate below.
        if (rate <= 0) break;

        const double from = stateTime_;
        double to = from + remaining * rate;
        bool atExit = false;
        if (transitions < kMaxTransitionsPerUpdate) {
            double exit = nextExitPoint(from, atExit);
            // Stops the stretch at an exit that falls inside it. An exit exactly at the end still
            // counts; a later one does not.
            if (atExit && exit < to)
                to = exit;
            else
                atExit = atExit && exit <= to;
        }

        // Read before the events, because a handler may change current_ or data_.
        const float rootSpeed = data_->states()[current_].rootMotionSpeed;
        double reached = to;
        Interrupt interrupt = fireEvents(from, to, reached);
        if (interrupt == Interrupt::Destroyed) return;
        rootDistance += rootSpeed * (reached - from);
        // Turns state seconds back into frame seconds: in a 0.1 s frame at rate 2, an exit 0.04 s
        // ahead uses up 0.02 s and leaves 0.08 s for the next state.
        remaining -= (reached - from) / rate;
        // Disabled by a handler: playback rests on that event's moment, and clearing fresh_ keeps
        // the event from firing again if the state is kept and resumed.
        if (interrupt == Interrupt::Stopped) {
            stateTime_ = reached;
            fresh_ = false;
            break;
        }
        // Comes before stateTime_ is stored, since enter() has already set the new state's time.
        if (interrupt == Interrupt::StateChanged) {
            if (data_ != playing) return; // a new controller starts on its next update
            continue;                     // the rest of the frame plays in the state chosen
        }
        stateTime_ = reached;
        fresh_ = false;
        // If a handler undid the conditions, the loop simply plays on past the exit. Without an
        // exit the whole frame has been used.
        if (atExit && takeExitTransitionAt(stateTime_))
            ++transitions;
        else if (!atExit)
            break;
    }
    // Applied once, after the events, with the distance summed over all the states played in this
    // frame.
    if (self && rootDistance != 0) moveRoot(static_cast<float>(rootDistance));
}

void Animator::moveRoot(float distance) {
    if (!applyRootMotion) return;
    Vec3 displacement = transform().forward() * distance;
    // The first receiver found takes the whole displacement, and the transform is then not moved
    // here.
    for (const auto& c : gameObject().components()) {
        if (auto* receiver = dynamic_cast<RootMotionReceiver*>(c.get())) {
            receiver->applyRootMotion(displacement);
            return;
        }
    }
    transform().setPosition(transform().position() + displacement);
}

} // namespace engine
