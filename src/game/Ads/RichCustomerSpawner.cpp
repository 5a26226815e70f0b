/*
 * Decides each frame whether a new customer may appear, copies the template at the spawner's own
 * position and hands the copy a random waiting point. The count in spawneds is the gate: a spawn
 * raises it, and Update does nothing until it has fallen again. It falls through Despawn, which is
 * reached either from the customer's own OnDespawn event or, for one destroyed without that event,
 * from the static destroyed event matched against live.
 */
#include "src/game/Ads/RichCustomerSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/Quenlo.Utils/Timers/Timer.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/RichCustomer.h"

namespace Quenlo::Tillbrook::Ads {

void RichCustomerSpawner::Awake() {
    Customers::Customer::OnAnyCustomerDestroyed.Add(this, &RichCustomerSpawner::CustomerDestroyed);
}

void RichCustomerSpawner::OnDestroy() {
    Customers::Customer::OnAnyCustomerDestroyed.Remove(this, &RichCustomerSpawner::CustomerDestroyed);
}

void RichCustomerSpawner::CustomerDestroyed(Customers::Customer* customer) {
    // Despawn clears live, so a customer that has already despawned no longer matches when it is
    // destroyed later, and the count drops once, not twice.
    if (customer && customer == live.Get()) Despawn();
}

void RichCustomerSpawner::Update() {
    auto* ad = rewardVideoAd.Get();
    if (!ad || spawneds > 0) return;
    auto* timer = ad->Timer();
    if (timer && !timer->IsFinished()) return;
    if (auto* tutorial = mainTutorial.Get(); tutorial && !tutorial->IsDone()) {
        // A cooldown that runs out during the tutorial is reset rather than left finished, so it
        // does not count as elapsed once the tutorial is done.
        if (timer) timer->ResetTimer();
        return;
    }
    // A failed spawn raises no offer and leaves the timer alone, so the attempt is repeated on the
    // next frame.
    if (!SpawnRichCustomer()) return;
    ad->Offer();
}

Customers::Customer* RichCustomerSpawner::SpawnRichCustomer() {
    auto* original = richCustomerTemplate.Get();
    if (!original) return nullptr;
    // Without a point to wait at, the customer would stand at the door for ever and block every later one.
    std::vector<engine::SceneObject*> points;
    for (auto& ref : pointsToWaiting)
        if (auto* point = ref.Get()) points.push_back(point);
    if (points.empty()) {
        // Update comes back here every frame while no point exists, so the flag keeps this to one
        // warning per spawner.
        if (!warnedNoPoint)
            engine::Log::Warning("{}: no waiting point for the rich customer; none is spawned.", Owner().Name());
        warnedNoPoint = true;
        return nullptr;
    }
    auto& own = GetTransform();
    auto* object = GetRuntime().Instantiate(original->Owner(), own.Position(), own.Rotation());
    auto* customer = object ? object->GetComponent<Customers::Customer>() : nullptr;
    if (!customer) return nullptr;
    object->SetName(SpawnedName);
    ++spawneds;
    live.Reset(customer);
    customer->OnDespawn.Add(this, &RichCustomerSpawner::Despawn);
    auto* point = points[engine::Random::Index(points.size())];
    if (auto* rich = object->GetComponentInChildren<Customers::RichCustomer>()) rich->SetWaitingPoint(point);
    OnRichCustomerSpawned.Invoke();
    if (auto* channel = richCustomerSpawnedEvent.Get()) channel->Raise(this);
    return customer;
}

void RichCustomerSpawner::Despawn() {
    --spawneds;
    live.Reset();
}

void RichCustomerSpawner::Describe(engine::Schema<RichCustomerSpawner>& s) {
    s.Field("richCustomerSpawnedEvent", &RichCustomerSpawner::richCustomerSpawnedEvent)
        .Field("richCustomerTemplate", &RichCustomerSpawner::richCustomerTemplate)
        .Field("rewardVideoAd", &RichCustomerSpawner::rewardVideoAd)
        .Field("pointsToWaiting", &RichCustomerSpawner::pointsToWaiting)
        .Field("mainTutorial", &RichCustomerSpawner::mainTutorial);
}

}  // namespace Quenlo::Tillbrook::Ads

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Ads::RichCustomerSpawner, "Quenlo.Tillbrook.Ads.RichCustomerSpawner",
                     engine::Behaviour)
