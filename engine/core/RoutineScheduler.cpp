#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace engine {

namespace {
RoutineScheduler& SchedulerOf(RoutineTask* task) { return *task->detail->scheduler; }
constexpr uint32_t Bit(WaitKind kind) { return 1u << static_cast<uint32_t>(kind); }
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->leaf = p.continuation;
        return p.continuation;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.handle_.promise();
    cp.task = parent.promise().task;
    cp.continuation = parent;
    if (cp.task) cp.task->leaf = child.handle_;
    return child.handle_;
}

void Routine::promise_type::unhandled_exception() { Log::Error("A routine ended with an exception"); }

namespace {
// A frame that no scheduler runs (no task) just suspends.
template <class Setup>
Routine::WaitAwaiter Wait(Routine::promise_type& p, WaitKind kind, Setup setup) {
    if (p.task) {
        setup(*p.task);
        p.task->wait = kind;
    }
    return Routine::WaitAwaiter{};
}
}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
    return Wait(*this, WaitKind::Seconds,
                [&](RoutineTask& t) { t.detail->until = t.detail->scheduler->Clock().frameTime + s.seconds; });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(UnscaledSeconds s) {
    return Wait(*this, WaitKind::UnscaledSeconds,
                [&](RoutineTask& t) { t.detail->until = t.detail->scheduler->Clock().unscaledTime + s.seconds; });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(Until u) {
    return Wait(*this, WaitKind::Until, [&](RoutineTask& t) { t.detail->condition = std::move(u.condition); });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(While w) {
    return Wait(*this, WaitKind::While, [&](RoutineTask& t) { t.detail->condition = std::move(w.condition); });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
    if (task) SchedulerOf(task).WaitFor(*task, other);
    return WaitAwaiter{};
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

void RoutineScheduler::WaitFor(RoutineTask& task, RoutineHandle other) {
    task.wait = WaitKind::Routine;
    task.detail->awaited = other.id;
    // One that has already ended is polled, which waits for the next frame like any first wait.
    if (byId_.count(other.id) && other.id != task.detail->id) waiters_[other.id].push_back(task.detail->id);
}

// A routine sets only its kind of wait (inline, for the common ones); when it was set, which the clock
// cannot change while the routine runs, is stamped here once it has suspended. The counts change only
// when the kind does: most routines wait the same way each time.
inline void RoutineScheduler::Resume(RoutineTask& task) {
    const WaitKind before = task.wait;
    task.wait = WaitKind::None;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.wait != before) [[unlikely]] {
        --Waiting(before);
        ++Waiting(task.wait);
    }
    task.issued = task.wait == WaitKind::FixedStep ? time_.fixedStepCount : time_.frameCount;
    task.issuedPass = pass_;
    if (task.done || task.stopped) [[unlikely]]
        Finish(task);
}

RoutineTask& RoutineScheduler::NewTask() {
    if (free_.empty()) {
        auto& block = *blocks_.emplace_back(std::make_unique<Block>());
        for (size_t i = Block::kSize; i-- > 0;) {
            block.tasks[i].detail = &block.details[i];
            free_.push_back(&block.tasks[i]);
        }
    }
    RoutineTask& t = *free_.back();
    free_.pop_back();
    RoutineTaskDetail* detail = t.detail;
    t = RoutineTask{};
    *detail = RoutineTaskDetail{};
    t.detail = detail;
    return t;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Behaviour* owner) {
    if (!routine.Valid()) return {};
    RoutineTask& t = NewTask();
    RoutineTaskDetail& d = *t.detail;
    d.id = nextId_++;
    d.scheduler = this;
    d.owner = owner;
    d.root = routine.Release();
    t.leaf = d.root;
    d.root.promise().task = &t;
    ++Waiting(WaitKind::None);
    if (owner) {
        auto& list = owned_[owner];
        d.ownedSlot = list.size();
        list.push_back(&t);
    }
    byId_[d.id] = &t;
    tasks_.push_back(&t);
    const uint64_t id = d.id;
    Resume(t);
    return t.done || t.stopped ? RoutineHandle{} : RoutineHandle{id};
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // Forget the task first: destroying its frames runs destructors that may stop routines again.
    RoutineTaskDetail& d = *task.detail;
    byId_.erase(d.id);
    if (auto w = waiters_.find(d.id); w != waiters_.end()) {
        for (uint64_t waiter : w->second) woken_.emplace_back(waiter, d.id);
        waiters_.erase(w);
    }
    if (d.owner) {
        if (auto it = owned_.find(d.owner); it != owned_.end()) {
            auto& list = it->second;
            RoutineTask* last = list.back();
            list[d.ownedSlot] = last;
            last->detail->ownedSlot = d.ownedSlot;
            list.pop_back();
            if (list.empty()) owned_.erase(it);
        }
        d.owner = nullptr;
    }
    needsCompact_ = true;
    if (d.root) {
        --Waiting(task.wait);
        task.wait = WaitKind::None;
        auto root = std::exchange(d.root, {});
        task.stopped = true;
        root.destroy();  // destroys nested frames through the awaiters they live in
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = byId_.find(handle.id);
    if (it == byId_.end()) return;
    RoutineTask& t = *it->second;
    t.stopped = true;
    if (!t.running) Finish(t);  // a running routine is finished when it next suspends
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    if (!owner) return;
    // In the order they started; again for any that the stopped ones' frames start as they go.
    std::vector<RoutineTask*> batch;
    for (;;) {
        auto it = owned_.find(owner);
        if (it == owned_.end()) return;
        batch.clear();
        for (RoutineTask* t : it->second)
            if (!t->stopped) batch.push_back(t);
        if (batch.empty()) return;
        std::sort(batch.begin(), batch.end(),
                  [](const RoutineTask* a, const RoutineTask* b) { return a->detail->id < b->detail->id; });
        // Finished tasks stay allocated until the next compaction, so the batch's pointers hold.
        for (RoutineTask* t : batch) {
            if (t->stopped || !t->detail->root) continue;
            t->stopped = true;
            if (!t->running) Finish(*t);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (!t.detail->root) continue;
        t.stopped = true;
        if (!t.running) Finish(t);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return byId_.count(handle.id) > 0; }

size_t RoutineScheduler::Count() const { return byId_.size(); }

void RoutineScheduler::ResumeWaiters() {
    while (!woken_.empty()) {
        auto woken = std::move(woken_);
        woken_.clear();
        for (auto [waiter, awaited] : woken) {
            auto it = byId_.find(waiter);
            if (it == byId_.end()) continue;
            RoutineTask& t = *it->second;
            if (t.stopped || t.running || t.wait != WaitKind::Routine || t.detail->awaited != awaited) continue;
            Resume(t);
        }
    }
}

// `kinds` holds a bit for each kind of wait the phase serves: the one test most tasks of other phases stop at.
template <class Ready>
void RoutineScheduler::ResumeWhere(bool anyWaiting, uint32_t kinds, Ready ready) {
    ++pass_;
    ResumeWaiters();                                      // of routines stopped since the last pass
    const size_t count = anyWaiting ? tasks_.size() : 0;  // routines started meanwhile wait for a later phase
    constexpr size_t kAhead = 8;  // a frame is its own allocation: fetch a few ahead while these resume
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(tasks_[i + kAhead]->leaf.address());
        RoutineTask& t = *tasks_[i];
        if (!(kinds >> static_cast<uint32_t>(t.wait) & 1u)) continue;
        // Only a live task that is not running has a wait (a finished one has none).
        if (t.stopped || t.running || t.issuedPass == pass_ || !ready(t)) continue;
        Resume(t);
        if (!woken_.empty()) ResumeWaiters();
    }
    Compact();
}

void RoutineScheduler::ResumeFixedStep() {
    ResumeWhere(Waiting(WaitKind::FixedStep) > 0, Bit(WaitKind::FixedStep),
                [this](const RoutineTask& t) { return time_.fixedStepCount > t.issued; });
}

void RoutineScheduler::ResumeFrame() {
    const bool anyWaiting = Waiting(WaitKind::Frame) + Waiting(WaitKind::Seconds) + Waiting(WaitKind::UnscaledSeconds) +
                                Waiting(WaitKind::Until) + Waiting(WaitKind::While) + Waiting(WaitKind::Routine) >
                            0;
    const uint32_t kinds = Bit(WaitKind::Frame) | Bit(WaitKind::Seconds) | Bit(WaitKind::UnscaledSeconds) |
                           Bit(WaitKind::Until) | Bit(WaitKind::While) | Bit(WaitKind::Routine);
    ResumeWhere(anyWaiting, kinds, [this](RoutineTask& t) {
        if (time_.frameCount <= t.issued) return false;
        if (t.wait == WaitKind::Frame) [[likely]]
            return true;
        switch (t.wait) {
            case WaitKind::Seconds:
                return time_.frameTime + 1e-9 >= t.detail->until;
            case WaitKind::UnscaledSeconds:
                return time_.unscaledTime + 1e-9 >= t.detail->until;
            case WaitKind::Until:
                return !t.detail->condition || t.detail->condition();
            case WaitKind::While:
                return !t.detail->condition || !t.detail->condition();
            case WaitKind::Routine:
                return byId_.count(t.detail->awaited) == 0;
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere(Waiting(WaitKind::EndOfFrame) > 0, Bit(WaitKind::EndOfFrame), [](const RoutineTask&) { return true; });
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    bool anyRunning = false;
    for (RoutineTask* t : tasks_) anyRunning |= t->running;
    if (anyRunning) return;  // a resume up the stack still holds a task reference
    std::erase_if(tasks_, [this](RoutineTask* t) {
        if (t->detail->root) return false;
        t->detail->condition = nullptr;  // let go of what it captured now, not at the slot's reuse
        free_.push_back(t);
        return true;
    });
    needsCompact_ = false;
}

}  // namespace engine
