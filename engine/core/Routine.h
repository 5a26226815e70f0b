// Resumable routines as C++20 coroutines: a behaviour starts one, it runs to its first wait at once and
// then resumes from the frame loop when its wait is over.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Behaviour;
class RoutineScheduler;
class Transform;
struct RoutineTask;

// Awaitables: co_await one of these inside a Routine.
struct NextFrame {};
struct Seconds {
    double seconds;
};
struct UnscaledSeconds {
    double seconds;
};
struct Until {
    std::function<bool()> condition;
};
struct While {
    std::function<bool()> condition;
};
struct NextFixedStep {};
struct EndOfFrame {};

// Names a started routine: to stop it or to wait for it.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind : uint8_t { None, Frame, Seconds, UnscaledSeconds, Until, While, FixedStep, EndOfFrame, Routine };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct NestedAwaiter;

    // Empty, so a wait adds nothing to the routine's frame.
    struct WaitAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(Seconds s);
        WaitAwaiter await_transform(UnscaledSeconds s);
        WaitAwaiter await_transform(Until u);
        WaitAwaiter await_transform(While w);
        WaitAwaiter await_transform(NextFixedStep);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(RoutineHandle other);
        NestedAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits on a nested routine: runs it now, resumes when it ends.
struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};

inline Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return NestedAwaiter{std::move(child)};
}

// What a pass does not read of a started routine (but a timed wait's end).
struct RoutineTaskDetail {
    Routine::Handle root;
    double until = 0;
    uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;  // the one that runs it, so its waits read that runtime's clock
    const Behaviour* owner = nullptr;       // identity only; compared, never dereferenced
    size_t ownedSlot = 0;                   // its place in its owner's list
    std::function<bool()> condition;
    uint64_t awaited = 0;
};

// A started routine as its scheduler keeps it: what a pass reads, small, so a pass over many stays in
// the cache. The waits that need no clock are set inline, so a resume that waits again calls nothing.
struct alignas(32) RoutineTask {
    std::coroutine_handle<> leaf;  // the innermost frame, whose wait is below
    // The frame count when the wait was set, or the fixed step count for a fixed-step wait.
    uint64_t issued = 0;
    // The scheduler's pass when the wait was set: a wait set during a pass is not over in that pass (the
    // count wraps after years of frames, which at worst holds one routine back for one pass).
    uint32_t issuedPass = 0;
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool stopped = false;
    bool done = false;
    RoutineTaskDetail* detail = nullptr;
};

// A frame that no scheduler runs (no task) just suspends.
inline Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    if (task) task->wait = WaitKind::Frame;
    return WaitAwaiter{};
}
inline Routine::WaitAwaiter Routine::promise_type::await_transform(NextFixedStep) {
    if (task) task->wait = WaitKind::FixedStep;
    return WaitAwaiter{};
}
inline Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    if (task) task->wait = WaitKind::EndOfFrame;
    return WaitAwaiter{};
}

// A routine's frame keeps its parameters as they were declared, so a reference parameter dangles once
// the caller's value is gone while the routine waits: routines take their parameters by value. The one
// reference the language leaves no way round is a member function's object (and an extension routine's
// leading component or transform); it is accepted when it is of a polymorphic class (components,
// behaviours) or a transform. A lambda's closure is neither, so lambda routines are refused too; what a
// pointer parameter points at is for the writer to keep alive.
namespace detail {
template <class T>
consteval bool IsRoutineSelf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (!std::is_lvalue_reference_v<T>)
        return false;
    else if constexpr (std::is_same_v<U, Transform>)
        return true;
    else if constexpr (requires { sizeof(U); })
        return std::is_polymorphic_v<U>;
    else
        return false;  // a lambda's closure is incomplete inside its own body
}
template <class T>
inline constexpr bool kByValue = !std::is_reference_v<T>;
template <class T>
inline constexpr bool kByValueOrSelf = kByValue<T> || IsRoutineSelf<T>();
}  // namespace detail

template <class... Params>
inline constexpr bool kSafeRoutineParameters = true;
template <class First, class... Rest>
inline constexpr bool kSafeRoutineParameters<First, Rest...> = detail::kByValueOrSelf<First> &&
                                                               (detail::kByValue<Rest> && ...);

}  // namespace engine

template <class... Params>
struct std::coroutine_traits<engine::Routine, Params...> {
    static_assert(engine::kSafeRoutineParameters<Params...>,
                  "a routine takes its parameters by value and is a member or free function, not a lambda: "
                  "a reference would dangle while it waits");
    using promise_type = engine::Routine::promise_type;
};
