#pragma once
// Timed sequences as C++20 coroutines. A component starts one with startRoutine(MyRoutine());
// the routine runs its first step at once and then resumes once per frame, after the per-frame
// calls, whenever what it waits for has come:
//   co_await WaitFrame{};            // the next frame
//   co_await WaitSeconds{0.5f};      // half a second of scaled game time
//   co_await WaitRealSeconds{1.0f};  // one second of real time, running while the game is paused
//   co_await WaitUntil{[&] { return done; }};
//   co_await OtherRoutine();         // a nested routine, to its end
// An exception that leaves a nested routine comes out of the co_await in its parent (which may
// catch it); one that leaves the outermost routine ends it with a logged error.
// A routine belongs to the component that started it and ends when that component's object is
// deactivated or destroyed, or when the component stops it.

#include "platform/core/GameTime.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class RoutineScheduler;
class Component;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { none, frame, scaledTime, realTime, predicate, child };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        Handle parent;
        Handle child;
        WaitKind wait = WaitKind::none;
        std::int64_t waitFrame = 0; // the frame in which the wait began
        double waitUntil = 0;
        std::function<bool()> predicate;
        std::exception_ptr error;      // a nested routine's exception, held for its parent
        std::exception_ptr childError; // what the awaited nested routine ended with

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept
        : handle_(std::exchange(o.handle_, {})), awaiter_(std::exchange(o.awaiter_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine inside another starts it at once and waits for its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle parent);
    void await_resume();

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
    Handle awaiter_; // the routine awaiting this one, once it is awaited
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Identifies one started routine, for stopping it. An id outlives its routine harmlessly: once
// the routine has ended, stopping it does nothing, even after its place went to another routine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Runs the started routines. Starting, stopping and ending a component's routines cost the same
// however many routines run: routines are kept in places that are reused, indexed by their
// owning component, and the walk order drops ended routines once per frame. Any routine,
// condition or handler may start and stop routines of any object at any time; frames of routines
// ended while one is running are freed once nothing runs.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const GameTime& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step now; keeps it if it did not finish.
    RoutineId start(Routine routine, const Component* owner);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    void stopEverything();
    // Resumes every routine whose wait is over, in the order they were started. Called once per
    // frame.
    void resumeReady();

    std::size_t running() const { return running_; }
    std::size_t runningFor(const Component* owner) const;
    const GameTime& time() const { return time_; }

private:
    struct Slot {
        Routine::Handle root; // null while the place is free
        const Component* owner = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t ownerIndex = 0; // where the place sits in its owner's list
    };

    static RoutineId idOf(std::uint32_t slot, std::uint32_t generation);
    // The place of a routine that still runs, or null.
    const Slot* find(RoutineId id) const;
    bool runs(RoutineId id) const { return find(id) != nullptr; }
    std::uint32_t slotOf(RoutineId id) const;
    // Ends the routine in `slot`: its place is free at once, its frames wait in dead_.
    void retire(std::uint32_t slot, bool inOwnerList = true);
    // Frees the frames of ended routines, unless a routine is running right now.
    void freeDead();
    void compactOrder();
    bool step(RoutineId id);
    bool ready(const Routine::promise_type& p) const;
    static Routine::Handle leaf(Routine::Handle h);
    static void destroyChain(Routine::Handle root);

    const GameTime& time_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::unordered_map<const Component*, std::vector<std::uint32_t>> owned_;
    std::vector<RoutineId> order_; // start order; ids of ended routines stay until compacted
    std::size_t orderEnded_ = 0;   // how many of order_'s ids have ended
    std::vector<Routine::Handle> dead_;
    std::size_t running_ = 0;
    int depth_ = 0; // > 0 while routine code (a step or a condition) may be on the stack
};

} // namespace engine
