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
    depth_ = 0; // nothing can be running once the scheduler goes
    stopEverything();
}

RoutineId RoutineScheduler::idOf(std::uint32_t slot, std::uint32_t generation) {
    return RoutineId{(std::uint64_t(generation) << 32) | (std::uint64_t(slot) + 1)};
}

std::uint32_t RoutineScheduler::slotOf(RoutineId id) const {
    return static_cast<std::uint32_t>(id.value & 0xffffffffu) - 1;
}

const RoutineScheduler::Slot* RoutineScheduler::find(RoutineId id) const {
    if (!id) return nullptr;
    const std::uint32_t s = slotOf(id);
    if (s >= slots_.size()) return nullptr;
    const Slot& slot = slots_[s];
    if (!slot.root || slot.generation != static_cast<std::uint32_t>(id.value >> 32)) return nullptr;
    return &slot;
}

RoutineId RoutineScheduler::start(Routine routine, const Component* owner) {
    if (!routine.valid()) return {};
    Routine::Handle root = routine.release();
    root.promise().scheduler = this;
    std::uint32_t s;
    if (!freeSlots_.empty()) {
        s = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        s = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    std::vector<std::uint32_t>& mine = owned_[owner];
    Slot& slot = slots_[s];
    slot.root = root;
    slot.owner = owner;
    slot.ownerIndex = static_cast<std::uint32_t>(mine.size());
    mine.push_back(s);
    const RoutineId id = idOf(s, slot.generation);
    order_.push_back(id);
    ++running_;
    // Run the first step now, as the game's sequences expect.
    ++depth_;
    root.resume();
    --depth_;
    if (root.done() && runs(id)) retire(s);
    freeDead();
    return id;
}

void RoutineScheduler::stop(RoutineId id) {
    if (!runs(id)) return;
    retire(slotOf(id));
    freeDead();
}

void RoutineScheduler::stopAll(const Component* owner) {
    auto it = owned_.find(owner);
    if (it == owned_.end()) return;
    const std::vector<std::uint32_t> mine = std::move(it->second);
    owned_.erase(it);
    for (std::uint32_t s : mine)
        retire(s, false);
    freeDead();
}

void RoutineScheduler::stopEverything() {
    for (std::uint32_t s = 0; s < slots_.size(); ++s)
        if (slots_[s].root) retire(s, false);
    owned_.clear();
    freeDead();
}

std::size_t RoutineScheduler::runningFor(const Component* owner) const {
    auto it = owned_.find(owner);
    return it == owned_.end() ? 0 : it->second.size();
}

void RoutineScheduler::retire(std::uint32_t s, bool inOwnerList) {
    Slot& slot = slots_[s];
    if (inOwnerList) {
        auto it = owned_.find(slot.owner);
        std::vector<std::uint32_t>& mine = it->second;
        const std::uint32_t last = mine.back();
        mine[slot.ownerIndex] = last;
        slots_[last].ownerIndex = slot.ownerIndex;
        mine.pop_back();
        if (mine.empty()) owned_.erase(it);
    }
    dead_.push_back(slot.root);
    slot.root = {};
    slot.owner = nullptr;
    if (++slot.generation == 0) slot.generation = 1; // ids are never 0
    freeSlots_.push_back(s);
    --running_;
    ++orderEnded_;
}

void RoutineScheduler::freeDead() {
    if (depth_ > 0) return;
    // Freeing a frame runs its locals' destructors, which may end more routines: those are freed
    // in the next round rather than from inside this one.
    ++depth_;
    while (!dead_.empty()) {
        std::vector<Routine::Handle> batch;
        batch.swap(dead_);
        for (Routine::Handle h : batch)
            destroyChain(h);
    }
    --depth_;
    // Starts and stops between frames (a loader, a test) leave ended ids in the walk order;
    // dropping them once they are half of it keeps the cost per start and stop constant.
    if (orderEnded_ > 64 && orderEnded_ * 2 > order_.size()) compactOrder();
}

void RoutineScheduler::compactOrder() {
    std::erase_if(order_, [this](RoutineId id) { return !runs(id); });
    orderEnded_ = 0;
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

bool RoutineScheduler::step(RoutineId id) {
    Routine::Handle h = leaf(slots_[slotOf(id)].root);
    ++depth_;
    // A condition may end this very routine (by switching its owner off): it then stays ended.
    if (!ready(h.promise()) || !runs(id)) {
        --depth_;
        return false;
    }
    h.resume();
    // A finished child hands control back to its parent in the same frame.
    while (h.done() && runs(id)) {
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
    // Conditions run game code too (they may switch objects off, start and stop routines), so
    // the whole walk counts as running. Routines started during it have already taken their
    // first step and wait for a later frame, so only the ids present now are visited.
    ++depth_;
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RoutineId id = order_[i];
        if (runs(id) && step(id) && runs(id)) retire(slotOf(id));
    }
    --depth_;
    freeDead();
    if (depth_ == 0 && orderEnded_ > 0) compactOrder();
}

} // namespace engine
