/*
 * Gives component classes and looked-up types small numbers and keeps the tables, indexed by both,
 * that answer whether a class is a given type. The tables are shared global state and grow as new
 * ids appear. The rest forwards component queries to the owner and turns changes of a behaviour's
 * enabled flag, routines and phases into calls on the runtime.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/HierarchyVersion.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
uint32_t NextLookupTypeId() {
    static uint32_t next = 0;
    return next++;
}

namespace {
uint32_t tableLength = 16;  // of every type's table: more than the highest class id given out

int8_t* Regrown(int8_t* table, uint32_t oldLength, uint32_t length) {
    // The trailing () zeroes the new entries, which marks them as not yet known.
    auto* grown = new int8_t[length]();
    if (table) std::copy(table, table + oldLength, grown);
    delete[] table;
    return grown;
}
}  // namespace

uint32_t ClassIdOf(const Component& c) {
    // Never destroyed, so lookups made from static destructors can still use it.
    static auto& classes = *new std::unordered_map<std::type_index, uint32_t>();
    auto [it, added] = classes.try_emplace(std::type_index(typeid(c)), static_cast<uint32_t>(classes.size() + 1));
    // Lookups index without a bounds check, so the tables grow before the id is returned: id 16
    // does not fit a length of 16, which becomes 32.
    if (added && it->second >= tableLength) {
        uint32_t length = tableLength * 2;
        for (uint32_t t = 0; t < knownTables.types; ++t)
            knownTables.byType[t] = Regrown(knownTables.byType[t], tableLength, length);
        tableLength = length;
    }
    return it->second;
}

const int8_t* AddKnownTable(uint32_t typeId) {
    uint32_t types = std::max(typeId + 1, knownTables.types * 2);
    auto** byType = new int8_t*[types];
    std::copy(knownTables.byType, knownTables.byType + knownTables.types, byType);
    // Fills each new slot, not just the one asked for, because KnownFor compares the id with the
    // count alone. Asking for type 4 when there are 4 makes 8 tables.
    for (uint32_t t = knownTables.types; t < types; ++t) byType[t] = new int8_t[tableLength]();
    delete[] knownTables.byType;
    knownTables.byType = byType;
    knownTables.types = types;
    return byType[typeId];
}

void SetKnown(uint32_t typeId, uint32_t classId, int8_t isA) {
    // Called for its side effect: it adds the table if this type has none yet.
    KnownFor(typeId);
    knownTables.byType[typeId][classId] = isA;
}
}  // namespace detail

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Runtime& Component::GetRuntime() const { return owner_->GetRuntime(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    detail::TouchHierarchy();
    // Not yet on an object: the flag is all there is until it is added.
    SceneObject* o = owner_;
    // The flag stays changed even when no enable or disable call follows.
    if (!o || !o->IsLive() || !o->ActiveInHierarchy() || IsDestroying()) return;
    auto& rt = GetRuntime();
    if (enabled)
        rt.EnableBehaviour(*this);
    else
        rt.DisableBehaviour(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && !IsDestroying();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // An object on its way out (a destroy, an unload, the quit) starts nothing, and that is no mistake:
    // the handlers of its own teardown ask for it.
    if (Owner().IsDestroying() || IsDestroying()) return {};
    if (!Owner().ActiveInHierarchy()) {
        Log::Warning("Routine couldn't be started because the object '{}' is inactive", Owner().Name());
        return {};
    }
    // Started under this behaviour, the same key StopAllRoutines passes.
    return GetRuntime().Routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (!handle) return;
    GetRuntime().Routines().Stop(handle);
    // Clearing the caller's handle makes a second stop do nothing.
    handle = {};
}

void Behaviour::StopAllRoutines() { GetRuntime().Routines().StopAll(this); }

void Behaviour::LeavePhase(int phase) {
    // One bit per phase, so phase 2 sets the value 4; it is recorded even without an owner.
    unusedPhases_ |= static_cast<uint8_t>(1u << phase);
    if (owner_) GetRuntime().RemoveFromPhase(*this, phase);
}

}  // namespace engine
