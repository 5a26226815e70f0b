// The base of the assets that turn what happens in the game into calls on the analytics manager.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::KPI {

class KPIManager;

class KPISubscriber : public engine::DataAsset {
public:
    // Set by the manager before every call that needs it.
    engine::Ref<KPIManager> manager;

    virtual void SubscribeToEvents(KPIManager* kpiManager) = 0;
    virtual void LateSubscribeToEvents(KPIManager*) {}
    virtual void UnsubscribeToEvents(KPIManager* kpiManager) = 0;
    virtual void Tick() = 0;
    virtual void ApplicationPaused(bool paused) = 0;

    void InitializeManager(KPIManager* kpiManager);
};

}  // namespace Quenlo::KPI
