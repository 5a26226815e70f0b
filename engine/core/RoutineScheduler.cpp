#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace engine {

namespace {
RoutineScheduler& SchedulerOf(RoutineTask* task) { return *task->scheduler; }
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
        SchedulerOf(p.task).SetWait(*p.task, kind);
    }
    return Routine::WaitAwaiter{&p};
}
void NoSetup(RoutineTask&) {}
}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) { return Wait(*this, WaitKind::Frame, NoSetup); }
Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
    return Wait(*this, WaitKind::Seconds,
                [&](RoutineTask& t) { t.until = t.scheduler->Clock().frameTime + s.seconds; });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(UnscaledSeconds s) {
    return Wait(*this, WaitKind::UnscaledSeconds,
                [&](RoutineTask& t) { t.until = t.scheduler->Clock().unscaledTime + s.seconds; });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(Until u) {
    return Wait(*this, WaitKind::Until, [&](RoutineTask& t) { t.condition = std::move(u.condition); });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(While w) {
    return Wait(*this, WaitKind::While, [&](RoutineTask& t) { t.condition = std::move(w.condition); });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(NextFixedStep) {
    return Wait(*this, WaitKind::FixedStep, NoSetup);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    return Wait(*this, WaitKind::EndOfFrame, NoSetup);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
    if (task) SchedulerOf(task).WaitFor(*task, other);
    return WaitAwaiter{this};
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

void RoutineScheduler::SetWait(RoutineTask& task, WaitKind kind) {
    --Waiting(task.wait);
    ++Waiting(kind);
    task.wait = kind;
    task.issuedFrame = time_.frameCount;
    task.issuedFixedStep = time_.fixedStepCount;
    task.issuedPass = pass_;
}

void RoutineScheduler::WaitFor(RoutineTask& task, RoutineHandle other) {
    SetWait(task, WaitKind::Routine);
    task.awaited = other.id;
    // One that has already ended is polled, which waits for the next frame like any first wait.
    if (byId_.count(other.id) && other.id != task.id) waiters_[other.id].push_back(task.id);
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Behaviour* owner) {
    if (!routine.Valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->scheduler = this;
    task->owner = owner;
    task->root = routine.Release();
    task->leaf = task->root;
    task->root.promise().task = task.get();
    ++Waiting(WaitKind::None);
    if (owner) {
        auto& list = owned_[owner];
        task->ownedSlot = list.size();
        list.push_back(task.get());
    }
    RoutineTask& t = *task;
    byId_[t.id] = &t;
    tasks_.push_back(std::move(task));
    Resume(t);
    return t.done || t.stopped ? RoutineHandle{} : RoutineHandle{t.id};
}

void RoutineScheduler::Resume(RoutineTask& task) {
    --Waiting(task.wait);
    ++Waiting(WaitKind::None);
    task.wait = WaitKind::None;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.done || task.stopped) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // Forget the task first: destroying its frames runs destructors that may stop routines again.
    byId_.erase(task.id);
    if (auto w = waiters_.find(task.id); w != waiters_.end()) {
        for (uint64_t waiter : w->second) woken_.emplace_back(waiter, task.id);
        waiters_.erase(w);
    }
    if (task.owner) {
        if (auto it = owned_.find(task.owner); it != owned_.end()) {
            auto& list = it->second;
            RoutineTask* last = list.back();
            list[task.ownedSlot] = last;
            last->ownedSlot = task.ownedSlot;
            list.pop_back();
            if (list.empty()) owned_.erase(it);
        }
        task.owner = nullptr;
    }
    needsCompact_ = true;
    if (task.root) {
        --Waiting(task.wait);
        task.wait = WaitKind::None;
        auto root = std::exchange(task.root, {});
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
        std::sort(batch.begin(), batch.end(), [](const RoutineTask* a, const RoutineTask* b) { return a->id < b->id; });
        // Finished tasks stay allocated until the next compaction, so the batch's pointers hold.
        for (RoutineTask* t : batch) {
            if (t->stopped || !t->root) continue;
            t->stopped = true;
            if (!t->running) Finish(*t);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (!t.root) continue;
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
            if (t.stopped || t.running || t.wait != WaitKind::Routine || t.awaited != awaited) continue;
            Resume(t);
        }
    }
}

template <class Ready>
void RoutineScheduler::ResumeWhere(bool anyWaiting, Ready ready) {
    ++pass_;
    ResumeWaiters();                                      // of routines stopped since the last pass
    const size_t count = anyWaiting ? tasks_.size() : 0;  // routines started meanwhile wait for a later phase
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (!t.root || t.stopped || t.running || t.issuedPass == pass_ || !ready(t)) continue;
        Resume(t);
        if (!woken_.empty()) ResumeWaiters();
    }
    Compact();
}

void RoutineScheduler::ResumeFixedStep() {
    ResumeWhere(Waiting(WaitKind::FixedStep) > 0, [this](const RoutineTask& t) {
        return t.wait == WaitKind::FixedStep && time_.fixedStepCount > t.issuedFixedStep;
    });
}

void RoutineScheduler::ResumeFrame() {
    const bool anyWaiting = Waiting(WaitKind::Frame) + Waiting(WaitKind::Seconds) + Waiting(WaitKind::UnscaledSeconds) +
                                Waiting(WaitKind::Until) + Waiting(WaitKind::While) + Waiting(WaitKind::Routine) >
                            0;
    ResumeWhere(anyWaiting, [this](RoutineTask& t) {
        if (time_.frameCount <= t.issuedFrame) return false;
        switch (t.wait) {
            case WaitKind::Frame:
                return true;
            case WaitKind::Seconds:
                return time_.frameTime + 1e-9 >= t.until;
            case WaitKind::UnscaledSeconds:
                return time_.unscaledTime + 1e-9 >= t.until;
            case WaitKind::Until:
                return !t.condition || t.condition();
            case WaitKind::While:
                return !t.condition || !t.condition();
            case WaitKind::Routine:
                return byId_.count(t.awaited) == 0;
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere(Waiting(WaitKind::EndOfFrame) > 0, [](const RoutineTask& t) { return t.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    bool anyRunning = false;
    for (auto& t : tasks_) anyRunning |= t->running;
    if (anyRunning) return;  // a resume up the stack still holds a task reference
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return !t->root; });
    needsCompact_ = false;
}

}  // namespace engine
