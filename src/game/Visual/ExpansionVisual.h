// An expansion site's look: its construction area by day or night and by unlock, its remaining cost label,
// the reveal when it expands; and the shelf popup that shows once when its expansion is bought.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Utils/RequiresParent.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Singletons/EMarketPhase.h"
#include "src/game/TypedAnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Visual {

class ExpansionVisual : public TypedAnimatorVisualBase<Interactables::ExpansionBuyable> {
public:
    bool hideConstructionAreaInTheDay = false;
    bool hideConstructionAreaIfExpansionNotUnlocked = false;
    engine::Ref<engine::SceneObject> constructionArea;
    engine::Ref<engine::SceneObject> expansionVfx;
    engine::Ref<engine::ui::Text> expansionCoinText;
    bool autoRotateText = true;
    std::string coinTextPrefix;

    // The authoring aid: lays the cost label flat, turned to read along the site's parent.
    void ValidateInEditor();

    static void Describe(engine::Schema<ExpansionVisual>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;

private:
    void CheckConstructionArea();
    void PhaseChanged(Singletons::EMarketPhase) { CheckConstructionArea(); }
    void AboutToExpand();
    void MoneySpentChanged(int32_t paid, int32_t costRemaining);
    void WriteCoinText(int32_t costRemaining);
};

class BuyableShelfTextPopup : public Quenlo::Utils::RequiresParent<Interactables::ExpansionBuyable> {
public:
    bool unparentOnPlayAnimation = false;
    bool destroyAfterShowing = false;
    float destroyTimer = 1.f;

    static void Describe(engine::Schema<BuyableShelfTextPopup>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WaitThenBind();
    void Show();

    bool bound = false;
};

}  // namespace Quenlo::Tillbrook::Visual
