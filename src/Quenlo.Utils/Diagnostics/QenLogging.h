// The logging-settings asset; its logging and drawing operations do nothing in this build.
#pragma once

#include <string_view>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

class QenLogging : public engine::DataAsset {
public:
    static constexpr std::string_view ResourcePath = "Quenlo/QenLogging";
    static constexpr engine::Color defaultColor = engine::Color::White();

    bool showLogs = true;
    bool showDraws = true;

    // The cached asset, or on first use the one at ResourcePath; nothing when there is none.
    static QenLogging* Instance();
    static bool ShowLogs();
    static void SetShowLogs(bool show);

    static void Log(std::string_view) {}
    static void DrawLine(const engine::Vec3&, const engine::Vec3&) {}
    static void DrawLine(const engine::Vec3&, const engine::Vec3&, const engine::Color&) {}
    static void ClearLogConsole() {}

    static void Describe(engine::Schema<QenLogging>& s);

private:
    static inline engine::Ref<QenLogging> instance;
};

}  // namespace Quenlo::Utils
