/*
 * Turns queued raw events into per-frame key, mouse and touch state, then evaluates the registered
 * actions from it. Driver calls append to a queue, except SetMouseAsTouch, which sets its flag at
 * once. SampleInput drains the queue in order, updates the mouse-driven finger, completes touch
 * phases and deltas, and builds the pointer list. A second stage runs EvaluateActions later, so
 * pointers consumed between the two stages are already hidden from actions. An event that would
 * undo a press or release made in the same frame goes back in the queue, so a quick tap stays
 * visible.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"

namespace engine {

namespace {

// Folds a code outside 1..kKeyCount - 1 to 0, so the result can index the key arrays without a
// further range check. Callers treat 0 as no key, and the driver refuses it, which leaves slot 0
// unset.
int KeyIndex(Key key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeyCount ? i : 0;
}

// A finished record stays in touches_ for the rest of its frame so readers can see how it ended;
// the next SampleInput erases it.
bool Finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

// ---- keys ----

EnumNames<Key> DescribeEnum(Key) {
    return {
        {Key::None, "None"},
        {Key::A, "A"},
        {Key::B, "B"},
        {Key::C, "C"},
        {Key::D, "D"},
        {Key::E, "E"},
        {Key::F, "F"},
        {Key::G, "G"},
        {Key::H, "H"},
        {Key::I, "I"},
        {Key::J, "J"},
        {Key::K, "K"},
        {Key::L, "L"},
        {Key::M, "M"},
        {Key::N, "N"},
        {Key::O, "O"},
        {Key::P, "P"},
        {Key::Q, "Q"},
        {Key::R, "R"},
        {Key::S, "S"},
        {Key::T, "T"},
        {Key::U, "U"},
        {Key::V, "V"},
        {Key::W, "W"},
        {Key::X, "X"},
        {Key::Y, "Y"},
        {Key::Z, "Z"},
        {Key::Digit0, "Digit0"},
        {Key::Digit1, "Digit1"},
        {Key::Digit2, "Digit2"},
        {Key::Digit3, "Digit3"},
        {Key::Digit4, "Digit4"},
        {Key::Digit5, "Digit5"},
        {Key::Digit6, "Digit6"},
        {Key::Digit7, "Digit7"},
        {Key::Digit8, "Digit8"},
        {Key::Digit9, "Digit9"},
        {Key::UpArrow, "UpArrow"},
        {Key::DownArrow, "DownArrow"},
        {Key::LeftArrow, "LeftArrow"},
        {Key::RightArrow, "RightArrow"},
        {Key::Space, "Space"},
        {Key::Enter, "Enter"},
        {Key::Escape, "Escape"},
        {Key::Tab, "Tab"},
        {Key::Backspace, "Backspace"},
        {Key::Delete, "Delete"},
        {Key::LeftShift, "LeftShift"},
        {Key::RightShift, "RightShift"},
        {Key::LeftCtrl, "LeftCtrl"},
        {Key::RightCtrl, "RightCtrl"},
        {Key::LeftAlt, "LeftAlt"},
        {Key::RightAlt, "RightAlt"},
        {Key::Backquote, "Backquote"},
        {Key::F1, "F1"},
        {Key::F2, "F2"},
        {Key::F3, "F3"},
        {Key::F4, "F4"},
        {Key::F5, "F5"},
        {Key::F6, "F6"},
        {Key::F7, "F7"},
        {Key::F8, "F8"},
        {Key::F9, "F9"},
        {Key::F10, "F10"},
        {Key::F11, "F11"},
        {Key::F12, "F12"},
    };
}

std::string_view KeyName(Key key) {
    // Built on the first call and reused; a value with no entry falls through to "Unknown".
    static const EnumNames<Key> names = DescribeEnum(Key{});
    for (auto& [value, name] : names)
        if (value == key) return name;
    return "Unknown";
}

// ---- driver ----

void InputDriver::PressKey(Key key) {
    if (!KeyIndex(key)) return Log::Warning("Input: press of key code {} ignored", static_cast<int>(key));
    input_.Queue({Input::EventKind::KeyPress, KeyIndex(key)});
}

void InputDriver::ReleaseKey(Key key) {
    if (!KeyIndex(key)) return Log::Warning("Input: release of key code {} ignored", static_cast<int>(key));
    input_.Queue({Input::EventKind::KeyRelease, KeyIndex(key)});
}

void InputDriver::MoveMouse(Vec2 position) { input_.Queue({Input::EventKind::MouseMove, 0, position}); }

void InputDriver::PressMouseButton(int button) {
    if (!Input::ValidButton(button, "press")) return;
    input_.Queue({Input::EventKind::MousePress, button});
}

void InputDriver::ReleaseMouseButton(int button) {
    if (!Input::ValidButton(button, "release")) return;
    input_.Queue({Input::EventKind::MouseRelease, button});
}

void InputDriver::ScrollMouse(Vec2 delta) { input_.Queue({Input::EventKind::Scroll, 0, delta}); }

namespace {
// Negative ids are refused because -1 is kMousePointerId: a real finger using it would be taken by
// FindTouch for the mouse-driven one and would share its consumption.
bool ValidFinger(int fingerId) {
    if (fingerId >= 0) return true;
    Log::Warning("Input: finger id {} is negative; the event is ignored", fingerId);
    return false;
}
}  // namespace

void InputDriver::BeginTouch(int fingerId, Vec2 position) {
    if (ValidFinger(fingerId)) input_.Queue({Input::EventKind::TouchBegin, fingerId, position});
}

void InputDriver::MoveTouch(int fingerId, Vec2 position) {
    if (ValidFinger(fingerId)) input_.Queue({Input::EventKind::TouchMove, fingerId, position});
}

void InputDriver::EndTouch(int fingerId) {
    if (ValidFinger(fingerId)) input_.Queue({Input::EventKind::TouchEnd, fingerId});
}

// The position is applied together with the end phase, so the final delta includes the last
// stretch of movement. The overload without a position ends the finger where it last was.
void InputDriver::EndTouch(int fingerId, Vec2 position) {
    if (ValidFinger(fingerId)) input_.Queue({Input::EventKind::TouchEndAt, fingerId, position});
}

void InputDriver::CancelTouch(int fingerId) {
    if (ValidFinger(fingerId)) input_.Queue({Input::EventKind::TouchCancel, fingerId});
}

// Takes effect at the next sample; switching it off then cancels a mouse-driven finger that is
// still down.
void InputDriver::SetMouseAsTouch(bool on) { input_.mouseAsTouch_ = on; }

void InputDriver::ReleaseAll() { input_.Queue({Input::EventKind::ReleaseAll}); }

// ---- the system ----

Input::Input(Runtime& runtime) : runtime_(runtime) {
    // Two registrations give two places in the frame order: this object samples, and actionStage_
    // evaluates actions later, leaving room between them for pointer routing.
    runtime_.AddSystem(this);
    runtime_.AddSystem(&actionStage_);
}

Input::~Input() {
    // actionStage_ is a member and dies with this object, so both entries have to be withdrawn
    // before destruction completes.
    runtime_.RemoveSystem(&actionStage_);
    runtime_.RemoveSystem(this);
}

Input& Input::Current() { return Runtime::Current().Service<Input>(); }

Input* Input::Find() {
    auto* rt = Runtime::CurrentOrNull();
    return rt ? rt->FindService<Input>() : nullptr;
}

bool Input::ValidButton(int button, const char* caller) {
    if (button >= 0 && button < kMouseButtonCount) return true;
    Log::Error("Input: mouse button {} does not exist ({})", button, caller);
    return false;
}

bool Input::GetKey(Key key) {
    auto* in = Find();
    return in && KeyIndex(key) && in->keyHeld_[KeyIndex(key)];
}

bool Input::GetKeyDown(Key key) {
    auto* in = Find();
    return in && KeyIndex(key) && in->keyDown_[KeyIndex(key)];
}

bool Input::GetKeyUp(Key key) {
    auto* in = Find();
    return in && KeyIndex(key) && in->keyUp_[KeyIndex(key)];
}

bool Input::GetMouseButton(int button) {
    auto* in = Find();
    if (!in || !ValidButton(button, "read")) return false;
    return !in->MouseHidden() && in->mouseHeld_[button];
}

bool Input::GetMouseButtonDown(int button) {
    auto* in = Find();
    if (!in || !ValidButton(button, "read")) return false;
    return !in->MouseHidden() && in->mouseDown_[button];
}

// Example: a button is held in frame 1 and the UI consumes the mouse in frame 2. This returns true
// in frame 2, then false from frame 3 on, because mouseVisibleBefore_ is false by then. The
// physical release that follows is not reported a second time.
bool Input::GetMouseButtonUp(int button) {
    auto* in = Find();
    if (!in || !ValidButton(button, "read")) return false;
    // A button the world saw held reads as released in the frame the mouse is consumed.
    if (in->MouseHidden()) return in->mouseVisibleBefore_ && in->mouseHeldBefore_[button];
    return in->mouseUp_[button];
}

// Unlike buttons and scroll, the position stays readable while the mouse is consumed.
Vec2 Input::MousePosition() {
    auto* in = Find();
    return in ? in->mousePosition_ : Vec2{0.f};
}

Vec2 Input::MouseScrollDelta() {
    auto* in = Find();
    return in && !in->MouseHidden() ? in->scroll_ : Vec2{0.f};
}

int Input::TouchCount() {
    auto* in = Find();
    if (!in) return 0;
    // Rebuilt on demand because a consumption during the frame can remove entries, changing both
    // the count and the indices.
    in->RebuildWorldTouches();
    return static_cast<int>(in->worldTouches_.size());
}

Touch Input::GetTouch(int index) {
    auto* in = Find();
    if (in) in->RebuildWorldTouches();
    if (!in || index < 0 || index >= static_cast<int>(in->worldTouches_.size())) {
        Log::Error("Input: touch index {} is out of range ({} touches)", index,
                   in ? in->worldTouches_.size() : size_t{0});
        return {};
    }
    return in->worldTouches_[static_cast<size_t>(index)];
}

std::span<const PointerState> Input::Pointers() {
    auto* in = Find();
    if (!in) return {};
    // The view points into pointers_, which the next sample refills, so it must not be kept across
    // frames.
    return in->pointers_;
}

void Input::ConsumePointer(int pointerId) {
    auto* in = Find();
    // The early return keeps consumed_ free of duplicates. A finger id that matches no record is
    // accepted and dropped at the next sample.
    if (!in || in->Consumed(pointerId)) return;
    in->consumed_.push_back(pointerId);
    in->worldTouchesDirty_ = true;
}

bool Input::IsPointerConsumed(int pointerId) {
    auto* in = Find();
    return in && in->Consumed(pointerId);
}

bool Input::Consumed(int pointerId) const {
    return std::find(consumed_.begin(), consumed_.end(), pointerId) != consumed_.end();
}

Input::TouchRecord* Input::FindTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

const Input::TouchRecord* Input::FindTouch(int fingerId) const {
    for (auto& t : touches_)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

// The order of steps matters. Visibility and held state of the last frame are saved before
// consumed_ is pruned and before events change anything; finished touches go before the primary
// finger is checked; new events come only after all per-frame flags are cleared.
void Input::SampleInput() {
    // Close the previous frame: what the world saw then decides what a consumption now takes away.
    mouseVisibleBefore_ = !Consumed(kMousePointerId);
    for (int b = 0; b < kMouseButtonCount; ++b) {
        mouseHeldBefore_[b] = mouseHeld_[b];
        mouseDown_[b] = mouseUp_[b] = false;
    }
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    scroll_ = Vec2{0.f};
    mouseFrameStart_ = mousePosition_;

    std::erase_if(touches_, [](const TouchRecord& t) { return Finished(t.touch.phase); });
    // Has to follow the erase above. Clearing it here lets a finger that begins in this sample
    // become primary, even if it reuses the same id.
    if (primaryFinger_ && !FindTouch(*primaryFinger_)) primaryFinger_.reset();
    for (auto& t : touches_) {
        t.visibleBefore = !Consumed(t.touch.fingerId);
        // Every surviving touch starts the frame as Stationary with no delta; FinishTouches
        // measures movement against this saved position.
        t.frameStart = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vec2{0.f};
    }
    // A consumption lasts until its pointer is released.
    std::erase_if(consumed_, [this](int id) {
        // mouseHeld_ still describes the previous frame here. If the mouse is consumed while
        // pressed and released in frame 3, frame 3 remains consumed and frame 4 is free again, so
        // the world does not see the release. With no button held, the consumption ends at this
        // next sample.
        if (id != kMousePointerId) return FindTouch(id) == nullptr;
        return std::none_of(std::begin(mouseHeld_), std::end(mouseHeld_), [](bool held) { return held; });
    });

    ApplyEvents();
    // Needs the button edges that ApplyEvents just set, and must precede FinishTouches so that the
    // mouse-driven finger gets its delta and can become primary like a real one.
    UpdateEmulatedTouch();
    FinishTouches();
    BuildPointers();
    worldTouchesDirty_ = true;
}

// Applies events in order but lets a control change direction only once per frame. Press, release,
// press of one key queued together take three frames: the first applies the press, the second the
// release, the third the last press. Once an event of a control is put off, later events of that
// control wait behind it, while other controls carry on.
void Input::ApplyEvents() {
    enum Class { None, KeyControl, ButtonControl, FingerControl };
    auto controlOf = [](const RawEvent& e) -> std::pair<Class, int> {
        switch (e.kind) {
            case EventKind::KeyPress:
            case EventKind::KeyRelease:
                return {KeyControl, e.control};
            case EventKind::MousePress:
            case EventKind::MouseRelease:
                return {ButtonControl, e.control};
            case EventKind::TouchBegin:
            case EventKind::TouchMove:
            case EventKind::TouchEnd:
            case EventKind::TouchEndAt:
            case EventKind::TouchCancel:
                return {FingerControl, e.control};
            // Mouse moves and scrolls belong to no control, so they are not held back and may take
            // effect before a button event that was queued earlier but deferred.
            default:
                return {None, 0};
        }
    };

    std::vector<RawEvent> pending = std::move(queue_);
    queue_.clear();
    std::vector<RawEvent> deferred;
    std::vector<std::pair<Class, int>> blocked;
    auto isBlocked = [&](std::pair<Class, int> c) {
        return std::find(blocked.begin(), blocked.end(), c) != blocked.end();
    };

    // The size is read again on each pass because expanding ReleaseAll makes pending longer.
    for (size_t i = 0; i < pending.size(); ++i) {
        const RawEvent e = pending[i];
        if (e.kind == EventKind::ReleaseAll) {
            // Expanded here, against the state as it stands at this point of the queue.
            std::vector<RawEvent> releases;
            // A blocked key is included even when it is not held: its deferred press would
            // otherwise land next frame with no release after it. Index 0 is skipped as it stands
            // for no key.
            for (int k = 1; k < kKeyCount; ++k)
                if (keyHeld_[k] || isBlocked({KeyControl, k})) releases.push_back({EventKind::KeyRelease, k});
            for (int b = 0; b < kMouseButtonCount; ++b)
                if (mouseHeld_[b] || isBlocked({ButtonControl, b})) releases.push_back({EventKind::MouseRelease, b});
            // The mouse-driven finger is left out because it ends by itself when the release of
            // button 0 is applied.
            for (auto& t : touches_)
                if (!t.emulated && !Finished(t.touch.phase))
                    releases.push_back({EventKind::TouchCancel, t.touch.fingerId});
            // Covers a finger whose begin is deferred because its id ended this frame: no live
            // record exists for the loop above to find, so the cancel is lined up behind that
            // begin.
            for (auto& [cls, id] : blocked) {
                const TouchRecord* t = cls == FingerControl ? FindTouch(id) : nullptr;
                if (cls == FingerControl && (!t || Finished(t->touch.phase)))
                    releases.push_back({EventKind::TouchCancel, id});
            }
            // Inserted directly after the ReleaseAll, ahead of whatever was queued later, so a
            // press that follows it survives. The releases pass through the same deferral: a key
            // pressed this frame is released in the next.
            pending.insert(pending.begin() + static_cast<std::ptrdiff_t>(i) + 1, releases.begin(), releases.end());
            continue;
        }
        auto control = controlOf(e);
        // Skipping this test would let a later event overtake the deferred one and leave the
        // control in the wrong final state.
        if (control.first != None && isBlocked(control)) {
            deferred.push_back(e);
            continue;
        }
        if (!ApplyEvent(e)) {
            blocked.push_back(control);
            deferred.push_back(e);
        }
    }
    // Replaces the queue with the deferred events in their original order, so they run before
    // anything queued later. Nothing may call Queue during the loop, since this assignment would
    // discard it.
    queue_ = std::move(deferred);
}

// False when the event would undo a change this frame already made: it waits for the next frame.
bool Input::ApplyEvent(const RawEvent& e) {
    switch (e.kind) {
        case EventKind::KeyPress:
            if (keyUp_[e.control]) return false;
            // A repeated press while the key is held is accepted without raising keyDown_ again.
            if (!keyHeld_[e.control]) keyHeld_[e.control] = keyDown_[e.control] = true;
            return true;
        case EventKind::KeyRelease:
            if (keyDown_[e.control]) return false;
            // Releasing a key that is not held uses up the event and sets no flag.
            if (keyHeld_[e.control]) {
                keyHeld_[e.control] = false;
                keyUp_[e.control] = true;
            }
            return true;
        case EventKind::MouseMove:
            mousePosition_ = e.value;
            // Stays set from the first move, press or scroll on; until then BuildPointers leaves
            // the mouse out.
            mousePresent_ = true;
            return true;
        case EventKind::MousePress:
            if (mouseUp_[e.control]) return false;
            if (!mouseHeld_[e.control]) mouseHeld_[e.control] = mouseDown_[e.control] = true;
            mousePresent_ = true;
            return true;
        case EventKind::MouseRelease:
            if (mouseDown_[e.control]) return false;
            if (mouseHeld_[e.control]) {
                mouseHeld_[e.control] = false;
                mouseUp_[e.control] = true;
            }
            return true;
        case EventKind::Scroll:
            // Adds up within a frame: three events of 1 read as 3.
            scroll_ += e.value;
            mousePresent_ = true;
            return true;
        case EventKind::TouchBegin: {
            if (auto* t = FindTouch(e.control)) {
                if (Finished(t->touch.phase)) return false;  // the id is reused: begin next frame
                Log::Warning("Input: finger {} began while already down; the event is ignored", e.control);
                return true;
            }
            // visibleBefore starts false, so a finger consumed in the very frame it begins is left
            // out of the world's list instead of appearing as Canceled.
            TouchRecord r;
            r.touch = Touch{e.control, TouchPhase::Began, e.value, Vec2{0.f}};
            r.frameStart = e.value;
            touches_.push_back(r);
            return true;
        }
        case EventKind::TouchMove: {
            auto* t = FindTouch(e.control);
            if (!t || Finished(t->touch.phase)) {
                Log::Warning("Input: move of finger {}, which is not down; the event is ignored", e.control);
                return true;
            }
            // Several moves in one frame collapse into the last position. In the frame a finger
            // begins, a move changes its position but the phase stays Began and the delta stays
            // zero.
            t->touch.position = e.value;
            return true;
        }
        case EventKind::TouchEnd:
        case EventKind::TouchEndAt:
        case EventKind::TouchCancel: {
            auto* t = FindTouch(e.control);
            if (!t || Finished(t->touch.phase)) {
                Log::Warning("Input: end of finger {}, which is not down; the event is ignored", e.control);
                return true;
            }
            // Began lasts for a single frame, so an end arriving in that frame waits. A finger
            // that begins and ends within frame 5 reads Began in 5 and Ended in 6.
            if (t->touch.phase == TouchPhase::Began) return false;
            if (e.kind == EventKind::TouchEndAt) t->touch.position = e.value;
            t->touch.phase = e.kind == EventKind::TouchCancel ? TouchPhase::Canceled : TouchPhase::Ended;
            return true;
        }
        case EventKind::ReleaseAll:
            return true;
    }
    return true;
}

// Keeps one touch record with the mouse's id in step with button 0. Since a release is deferred
// when it shares a frame with its press, this finger also spends a full frame as Began before it
// can end.
void Input::UpdateEmulatedTouch() {
    TouchRecord* e = FindTouch(kMousePointerId);
    if (e && Finished(e->touch.phase)) return;
    if (!mouseAsTouch_) {
        if (e) e->touch.phase = TouchPhase::Canceled;
        return;
    }
    if (e) {
        e->touch.position = mousePosition_;
        if (!mouseHeld_[0]) e->touch.phase = TouchPhase::Ended;
        return;
    }
    bool realFinger = std::any_of(touches_.begin(), touches_.end(),
                                  [](const TouchRecord& t) { return !t.emulated && !Finished(t.touch.phase); });
    // Starting needs the press edge, not just a held button, so turning the mode on in the middle
    // of a press creates no finger. A real finger that is down also prevents it.
    if (mouseDown_[0] && !realFinger) {
        TouchRecord r;
        r.touch = Touch{kMousePointerId, TouchPhase::Began, mousePosition_, Vec2{0.f}};
        r.frameStart = mousePosition_;
        r.emulated = true;
        touches_.push_back(r);
    }
}

void Input::FinishTouches() {
    for (auto& t : touches_) {
        auto& touch = t.touch;
        if (touch.phase == TouchPhase::Began) {
            touch.deltaPosition = Vec2{0.f};
            continue;
        }
        // Measured from the start of the frame: from (10, 10) to (14, 10) gives (4, 0) and Moved.
        // Ended and Canceled touches get their delta too but keep their phase.
        touch.deltaPosition = touch.position - t.frameStart;
        if (!Finished(touch.phase))
            touch.phase = touch.deltaPosition != Vec2{0.f} ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    // A finger becomes primary only in the frame it begins. With fingers 0 and 1 down, lifting 0
    // does not promote 1; there is no primary until another finger begins.
    if (!primaryFinger_)
        for (auto& t : touches_)
            if (t.touch.phase == TouchPhase::Began) {
                primaryFinger_ = t.touch.fingerId;
                break;
            }
}

void Input::BuildPointers() {
    pointers_.clear();
    for (auto& t : touches_) {
        // Skipped because the mouse entry below carries the same id, which would otherwise appear
        // twice.
        if (t.emulated) continue;
        const auto phase = t.touch.phase;
        pointers_.push_back({t.touch.fingerId, t.touch.position, t.touch.deltaPosition, !Finished(phase),
                             phase == TouchPhase::Began, Finished(phase), phase == TouchPhase::Canceled});
    }
    // The mouse entry reflects button 0 alone and does not report a cancellation.
    if (mousePresent_)
        pointers_.push_back({kMousePointerId, mousePosition_, mousePosition_ - mouseFrameStart_, mouseHeld_[0],
                             mouseDown_[0], mouseUp_[0], false});
}

void Input::RebuildWorldTouches() const {
    if (!worldTouchesDirty_) return;
    worldTouchesDirty_ = false;
    worldTouches_.clear();
    for (auto& t : touches_) {
        if (!Consumed(t.touch.fingerId)) {
            // After the frame of consumption, SampleInput finds the finger consumed and clears
            // visibleBefore, so it appears as Canceled for that one frame and is then absent.
            worldTouches_.push_back(t.touch);
        } else if (t.visibleBefore) {
            // Taken by the UI after the world saw it: the world's gesture ends here.
            Touch canceled = t.touch;
            canceled.phase = TouchPhase::Canceled;
            worldTouches_.push_back(canceled);
        }
    }
}

// ---- actions ----

void Input::ActionStage::SampleInput() { input_.EvaluateActions(); }

void Input::Register(InputAction& action) {
    // A second entry for the same action would evaluate it twice per frame, and the second
    // evaluation would wipe out the press and release edges of the first.
    for (auto& r : actions_)
        if (r.Get() == &action) return;
    actions_.emplace_back(&action);
}

void Input::Unregister(InputAction& action) {
    std::erase_if(actions_, [&](const Ref<InputAction>& r) { return r.Get() == &action; });
}

const Input::TouchRecord* Input::PrimaryTouch() const { return primaryFinger_ ? FindTouch(*primaryFinger_) : nullptr; }

// Scalar bindings return their value in x. The memory slot belongs to one binding and keeps its
// last position between frames; freshMotion reports nonzero movement to the caller.
Vec2 Input::ReadBinding(const InputBinding& binding, Vec2& memory, bool& freshMotion) const {
    auto held = [this](Key k) { return KeyIndex(k) && keyHeld_[KeyIndex(k)] ? 1.f : 0.f; };
    const TouchRecord* primary = PrimaryTouch();
    if (primary && Consumed(primary->touch.fingerId)) primary = nullptr;

    switch (binding.kind) {
        case InputBindingKind::Key:
            return {held(binding.key), 0.f};
        case InputBindingKind::Composite2D: {
            Vec2 v{held(binding.right) - held(binding.left), held(binding.up) - held(binding.down)};
            // Right and up give (1, 1), scaled to about (0.71, 0.71) so diagonals are no stronger
            // than one key. Opposite keys cancel to zero, which must skip normalize because it
            // would divide by zero length.
            return v == Vec2{0.f} ? v : glm::normalize(v);
        }
        case InputBindingKind::MouseButton: {
            bool down = binding.mouseButton >= 0 && binding.mouseButton < kMouseButtonCount && !MouseHidden() &&
                        mouseHeld_[binding.mouseButton];
            return {down ? 1.f : 0.f, 0.f};
        }
        case InputBindingKind::PointerPosition:
        case InputBindingKind::PointerDelta: {
            // The primary finger, else the mouse while no finger is down; nothing while the source is consumed.
            bool fromMouse = !PrimaryTouch() && touches_.empty() && !MouseHidden();
            if (binding.kind == InputBindingKind::PointerPosition) {
                if (primary)
                    memory = primary->touch.position;
                else if (fromMouse)
                    memory = mousePosition_;
                // With no usable source the last position is returned, so the value holds instead
                // of snapping to the origin.
                return memory;
            }
            Vec2 d = primary ? primary->touch.deltaPosition : fromMouse ? mousePosition_ - mouseFrameStart_ : Vec2{0.f};
            // Equal deltas in successive frames, say (3, 0) twice, compare as unchanged although
            // the pointer kept moving. This flag makes EvaluateActions raise performed for both.
            freshMotion = d != Vec2{0.f};
            return d;
        }
        case InputBindingKind::PrimaryTouchPosition:
            if (primary) memory = primary->touch.position;
            return memory;
        case InputBindingKind::PrimaryTouchPress:
            return {primary && !Finished(primary->touch.phase) ? 1.f : 0.f, 0.f};
        case InputBindingKind::PrimaryTouchDelta: {
            Vec2 d = primary ? primary->touch.deltaPosition : Vec2{0.f};
            freshMotion = d != Vec2{0.f};
            return d;
        }
    }
    return Vec2{0.f};
}

void Input::EvaluateActions() {
    std::erase_if(actions_, [](const Ref<InputAction>& r) { return !r; });
    // Iterating over a copy lets handlers register or unregister actions without invalidating the
    // loops.
    const auto snapshot = actions_;

    // Every value first, so that any callback of this frame reads this frame's values.
    for (auto& ref : snapshot) {
        InputAction* a = ref.Get();
        if (!a || !a->Enabled()) continue;
        // Keeps remembered positions by binding index; added bindings start at zero.
        a->bindingMemory_.resize(a->bindings.size(), Vec2{0.f});
        const bool vector = a->expectedValue == InputValueType::Vector2;
        Vec2 best{0.f};
        float bestMagnitude = 0.f;
        bool fresh = false;
        for (size_t i = 0; i < a->bindings.size(); ++i) {
            bool motion = false;
            Vec2 raw = ReadBinding(a->bindings[i], a->bindingMemory_[i], motion);
            Vec2 v = vector ? raw : Vec2{raw.x, 0.f};
            float magnitude = vector ? glm::length(v) : std::abs(v.x);
            // The strongest binding wins and, as the comparison is strict, the earlier one wins a
            // tie. If all read zero, the value is zero with no fresh motion.
            if (magnitude > bestMagnitude) {
                best = v;
                bestMagnitude = magnitude;
                fresh = motion;
            }
        }
        a->previous_ = a->value_;
        a->value_ = best;
        a->freshMotion_ = fresh;
        const bool nowPressed = bestMagnitude >= InputAction::kPressPoint;
        // Edges compare with the state of the last evaluation, so pressed_ may be overwritten only
        // after both are computed.
        a->pressedThisFrame_ = nowPressed && !a->pressed_;
        a->releasedThisFrame_ = !nowPressed && a->pressed_;
        a->pressed_ = nowPressed;
        a->evaluated_ = true;
    }

    // Then the callbacks. A handler may disable or free any action, this one included.
    auto live = [](const Ref<InputAction>& ref) {
        InputAction* a = ref.Get();
        return a && a->Enabled() ? a : nullptr;
    };
    for (auto& ref : snapshot) {
        InputAction* a = live(ref);
        // An action that a handler enables between the passes has no value from this frame;
        // evaluated_ keeps it out until the next one.
        if (!a || !a->evaluated_) continue;
        a->evaluated_ = false;
        const bool zero = a->value_ == Vec2{0.f};
        const bool changed = a->value_ != a->previous_ || a->freshMotion_;
        const bool active = a->phase_ == InputActionPhase::Started || a->phase_ == InputActionPhase::Performed;
        bool start = false, perform = false, cancel = false;
        switch (a->type) {
            // Value readings of 0, 1, 1, 0 raise started and performed on the second, nothing on
            // the third and canceled on the fourth.
            case InputActionType::Value:
                if (!active)
                    start = perform = !zero;
                else if (zero)
                    cancel = true;
                else
                    perform = changed;
                break;
            // Button raises started and performed together once the press point is reached, stays
            // quiet while held, and is canceled when the magnitude drops below it.
            case InputActionType::Button:
                if (!active)
                    start = perform = a->pressed_;
                else
                    cancel = !a->pressed_;
                break;
            // PassThrough raises performed for each change, including the one back to zero,
            // without started or canceled.
            case InputActionType::PassThrough:
                perform = changed;
                break;
        }
        if (start) {
            a->phase_ = InputActionPhase::Started;
            a->Raise(a->started, InputActionPhase::Started);
            // The handler may have freed or disabled the action, so it is looked up again before a
            // is used for the next callback.
            if (!(a = live(ref))) continue;
        }
        if (perform) {
            a->phase_ = InputActionPhase::Performed;
            a->Raise(a->performed, InputActionPhase::Performed);
            if (!(a = live(ref))) continue;
        }
        if (cancel) {
            // The stored phase becomes Waiting while the callback is given Canceled, so the action
            // can start again on a later frame.
            a->phase_ = InputActionPhase::Waiting;
            a->Raise(a->canceled, InputActionPhase::Canceled);
        }
    }
}

}  // namespace engine
