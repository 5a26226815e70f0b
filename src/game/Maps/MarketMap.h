// A market standing on the travel map: its model, its entry trigger and its door and spawn events, with the
// animated view that plays them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/game/AnimatorVisualBase.h"

namespace Quenlo::Market::Maps {

class MarketMap : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> frontPosition;
    engine::Ref<engine::SceneObject> trigger;
    engine::Ref<engine::SceneObject> visual;

    engine::Event<> OnOpenDoor;
    engine::Event<> OnCloseDoor;
    engine::Event<> OnSpawn;

    engine::Transform* FrontPosition() const { return frontPosition ? &frontPosition->GetTransform() : nullptr; }
    void Construct();
    void Hide();
    void SetActiveTrigger(bool active);
    void OpenDoor() { OnOpenDoor.Invoke(); }
    void CloseDoor() { OnCloseDoor.Invoke(); }
    void Spawn() { OnSpawn.Invoke(); }

    static void Describe(engine::Schema<MarketMap>& s);
};

class MarketVisual : public Quenlo::Tillbrook::AnimatorVisualBase {
public:
    void Open();
    void Close();
    void Spawn();

    static void Describe(engine::Schema<MarketVisual>&) {}

protected:
    void SetUp() override;
    void Activate() override;
    void OnDisable() override;

private:
    engine::Ref<MarketMap> marketMap;
    engine::Ref<MarketMap> subscribed_;
};

}  // namespace Quenlo::Market::Maps
