/*
 * Tracks a runtime's renderers and lights in two reference lists. Queries filter the lists through
 * LiveEnabled on each call, so their raw pointers are a snapshot to use at once, not to keep.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/RefList.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderRegistry* RenderRegistry::Find() {
    auto* rt = Runtime::CurrentOrNull();
    return rt ? rt->FindService<RenderRegistry>() : nullptr;
}

void RenderRegistry::Add(Renderer* r) { AddOnce(renderers_, r); }
void RenderRegistry::Remove(Renderer* r) { RemoveItem(renderers_, r); }
void RenderRegistry::Add(Light* l) { AddOnce(lights_, l); }
void RenderRegistry::Remove(Light* l) { RemoveItem(lights_, l); }

std::vector<Renderer*> RenderRegistry::Renderers() const { return LiveEnabled(renderers_); }
std::vector<Light*> RenderRegistry::Lights() const { return LiveEnabled(lights_); }

Light* RenderRegistry::MainDirectionalLight() const {
    Light* best = nullptr;
    // The strict comparison keeps the earlier light on a tie: intensities 1, 2, 2 pick the second.
    for (auto* l : LiveEnabled(lights_))
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace engine
