// A floating coin text under anything that announces coin amounts: shows each amount, optionally left
// behind where it was spawned and removed after a while.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Text.h"
#include "src/game/IAnimatedCoinText.h"
#include "src/game/TypedAnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Visual {

class CoinTextAnimated : public TypedAnimatorVisualBase<IAnimatedCoinText> {
public:
    engine::Ref<engine::ui::Text> coinText;
    std::string textPrefix;  // empty: the bare number
    bool unparentOnPlayAnimation = false;
    bool destroyAfterShowing = false;
    float destroyTimer = 1.f;

    void PlayCoinAnimation(int32_t amount);

    static void Describe(engine::Schema<CoinTextAnimated>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Tillbrook::Visual
