/*
 * Plays an AnimatorController's states on an object. Before parameter values or the current state
 * are used, EnsureBound turns the controller's named parameters, states and transitions into
 * hashed slots and indices, rebuilding them when the controller or the size of one of its lists
 * changes. Advance runs one step on that data: it takes at most one transition, moves the state's
 * clock, samples the clip's tracks and delivers the events passed on the way. Enabling and
 * disabling add the animator to the runtime's AnimationSystem and remove it.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace engine {

void Animator::Describe(Schema<Animator>& s) {
    s.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

void Animator::OnEnable() { GetRuntime().Service<AnimationSystem>().Add(this); }

void Animator::OnDisable() {
    if (auto* system = GetRuntime().FindService<AnimationSystem>()) system->Remove(this);
}

// Drops the old binding first, so EnsureBound finds no match and carries nothing over. Setting the
// controller already in use therefore restarts it too.
void Animator::SetController(AnimatorController* c) {
    controller.Reset(c);
    bound_.Reset();
    boundToNothing_ = true;
    slots_.clear();
    resolved_.clear();
    state_ = -1;
    EnsureBound();
}

// Const because the getters call it as well, which is why the members it rebuilds are mutable.
void Animator::EnsureBound() const {
    AnimatorController* c = controller.Get();
    if (!c) {
        if (!boundToNothing_ || bound_.WasAssigned()) {
            bound_.Reset();
            slots_.clear();
            resolved_.clear();
            state_ = -1;
        }
        boundToNothing_ = true;
        return;
    }
    // Identity and the three list sizes are what is compared. An edit that leaves the sizes alone,
    // such as a new threshold, does not trigger a rebuild.
    bool same = bound_.Get() == c;
    if (same && boundCounts_[0] == c->parameters.size() && boundCounts_[1] == c->states.size() &&
        boundCounts_[2] == c->transitions.size())
        return;

    // When the same controller was edited, parameter values and the state survive the rebuild. The
    // state is carried over by name because inserting or removing states shifts the indices. For a
    // different controller both stay empty, which leads to the defaults below.
    std::vector<Slot> previous = same ? std::move(slots_) : std::vector<Slot>{};
    std::string previousState = same && state_ >= 0 && static_cast<size_t>(state_) < c->states.size()
                                    ? c->states[static_cast<size_t>(state_)].name
                                    : std::string{};
    slots_.clear();
    for (auto& p : c->parameters) {
        int32_t hash = p.NameHash();
        bool duplicate = false;
        // Slots are found by hash alone, so the first parameter with a given hash gets the slot
        // and later ones are skipped.
        for (auto& s : slots_) duplicate |= s.hash == hash;
        if (duplicate) continue;
        Slot slot{hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
        // A trigger starts unset whatever its defaultBool says.
        if (p.type == AnimatorParameterType::Trigger) slot.b = false;
        // An old value is kept only if the type is unchanged. A parameter turned from Float to Int
        // starts again from its default.
        for (auto& old : previous)
            if (old.hash == hash && old.type == p.type) slot = old;
        slots_.push_back(slot);
    }

    auto stateIndex = [&](const std::string& name) {
        for (size_t i = 0; i < c->states.size(); ++i)
            if (c->states[i].name == name) return static_cast<int>(i);
        return -1;
    };
    resolved_.clear();
    for (auto& t : c->transitions) {
        ResolvedTransition r{t.from.empty() ? -1 : stateIndex(t.from), stateIndex(t.to), t.hasExitTime, t.exitTime, {}};
        // An index of -1 means both an unknown name and, for from, any state. Testing t.from as
        // well keeps a misspelled source from matching every state. A transition with neither
        // conditions nor exit time is dropped because nothing would hold it back.
        bool valid = r.to >= 0 && (t.from.empty() || r.from >= 0) && (!t.conditions.empty() || t.hasExitTime);
        for (auto& cond : t.conditions) {
            int slot = -1;
            int32_t hash = AnimatorHash(cond.parameter);
            for (size_t i = 0; i < slots_.size(); ++i)
                if (slots_[i].hash == hash) slot = static_cast<int>(i);
            if (slot < 0) valid = false;
            r.conditions.push_back({slot, cond.mode, cond.threshold});
        }
        // Dropping transitions with an unresolved slot lets ConditionsHold and TakeTransition
        // index slots_ without a check.
        if (valid) resolved_.push_back(std::move(r));
    }

    bound_.Reset(c);
    boundToNothing_ = false;
    boundCounts_ = {c->parameters.size(), c->states.size(), c->transitions.size()};
    int keep = previousState.empty() ? -1 : stateIndex(previousState);
    // A state found again by name also keeps its clock; otherwise play starts at time 0 of the
    // default state.
    if (keep >= 0) {
        state_ = keep;
    } else {
        state_ = c->DefaultStateIndex();
        stateTime_ = 0.0;
    }
}

const std::vector<AnimatorParameter>& Animator::Parameters() const {
    static const std::vector<AnimatorParameter> none;
    AnimatorController* c = controller.Get();
    return c ? c->parameters : none;
}

// Returns null on a type mismatch, so SetFloat on an Int parameter does nothing. The pointer leads
// into slots_ and must not be kept, since a later rebuild replaces the elements.
Animator::Slot* Animator::FindSlot(int32_t hash, AnimatorParameterType type) {
    EnsureBound();
    for (auto& s : slots_)
        if (s.hash == hash) return s.type == type ? &s : nullptr;
    return nullptr;
}

const Animator::Slot* Animator::FindSlot(int32_t hash) const {
    EnsureBound();
    for (auto& s : slots_)
        if (s.hash == hash) return &s;
    return nullptr;
}

bool Animator::HasParameter(int32_t hash, AnimatorParameterType type) const {
    const Slot* s = FindSlot(hash);
    return s && s->type == type;
}
bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    return HasParameter(StringToHash(name), type);
}
bool Animator::HasParameter(int32_t hash) const { return FindSlot(hash) != nullptr; }
bool Animator::HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }

void Animator::SetFloat(int32_t hash, float value) {
    if (auto* s = FindSlot(hash, AnimatorParameterType::Float)) s->f = value;
}
void Animator::SetInteger(int32_t hash, int32_t value) {
    if (auto* s = FindSlot(hash, AnimatorParameterType::Int)) s->i = value;
}
void Animator::SetBool(int32_t hash, bool value) {
    if (auto* s = FindSlot(hash, AnimatorParameterType::Bool)) s->b = value;
}
void Animator::SetTrigger(int32_t hash) {
    if (auto* s = FindSlot(hash, AnimatorParameterType::Trigger)) s->b = true;
}
void Animator::ResetTrigger(int32_t hash) {
    if (auto* s = FindSlot(hash, AnimatorParameterType::Trigger)) s->b = false;
}

float Animator::GetFloat(int32_t hash) const {
    const Slot* s = FindSlot(hash);
    return s && s->type == AnimatorParameterType::Float ? s->f : 0.f;
}
int32_t Animator::GetInteger(int32_t hash) const {
    const Slot* s = FindSlot(hash);
    return s && s->type == AnimatorParameterType::Int ? s->i : 0;
}
bool Animator::GetBool(int32_t hash) const {
    const Slot* s = FindSlot(hash);
    return s && s->type == AnimatorParameterType::Bool ? s->b : false;
}
bool Animator::IsTriggerSet(int32_t hash) const {
    const Slot* s = FindSlot(hash);
    return s && s->type == AnimatorParameterType::Trigger ? s->b : false;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    EnsureBound();
    AnimatorController* c = controller.Get();
    if (!c || state_ < 0) return none;
    return c->states[static_cast<size_t>(state_)].name;
}

float Animator::CurrentStateLength() const {
    EnsureBound();
    AnimatorController* c = controller.Get();
    if (!c || state_ < 0) return 0.f;
    return c->states[static_cast<size_t>(state_)].clip.length;
}

float Animator::CurrentStateNormalizedTime() const {
    // Must come before state_ and stateTime_ are read, because it calls EnsureBound, which may
    // change both.
    float length = CurrentStateLength();
    if (state_ < 0) return 0.f;
    if (length <= 0.f) return 1.f;
    return static_cast<float>(stateTime_ / length);
}

// Expects a valid state index. The clock is kept in seconds: 0.5 in a clip of 2 seconds starts at
// 1.0, and a clip without length starts at 0.
void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    AnimatorController* c = controller.Get();
    float length = c ? c->states[static_cast<size_t>(state)].clip.length : 0.f;
    stateTime_ = static_cast<double>(normalizedTime) * (length > 0.f ? length : 0.f);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureBound();
    AnimatorController* c = controller.Get();
    if (!c) return;
    for (size_t i = 0; i < c->states.size(); ++i)
        if (c->states[i].name == stateName) return Enter(static_cast<int>(i), normalizedTime);
    Log::Warning("Animator on '{}': controller '{}' has no state '{}'", Owner().Name(), c->Name(), stateName);
}

bool Animator::ConditionsHold(const ResolvedTransition& t) const {
    // An empty list holds, which leaves a transition with only an exit time to the test in
    // TakeTransition.
    for (auto& cond : t.conditions) {
        const Slot& s = slots_[static_cast<size_t>(cond.slot)];
        float v = s.type == AnimatorParameterType::Float ? s.f : static_cast<float>(s.i);
        bool holds = false;
        switch (cond.mode) {
            case AnimatorConditionMode::If:
                holds = s.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !s.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = v > cond.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = v < cond.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = v == cond.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v != cond.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// The first usable transition in list order wins, so the order in the controller is the priority,
// also between those from any state and those from a named one.
bool Animator::TakeTransition() {
    for (auto& t : resolved_) {
        // A transition from any state is skipped while its target is already playing; otherwise it
        // would restart that state for as long as its conditions hold.
        if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
        if (t.hasExitTime) {
            // In double precision: a float rounds a time just short of the end up to it, skipping its events.
            double length = controller.Get()->states[static_cast<size_t>(state_)].clip.length;
            // The ratio is not wrapped, so an exit time once reached stays reached. In a clip of 2
            // seconds, exitTime 0.75 opens at 1.5 seconds and remains open in later loops. A clip
            // without length counts as 1.
            double normalized = length > 0.0 ? stateTime_ / length : 1.0;
            if (normalized < t.exitTime) continue;
        }
        if (!ConditionsHold(t)) continue;
        // Triggers are cleared only once the whole transition is accepted, so a trigger stays set
        // while another condition or the exit time still blocks it.
        for (auto& cond : t.conditions) {
            Slot& s = slots_[static_cast<size_t>(cond.slot)];
            if (s.type == AnimatorParameterType::Trigger) s.b = false;
        }
        Enter(t.to, 0.f);
        return true;
    }
    return false;
}

void Animator::Advance(double dt) {
    EnsureBound();
    AnimatorController* c = controller.Get();
    if (!c || state_ < 0) return;
    // Runs before the clock moves, so exit times are judged by where the last step ended, and a
    // newly entered state receives the whole of dt.
    TakeTransition();

    const AnimatorState& state = c->states[static_cast<size_t>(state_)];
    float multiplier = speed * state.speed;
    // GetFloat returns 0 for a missing parameter, which would stop the state, so its presence is
    // tested first.
    if (!state.speedParameter.empty() && HasParameter(state.speedParameter, AnimatorParameterType::Float))
        multiplier *= GetFloat(state.speedParameter);
    double step = dt * multiplier;
    // Written as a negation so that NaN returns too. At zero or negative speed the clock stands
    // still and neither tracks nor events are handled, though a transition may already have been
    // taken.
    if (!(step > 0.0) || !std::isfinite(step)) return;

    std::vector<detail::PassedEvent> passed;
    detail::CollectPassedEvents(state.clip, stateTime_, stateTime_ + step, passed);
    stateTime_ += step;
    // Guards against this animator being destroyed or disabled during the calls below. self is
    // tested first because IsActiveAndEnabled needs a living object.
    Ref<Animator> self(this);
    if (!detail::SampleTracks(Owner(), state.clip, stateTime_, reportedTracks_)) return;
    if (!self || !IsActiveAndEnabled() || passed.empty()) return;
    // Taken before the first event, so the loop does not touch c after a handler has run.
    std::string source = c->Name();
    for (auto& p : passed) {
        if (!detail::DeliverEvent(Owner(), p.event, reportedEvents_, source)) return;
        if (!self || !IsActiveAndEnabled()) return;
    }
}

// ---- the system ----

AnimationSystem::AnimationSystem(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }
AnimationSystem::~AnimationSystem() { runtime_.RemoveSystem(this); }

void AnimationSystem::Add(Animator* a) { animators_.emplace_back(a); }

void AnimationSystem::Remove(Animator* a) {
    // Also drops references whose animator no longer exists, so stale entries go with the next
    // removal.
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return !r || r.Get() == a; });
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Animator, "Animator", engine::Behaviour)
