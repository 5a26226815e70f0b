/*
 * Switches lamp spots through an animator flag and lets groups do so in random order. Spots
 * announce themselves through static events, so each subscribed group hears of every spot that
 * registers. A start event of the cycle sets the group's target state, and Restart then resets the
 * spots and runs Switch, which changes them one after another. The target state is kept so that
 * spots which join later can be matched to it.
 */
#include "src/game/DayNightCycle/LightSpots.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Types.h"
#include "src/game/DayNightCycle/CycleManager.h"

namespace Quenlo::Tillbrook::Visual {

void SingleLightSpot::Activate() {
    AnimatorVisualBase::Activate();
    StartRoutine(RegisterSoon());
}

// A spot deactivated within the wait never registers: its routine ends with the deactivation.
engine::Routine SingleLightSpot::RegisterSoon() {
    // A group whose Awake runs within this tenth of a second still hears the spot.
    co_await engine::Seconds{0.1f};
    OnSpotEnabled.Invoke(this);
}

// Raised even if the spot never got to register; the removal then finds no entry, unless the spot
// was authored into the list.
void SingleLightSpot::OnDisable() { OnSpotDisabled.Invoke(this); }

void SingleLightSpot::TurnOnLight() {
    if (auto* a = Animator()) a->SetBool(OnHash, true);
}

void SingleLightSpot::TurnOffLight() {
    if (auto* a = Animator()) a->SetBool(OnHash, false);
}

bool SingleLightSpot::IsOn() {
    auto* a = Animator();
    // A spot without an animator counts as off.
    return a && a->GetBool(OnHash);
}

void SingleLightSpot::Describe(engine::Schema<SingleLightSpot>& s) {
    s.Method("TurnOnLight", &SingleLightSpot::TurnOnLight).Method("TurnOffLight", &SingleLightSpot::TurnOffLight);
}

}  // namespace Quenlo::Tillbrook::Visual

namespace Quenlo::Tillbrook::DayNightCycle {

using Visual::SingleLightSpot;

void RandomEnableSpotLights::Awake() {
    CycleManager::OnStartNight.Add(this, &RandomEnableSpotLights::StartNight);
    CycleManager::OnStartDay.Add(this, &RandomEnableSpotLights::StartDay);
    SingleLightSpot::OnSpotEnabled.Add(this, &RandomEnableSpotLights::AddLightSpot);
    SingleLightSpot::OnSpotDisabled.Add(this, &RandomEnableSpotLights::RemoveLightSpot);
}

void RandomEnableSpotLights::OnDestroy() {
    CycleManager::OnStartNight.Remove(this, &RandomEnableSpotLights::StartNight);
    CycleManager::OnStartDay.Remove(this, &RandomEnableSpotLights::StartDay);
    SingleLightSpot::OnSpotEnabled.Remove(this, &RandomEnableSpotLights::AddLightSpot);
    SingleLightSpot::OnSpotDisabled.Remove(this, &RandomEnableSpotLights::RemoveLightSpot);
}

void RandomEnableSpotLights::AddLightSpot(SingleLightSpot* spot) {
    spots.emplace_back(spot);
    // A running Switch draws from a copy of the list and would not reach a newcomer, so it is lit
    // here.
    if (areLightsOn && spot) spot->TurnOnLight();
}

void RandomEnableSpotLights::RemoveLightSpot(SingleLightSpot* spot) {
    // Takes out the first match only: a spot held twice keeps its other entry.
    auto it = std::find_if(spots.begin(), spots.end(), [spot](const auto& s) { return s.Get() == spot; });
    if (it != spots.end()) spots.erase(it);
}

void RandomEnableSpotLights::StartNight(float) { EnableSpots(); }
void RandomEnableSpotLights::StartDay(float) { DisableSpots(); }

void RandomEnableSpotLights::EnableSpots() {
    // Tells the state the group is heading for; single spots may still be dark while Switch is
    // running.
    areLightsOn = true;
    Restart(true);
}

void RandomEnableSpotLights::DisableSpots() {
    areLightsOn = false;
    Restart(false);
}

// Every spot first shows the opposite look, then the routine switches them to `turnOn` one by one.
void RandomEnableSpotLights::Restart(bool turnOn) {
    // The previous run must end first, or it would go on switching spots towards the opposite
    // state.
    StopRoutine(switching);
    for (auto& ref : spots)
        if (auto* spot = ref.Get()) turnOn ? spot->TurnOffLight() : spot->TurnOnLight();
    switching = StartRoutine(Switch(turnOn));
}

engine::Routine RandomEnableSpotLights::Switch(bool turnOn) {
    if (spots.empty()) co_return;
    // A copy, so that drawn entries can be erased without taking the spots out of the group.
    std::vector<engine::Ref<SingleLightSpot>> working = spots;
    for (size_t count = 0; count < spots.size(); ++count) {
        // The wait comes before each spot, the first included: ten spots at the default delays
        // take 5 to 10 seconds.
        co_await engine::Seconds{engine::Random::Range(minDelay, maxDelay)};
        // Spots added meanwhile raise the loop's bound but not the copy; this check prevents a
        // draw from an empty list.
        if (working.empty()) co_return;
        const size_t index = engine::Random::Index(working.size());
        // A spot that has since been destroyed still uses up its turn and its wait.
        if (auto* spot = working[index].Get()) turnOn ? spot->TurnOnLight() : spot->TurnOffLight();
        // Erasing the drawn entry means that no entry is picked twice.
        working.erase(working.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void RandomEnableSpotLights::Describe(engine::Schema<RandomEnableSpotLights>& s) {
    // The list can be filled in authored data, so a group may own spots before any of them
    // registers.
    s.Field("spots", &RandomEnableSpotLights::spots)
        .Field("minDelay", &RandomEnableSpotLights::minDelay)
        .Field("maxDelay", &RandomEnableSpotLights::maxDelay)
        .Method("EnableSpots", &RandomEnableSpotLights::EnableSpots)
        .Method("DisableSpots", &RandomEnableSpotLights::DisableSpots);
}

}  // namespace Quenlo::Tillbrook::DayNightCycle

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::SingleLightSpot, "Quenlo.Tillbrook.Visual.SingleLightSpot",
                     Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::DayNightCycle::RandomEnableSpotLights,
                     "Quenlo.Tillbrook.DayNightCycle.RandomEnableSpotLights", engine::Behaviour)
