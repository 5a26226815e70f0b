// The scene's holder of the outline normals cache.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Outlines/OutlineCache.h"

namespace Quenlo {

class OutlinesManager : public Quenlo::Utils::Singleton<OutlinesManager> {
public:
    engine::Ref<OutlineCache> Cache;  // authored

    static void Describe(engine::Schema<OutlinesManager>& s);
};

}  // namespace Quenlo
