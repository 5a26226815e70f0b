// Runs started routines: keeps each one's current wait and resumes it in the frame phase the wait belongs to.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

struct TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait; returns an empty handle when it finished at once.
    RoutineHandle Start(Routine routine, const Behaviour* owner);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;
    const TimeState& Clock() const { return time_; }

    void ResumeFixedStep();  // after a physics step
    void ResumeFrame();      // frames, times, conditions
    void ResumeEndOfFrame();

    // Used by the awaitables of Routine::promise_type.
    void WaitFor(RoutineTask& task, RoutineHandle other);

private:
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Compact();
    void ResumeWaiters();
    template <class Ready>
    void ResumeWhere(bool anyWaiting, uint32_t kinds, Ready ready);

    RoutineTask& NewTask();

    const TimeState& time_;
    // Tasks live in blocks, each beside its detail, so a pass walks few cache lines; a finished task's
    // slot is reused only after the compaction that drops it from `tasks_`.
    struct Block {
        static constexpr size_t kSize = 256;
        std::array<RoutineTask, kSize> tasks;
        std::array<RoutineTaskDetail, kSize> details;
    };
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<RoutineTask*> free_;
    std::vector<RoutineTask*> tasks_;  // in the order they started
    std::unordered_map<uint64_t, RoutineTask*> byId_;
    // Each owner's live routines, so stopping one owner's never walks the others' (a teardown of many
    // owners stays linear). A task leaves its list when it finishes, before it can be freed.
    std::unordered_map<const Behaviour*, std::vector<RoutineTask*>> owned_;
    // Routines waiting on a running routine's handle, by the awaited routine's id, in the order they began
    // to wait; they resume as soon as it ends, in the same frame phase.
    std::unordered_map<uint64_t, std::vector<uint64_t>> waiters_;
    std::vector<std::pair<uint64_t, uint64_t>> woken_;  // waiter, awaited
    // Routines waiting, by kind of wait: a phase that no routine waits for walks no task.
    std::array<uint32_t, static_cast<size_t>(WaitKind::Routine) + 1> waiting_{};
    uint32_t& Waiting(WaitKind kind) { return waiting_[static_cast<size_t>(kind)]; }
    uint32_t pass_ = 0;
    uint64_t nextId_ = 1;
    bool needsCompact_ = false;
};

}  // namespace engine
