// An older frame-rate display kept in the debug options: the same figures as the frame-rate meter, also
// written into their own labels, without the singleton or the stop switch.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Schema.h"
#include "engine/ui/Text.h"

namespace Quenlo::Kilnworth::DebugOptions {

class FPSDisplay : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> fpsValue;
    engine::Ref<engine::ui::Text> averageValue;
    engine::Ref<engine::ui::Text> tenPercentValue;
    engine::Ref<engine::ui::Text> onePercentValue;
    float initializationIgnoreTime = 1.f;
    float updateFPSInterval = 0.25f;
    float updateLowerValuesInterval = 1.f;
    std::vector<float> allFrameTimes;
    float lastLowerValuesUpdate = 0.f;
    float lastFpsUpdate = 0.f;
    int limitForAverage = 512;
    float fps = 0.f;
    std::string fpsDisplay;
    float average = 0.f;
    std::string averageDisplay;
    std::string version;
    engine::Ref<engine::ui::Text> uiText;

    // The list's count over the sum of its values (0 for an empty list).
    static float GetMean(const std::vector<float>& values);

    static void Describe(engine::Schema<FPSDisplay>& s);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ChangeScene(engine::Scene* previous, engine::Scene* next);
    float sum = 0.f;
};

}  // namespace Quenlo::Kilnworth::DebugOptions
