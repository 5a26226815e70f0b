// The drawable state of a runtime: the enabled renderers and lights, kept as they are enabled and
// disabled, so the window draws them without walking the scenes every frame; and the ambient light.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Renderer;
class Light;

class RenderRegistry : public RuntimeService {
public:
    static RenderRegistry& Of(Runtime& runtime) { return runtime.Service<RenderRegistry>(); }
    static RenderRegistry* Find();  // of the current runtime, when it has one

    Color ambientColor{0.45f, 0.45f, 0.5f, 1.f};

    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Light* l);
    void Remove(Light* l);

    // Enabled and active, in the order they were enabled.
    std::vector<Renderer*> Renderers() const;
    std::vector<Light*> Lights() const;
    // The brightest enabled directional light (the first of equals), or nullptr.
    Light* MainDirectionalLight() const;

private:
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<Light>> lights_;
};

}  // namespace engine
