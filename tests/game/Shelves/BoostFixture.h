// An exotic shelf with its boost, countdown and world-space boost button (indicator on the indicator
// canvas), and a rewarded-video placement on the simulated publisher SDK.
#pragma once

#include "ShelvesFixture.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationMethod.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/BoostShelfButton.h"
#include "src/game/Shelves/BoostShelfRvButton.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Shelves/ShelfBoostVisual.h"
#include "src/game/UI/IndicatorCanvas.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace shelvestest {

using Quenlo::Tillbrook::Shelves::BoostShelfRvButton;
using Quenlo::Tillbrook::Shelves::ShelfBoost;

// Assembles a shelf that can be boosted by tapping a button backed by a rewarded video, so tests
// can tap and look at the result. The constructor sets up the ad chain first, then the indicator
// canvas and template, then the shelf with its timer, boost and button, and finally runs one
// frame. The helpers reach the spawned indicator through the button, so they work only once that
// indicator exists.
class BoostTest : public ShelvesTest {
protected:
    BoostTest() {
        hub = rt().CreateAsset<Quenlo::Monetizations::Monetization>("Hub");
        auto* adapter = rt().CreateAsset<Quenlo::Monetizations::PVLMonetization>("PVL");
        hub->Methods.push_back(
            {engine::Ref<Quenlo::Monetizations::MonetizationMethod>(adapter), engine::Platform::LinuxPlayer});
        ad = rt().CreateAsset<Quenlo::Monetizations::RewardVideoAd>("BoostAd");
        ad->monetization.Reset(hub);
        hub->ads.emplace_back(ad);
        // Runs after the method and the ad have been put into the hub's lists.
        hub->Init();
        // A show time of zero lets the video end without stepping the clock for it.
        sdk().Settings().rewardedVideo.showSeconds = 0.f;
        sdk().RequestLoad(engine::AdKind::RewardedVideo, true);
        tuning->shelfParameters.boostAutoFillSpeed = 2.f;
        tuning->shelfParameters.boostEffectMaxDuration = 5.f;

        auto& canvasObject = rt().CreateObject("Indicators");
        canvasObject.AddComponent<engine::ui::Canvas>();
        canvasObject.AddComponent<Quenlo::Tillbrook::UI::IndicatorCanvas>();
        // The template is created dormant: it serves as the source for the spawned indicator and
        // is not meant to take part in the scene itself.
        indicatorTemplate = &rt().CreateDormantObject("BoostIndicator", nullptr, *rt().ActiveScene());
        indicatorTemplate->AddComponent<engine::ui::RectTransform>();
        indicatorTemplate->AddComponent<engine::ui::Button>();
        auto& badge = rt().CreateDormantObject("WatchAd", &indicatorTemplate->GetTransform(), *rt().ActiveScene());
        indicatorTemplate->AddComponent<Quenlo::Tillbrook::BoostShelfButton>()->watchAdBaseSceneObject.Reset(&badge);

        exotic = Product("Caviar");
        looked = MakeShelf(exotic, 6, 0, {}, engine::Vec3(0.f), true, false);
        plain = rt().CreateAsset<engine::Material>("Plain");
        shiny = rt().CreateAsset<engine::Material>("Shiny");
        // All meshes start on one known material, so a change to the shiny one can be told apart.
        for (auto* mesh : looked.meshes) mesh->SetSharedMaterial(plain);
        looked.look->Owner().AddComponent<Quenlo::Tillbrook::Shelves::ShelfBoostVisual>()->boostedMaterial.Reset(shiny);
        auto& object = looked.shelf->Owner();
        // The countdown must not start by itself when the shelf is activated; it is left for the
        // boost to start.
        object.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>()->playOnStart = false;
        boost = object.AddComponent<ShelfBoost>();
        boost->shelfBoostAd.Reset(ad);
        auto& buttonObject = rt().CreateObject("BoostButton", &object.GetTransform());
        buttonObject.AddComponent<Quenlo::Tillbrook::UI::SpawnIndicatorInCanvas>()->indicatorTemplate.Reset(
            indicatorTemplate);
        button = buttonObject.AddComponent<BoostShelfRvButton>();
        button->rewardVideoAd.Reset(ad);
        // Activation comes last, when the boost, the ad references and the button child are all in
        // place.
        object.SetActive(true);
        rt().Step(kFrame);
    }
    // Tears the runtime down while this fixture's members still exist; the base class destructors
    // run only after this body.
    ~BoostTest() override { runtime_.reset(); }

    engine::SimulatedPublisherSdk& sdk() { return *engine::SimulatedPublisherSdk::Find(rt()); }
    // Nothing on the way is checked for null, so this must not be called before the indicator has
    // been spawned.
    engine::SceneObject* Indicator() { return &button->IndicatorSpawn()->Indicator()->Owner(); }
    engine::SceneObject* Badge() { return button->IndicatorButton()->watchAdBaseSceneObject.Get(); }
    // Fires the click event directly, without going through pointer input or hit testing.
    void Tap() { button->IndicatorButton()->Button()->onClick.Invoke(); }
    // Looks in the list that ShelvesManager shares through a static call, comparing products by
    // address and not by name.
    bool Sells(Quenlo::Bank::Resource* product) {
        auto& available = ShelvesManager::AvailableResources();
        return std::find(available.begin(), available.end(), product) != available.end();
    }

    Quenlo::Monetizations::Monetization* hub = nullptr;
    Quenlo::Monetizations::RewardVideoAd* ad = nullptr;
    engine::SceneObject* indicatorTemplate = nullptr;
    Quenlo::Bank::Resource* exotic = nullptr;
    engine::Material* plain = nullptr;
    engine::Material* shiny = nullptr;
    LookedShelf looked{};
    ShelfBoost* boost = nullptr;
    BoostShelfRvButton* button = nullptr;
};

}  // namespace shelvestest
