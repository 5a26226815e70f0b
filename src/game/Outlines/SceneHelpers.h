// Two small scene helpers: a helper mesh hidden when the game runs, and a volume that destroys whatever
// enters it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Renderer.h"

class HideMyMeshOnPlay : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> renderer;

protected:
    void Awake() override;
};

class KillPlane : public engine::Behaviour {
protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
