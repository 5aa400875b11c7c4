#include "platform/core/Routine.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    if (parent) { // the awaiting routine gets it at its co_await
        error = std::current_exception();
        return;
    }
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error("routine ended by an exception: ", e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
        awaiter_ = std::exchange(o.awaiter_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    awaiter_ = parent;
    Handle child = release();
    auto& pp = parent.promise();
    auto& cp = child.promise();
    cp.scheduler = pp.scheduler;
    cp.parent = parent;
    pp.child = child;
    pp.wait = WaitKind::child;
    child.resume();
    if (child.done()) {
        pp.child = {};
        pp.wait = WaitKind::none;
        pp.childError = std::exchange(cp.error, {});
        child.destroy();
        return false; // the parent goes on at once
    }
    return true;
}

void Routine::await_resume() {
    if (!awaiter_) return;
    if (auto e = std::exchange(awaiter_.promise().childError, {})) std::rethrow_exception(e);
}

namespace {
const GameTime& timeOf(Routine::Handle h) {
    if (!h.promise().scheduler) throw std::logic_error("a wait outside a started routine");
    return h.promise().scheduler->time();
}
} // namespace

void WaitFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::frame;
    p.waitFrame = timeOf(h).frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    const GameTime& t = timeOf(h);
    p.wait = Routine::WaitKind::scaledTime;
    p.waitFrame = t.frameCount;
    p.waitUntil = t.time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    const GameTime& t = timeOf(h);
    p.wait = Routine::WaitKind::realTime;
    p.waitFrame = t.frameCount;
    p.waitUntil = t.unscaledTime + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::predicate;
    p.waitFrame = timeOf(h).frameCount;
    p.predicate = condition;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        destroyChain(e.root);
}

RoutineId RoutineScheduler::start(Routine routine, const Component* owner) {
    if (!routine.valid()) return {};
    RoutineId id{nextId_++};
    Routine::Handle root = routine.release();
    root.promise().scheduler = this;
    entries_.push_back(Entry{id, root, owner, false});
    std::size_t index = entries_.size() - 1;
    // Run the first step now, as the game's sequences expect.
    ++depth_;
    root.resume();
    --depth_;
    if (root.done()) entries_[index].stopped = true;
    if (depth_ == 0) collect();
    return id;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.stopped = true;
    if (depth_ == 0) collect();
}

void RoutineScheduler::stopAll(const Component* owner) {
    bool any = false;
    for (auto& e : entries_)
        if (e.owner == owner && !e.stopped) e.stopped = any = true;
    if (any && depth_ == 0) collect();
}

void RoutineScheduler::stopEverything() {
    for (auto& e : entries_)
        e.stopped = true;
    if (depth_ == 0) collect();
}

std::size_t RoutineScheduler::running() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& e) { return !e.stopped; });
}

std::size_t RoutineScheduler::runningFor(const Component* owner) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return !e.stopped && e.owner == owner; });
}

Routine::Handle RoutineScheduler::leaf(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

void RoutineScheduler::destroyChain(Routine::Handle root) {
    // Children first: a parent's frame does not own its child's.
    Routine::Handle h = leaf(root);
    while (h) {
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        if (!parent) break;
        parent.promise().child = {};
        h = parent;
    }
}

bool RoutineScheduler::ready(const Routine::promise_type& p) const {
    if (time_.frameCount <= p.waitFrame) return false; // never twice in the frame it waited in
    switch (p.wait) {
    case Routine::WaitKind::none:
    case Routine::WaitKind::frame:
        return true;
    case Routine::WaitKind::scaledTime:
        return time_.time + 1e-9 >= p.waitUntil;
    case Routine::WaitKind::realTime:
        return time_.unscaledTime + 1e-9 >= p.waitUntil;
    case Routine::WaitKind::predicate:
        return p.predicate && p.predicate();
    case Routine::WaitKind::child:
        return false;
    }
    return false;
}

bool RoutineScheduler::step(std::size_t index) {
    Routine::Handle h = leaf(entries_[index].root);
    // A condition may end this very routine (by switching its owner off): it then stays ended.
    if (!ready(h.promise()) || entries_[index].stopped) return false;
    ++depth_;
    h.resume();
    // A finished child hands control back to its parent in the same frame.
    while (h.done() && !entries_[index].stopped) {
        Routine::Handle parent = h.promise().parent;
        if (!parent) break;
        parent.promise().child = {};
        parent.promise().wait = Routine::WaitKind::none;
        parent.promise().childError = std::exchange(h.promise().error, {});
        h.destroy();
        h = parent;
        h.resume();
    }
    --depth_;
    return h.done() && !h.promise().parent;
}

void RoutineScheduler::resumeReady() {
    // Routines started while this runs have already taken their first step and wait for a later
    // frame, so only the entries present now are visited.
    // Conditions run game code too (they may switch objects off, start and stop routines), so
    // the whole walk counts as running: nothing is taken out of the list until it is over.
    ++depth_;
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].stopped) continue;
        if (step(i)) entries_[i].stopped = true;
    }
    --depth_;
    if (depth_ == 0) collect();
}

void RoutineScheduler::collect() {
    // Freeing a routine's frame runs its locals' destructors, which may stop more routines:
    // those are freed in the next round rather than from inside this one.
    ++depth_;
    while (true) {
        auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return !e.stopped; });
        if (it == entries_.end()) break;
        std::vector<Entry> dead(it, entries_.end());
        entries_.erase(it, entries_.end());
        for (auto& e : dead)
            destroyChain(e.root);
    }
    --depth_;
}

} // namespace engine
