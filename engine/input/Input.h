// The input system of a runtime: keys, mouse and touches sampled once at the start of each frame, the
// pointer consumption that lets the UI take pointers before the world, and the evaluation of enabled
// input actions. Game code reads it through the static accessors.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputTypes.h"

namespace engine {

class InputAction;
struct InputBinding;

// Frame order, all inside the runtime's input phase (before fixed steps, also at time scale 0):
//   kSampleOrder         queued events applied: keys, buttons, touches, "this frame" flags;
//   kPointerRoutingOrder the UI routes pointers (Input::Pointers) and calls ConsumePointer;
//   kActionOrder         enabled input actions read the sampled state, skipping consumed pointers, and
//                        raise started / performed / canceled.
// Any system ordered strictly between kSampleOrder and kActionOrder sees fresh input before the actions.
//
// Consumption: ConsumePointer(id) hides a pointer (finger id, or -1 for the mouse) from the world from
// that moment until it is released: the static touch and mouse-button accessors leave it out and action
// bindings on pointers ignore it. A pointer consumed while not pressed is hidden for the current frame
// only. A finger the world had already seen reads as Canceled in the frame it is consumed; a mouse button
// the world saw held reads as released (up) in that frame. The mouse's stand-in finger (see
// InputDriver::SetMouseAsTouch) has the mouse's id, so consuming the mouse consumes it too.
class Input final : public RuntimeService, public RuntimeSystem {
public:
    static constexpr int kSampleOrder = SystemOrder::kInputSample;
    static constexpr int kPointerRoutingOrder = SystemOrder::kUiPointerRouting;
    static constexpr int kActionOrder = SystemOrder::kInputActions;
    static constexpr int kMousePointerId = -1;
    static constexpr int kMouseButtonCount = 3;

    // Registers itself with the runtime's systems; reached as runtime.Service<Input>().
    explicit Input(Runtime& runtime);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The current runtime's input, created on first use; Find does not create it.
    static Input& Current();
    static Input* Find();

    InputDriver& Driver() { return driver_; }

    // ---- world accessors (consumed pointers left out); all false / zero without an input system ----
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin at the bottom left.
    static Vec2 MousePosition();
    static Vec2 MouseScrollDelta();
    // Fingers in the order they went down; the first is GetTouch(0).
    static int TouchCount();
    static Touch GetTouch(int index);

    // ---- UI side ----
    // Every pointer of this frame, consumed or not: real fingers, then the mouse once it has been used.
    static std::span<const PointerState> Pointers();
    static void ConsumePointer(int pointerId);
    static bool IsPointerConsumed(int pointerId);

    // ---- RuntimeSystem ----
    int Order() const override { return kSampleOrder; }
    void SampleInput() override;

private:
    friend class InputDriver;
    friend class InputAction;

    enum class EventKind : uint8_t {
        KeyPress,
        KeyRelease,
        MouseMove,
        MousePress,
        MouseRelease,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchEndAt,
        TouchCancel,
        ReleaseAll,
    };
    struct RawEvent {
        EventKind kind;
        int control = 0;  // key, button or finger id
        Vec2 value{0.f};
    };
    struct TouchRecord {
        Touch touch;
        Vec2 frameStart{0.f};
        bool visibleBefore = false;  // the world saw it in an earlier frame
        bool emulated = false;       // driven by the mouse
    };
    // Runs the action evaluation after the UI's routing.
    class ActionStage final : public RuntimeSystem {
    public:
        explicit ActionStage(Input& input) : input_(input) {}
        int Order() const override { return kActionOrder; }
        void SampleInput() override;

    private:
        Input& input_;
    };

    void Queue(RawEvent e) { queue_.push_back(e); }
    void ApplyEvents();
    bool ApplyEvent(const RawEvent& e);
    void UpdateEmulatedTouch();
    void FinishTouches();
    void BuildPointers();
    void RebuildWorldTouches() const;
    TouchRecord* FindTouch(int fingerId);
    const TouchRecord* FindTouch(int fingerId) const;
    bool Consumed(int pointerId) const;
    bool MouseHidden() const { return Consumed(kMousePointerId); }
    static bool ValidButton(int button, const char* caller);

    // Actions.
    void Register(InputAction& action);
    void Unregister(InputAction& action);
    void EvaluateActions();
    Vec2 ReadBinding(const InputBinding& binding, Vec2& memory, bool& freshMotion) const;
    const TouchRecord* PrimaryTouch() const;

    Runtime& runtime_;
    InputDriver driver_{*this};
    ActionStage actionStage_{*this};
    std::vector<RawEvent> queue_;

    bool keyHeld_[kKeyCount] = {};
    bool keyDown_[kKeyCount] = {};
    bool keyUp_[kKeyCount] = {};
    bool mouseHeld_[kMouseButtonCount] = {};
    bool mouseDown_[kMouseButtonCount] = {};
    bool mouseUp_[kMouseButtonCount] = {};
    bool mouseHeldBefore_[kMouseButtonCount] = {};
    bool mouseVisibleBefore_ = true;
    bool mousePresent_ = false;
    Vec2 mousePosition_{0.f};
    Vec2 mouseFrameStart_{0.f};
    Vec2 scroll_{0.f};

    std::vector<TouchRecord> touches_;
    std::optional<int> primaryFinger_;
    bool mouseAsTouch_ = false;

    std::vector<int> consumed_;
    std::vector<PointerState> pointers_;
    mutable std::vector<Touch> worldTouches_;
    mutable bool worldTouchesDirty_ = true;

    std::vector<Ref<InputAction>> actions_;
};

}  // namespace engine
