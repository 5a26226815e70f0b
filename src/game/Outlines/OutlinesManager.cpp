#include "src/game/Outlines/OutlinesManager.h"
#include "engine/core/Types.h"

namespace Quenlo {

void OutlinesManager::Describe(engine::Schema<OutlinesManager>& s) { s.Field("Cache", &OutlinesManager::Cache); }

}  // namespace Quenlo

ENGINE_REGISTER_TYPE(Quenlo::OutlinesManager, "Quenlo.OutlinesManager", Quenlo::Utils::SingletonBase)
