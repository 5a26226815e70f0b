// The income of the markets left behind: a button that fills over a stored cooldown and, once tapped, pays
// the franchise amount into the money resource in paced steps with flying coins.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransationEffect.h"
#include "src/Quenlo.SaveSystem/PersistentFloatBehaviour.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::NewMarkets {

class CollectFranchiseMoneyButton : public ShowHideChildren {
public:
    using TimerUpdateEvent = engine::Event<float>;       // seconds left
    using MoneyCollectedEvent = engine::Event<int32_t>;  // amount paid

    static inline TimerUpdateEvent OnTimerUpdated;
    static inline engine::Event<> OnTimerReset;
    static inline engine::Event<> OnCollectAllowed;
    static inline MoneyCollectedEvent OnCollectedMoney;
    // From a collect-allowed event until a collection finishes.
    static inline bool CanCollectNowAny = false;

    engine::Ref<Quenlo::SaveSystem::PersistentFloatBehaviour> persistentFloatBehaviour;
    engine::Ref<Quenlo::Bank::Resource> currency;
    engine::Ref<Quenlo::Upgrades::IntAttribute> moneyFromFranchisesAttribute;
    engine::Ref<Quenlo::Upgrades::FloatAttribute> secsCooldownFranchisesAttribute;
    std::vector<engine::Ref<engine::SceneObject>> shineVisuals;
    engine::Ref<engine::ui::Button> collectButton;
    engine::Ref<engine::ui::Image> radialFillImage;
    engine::Ref<engine::ui::Text> moneyValueText;
    engine::Ref<engine::ui::Text> timerValueText;
    std::string moneyPrefix;
    std::string timerPrefix;
    bool useKiloFormatter = true;
    engine::Ref<engine::SceneObject> profitsButton;
    engine::AnimationCurve pulseAnimation;
    engine::Ref<Quenlo::Bank::Effects::TransationEffect> currencyEffect;

    int32_t MoneyFromFranchises();
    float FranchiseMoneyCooldown();
    // Loaded from the stored settings on the first read.
    float TimeUntilCollectAllowed();
    void SetTimeUntilCollectAllowed(float value);
    float NormalizedTimer() { return 1.f - TimeUntilCollectAllowed() / FranchiseMoneyCooldown(); }
    bool IsThereMoneyToCollect();
    bool CanCollectNow() { return TimeUntilCollectAllowed() <= 0.f && MoneyFromFranchises() > 0; }
    bool InTransition() const { return inTransition; }

    void TryCollectMoneyNow();
    void ResetTimer();
    void ApplyTimePassedOffline(float timePassedDuringPause);
    void UpdateButtonVisual();
    void UpdateButtonVisual(float) { UpdateButtonVisual(); }
    void UpdateTimerText();
    // Pays `money` in `interactions` steps, `seconds` apart in all; the last step adds what the even shares
    // leave over, so the full amount is paid.
    engine::Routine CallEffects(int32_t interactions, int32_t money, float seconds);

    // The countdown as total minutes and seconds: 3725 s reads "62:05".
    static std::string FormatCountdown(float seconds);

    static void Describe(engine::Schema<CollectFranchiseMoneyButton>& s);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void CollectAllowed();
    void CollectedMoney(int32_t);
    void TransitionStart() { inTransition = true; }
    void PayStep(int32_t amount);
    // The wall-clock moment of the last stored countdown, beside its key, so time spent closed can be
    // subtracted when the button comes back.
    std::string StampKey() const;
    void StoreCountdown(float value);
    void ApplyTimeSinceStamp();

    engine::Ref<Quenlo::Bank::UIResourceComponent> uIResourceComponent;
    engine::Tween pulse;
    float cacheTimeUntilCollectAllowed = FLT_MAX;  // FLT_MAX: nothing loaded yet
    int32_t saveFrameDelay = 60;
    int32_t saveCount = 60;
    bool inTransition = false;
};

}  // namespace Quenlo::Tillbrook::NewMarkets
