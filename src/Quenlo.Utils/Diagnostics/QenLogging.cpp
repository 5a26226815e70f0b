/*
 * Loads one shared settings asset on demand and serves its log switch through static calls, all of
 * which go through Instance.
 */
#include "src/Quenlo.Utils/Diagnostics/QenLogging.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

// A failed lookup leaves the reference empty, so the next call tries again.
QenLogging* QenLogging::Instance() {
    if (QenLogging* cached = instance.Get()) return cached;
    auto* rt = engine::Runtime::CurrentOrNull();
    auto* db = rt ? rt->FindService<engine::AssetDatabase>() : nullptr;
    instance.Reset(db ? db->Load<QenLogging>(ResourcePath) : nullptr);
    return instance.Get();
}

// Without the asset this reads false, although the field itself defaults to true.
bool QenLogging::ShowLogs() {
    QenLogging* i = Instance();
    return i && i->showLogs;
}

void QenLogging::SetShowLogs(bool show) {
    if (QenLogging* i = Instance()) i->showLogs = show;
}

void QenLogging::Describe(engine::Schema<QenLogging>& s) {
    s.Field("showLogs", &QenLogging::showLogs).Field("showDraws", &QenLogging::showDraws);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::QenLogging, "Quenlo.Utils.QenLogging", engine::DataAsset)
