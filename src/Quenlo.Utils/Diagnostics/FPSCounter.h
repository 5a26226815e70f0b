// The frame-rate meter that ships in the game: the current and average frame rate on a label with the
// version, readable by the analytics layer and suspended by the ad layer while an ad covers the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Schema.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Utils::FPS {

class FPSCounter : public Quenlo::Utils::Singleton<FPSCounter> {
public:
    bool hideUI = false;
    engine::Ref<engine::ui::Text> uiText;
    float initializationIgnoreTime = 1.f;
    float updateFPSInterval = 0.25f;
    int limitForAverage = 512;

    std::vector<float> allFrameTimes;
    float lastFpsUpdate = 0.f;
    float fps = 0.f;
    std::string fpsDisplay;
    float average = 0.f;
    std::string averageDisplay;
    std::string version;
    float sum = 0.f;
    engine::Ref<engine::ui::Canvas> canvas;
    bool isStopped = false;

    // All act on the instance; without one they read 0 / false and do nothing.
    static float CurrentFPS();
    static float AverageFPS();
    static bool IsStopped();
    static void Stop();
    static void Continue();
    // Flips every direct child of the instance between active and inactive.
    static void Toggle();

    static void Describe(engine::Schema<FPSCounter>& s);

protected:
    bool SetUp() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ChangeScene(engine::Scene* previous, engine::Scene* next);
    bool subscribed = false;
};

}  // namespace Quenlo::Utils::FPS
