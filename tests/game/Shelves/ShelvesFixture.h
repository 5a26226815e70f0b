// Shelves with a look (one mesh a place, customer spots), boxes of products, a stub pair of hands that
// carries them, and a walkable floor for the spots' mesh test.
#pragma once

#include <string>
#include <vector>

#include "../MarketFixture.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Interactables/IInteractable.h"
#include "src/game/Shelves/ShelfInteractionArea.h"
#include "src/game/Shelves/ShelfVisual.h"

namespace shelvestest {

using Quenlo::Tillbrook::Interactables::BoxBehavior;
using Quenlo::Tillbrook::Shelves::Shelf;
using Quenlo::Tillbrook::Shelves::ShelfInteractionArea;
using Quenlo::Tillbrook::Shelves::ShelfVisual;
using Quenlo::Tillbrook::Shelves::ShelvesManager;

// The player's side of a shelf interaction, over a list of carried boxes (bottom first).
class StubHands : public Quenlo::Tillbrook::Interactables::IInteractor {
public:
    std::vector<engine::Ref<BoxBehavior>> boxes;
    const std::vector<engine::Ref<BoxBehavior>>& GrabbedObjects() const override { return boxes; }
    bool IsEmptyHanded() const override { return boxes.empty(); }
};

class ShelvesTest : public markettest::MarketTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    ShelvesTest() { manager = &Add<ShelvesManager>("Shelves"); }

    struct LookedShelf {
        Shelf* shelf;
        ShelfVisual* look;
        std::vector<engine::MeshRenderer*> meshes;
        std::vector<ShelfInteractionArea*> spots;
    };

    // A shelf at `at` facing +z, with `places` product meshes 0.2 apart and a spot at each of `spots`
    // (world positions).
    LookedShelf MakeShelf(Quenlo::Bank::Resource* product, int32_t places, int32_t units,
                          const std::vector<engine::Vec3>& spots = {}, engine::Vec3 at = engine::Vec3(0.f),
                          bool exotic = false, bool activate = true) {
        auto& object = rt().CreateObject("Shelf" + std::to_string(++shelves));
        object.GetTransform().SetPosition(at);
        object.SetActive(false);
        auto* stock = AddStock(object, product, places, units);
        LookedShelf out{};
        auto& lookObject = rt().CreateObject("Look", &object.GetTransform());
        out.look = lookObject.AddComponent<ShelfVisual>();
        for (int32_t i = 0; i < places; ++i) {
            auto& anchor = rt().CreateObject("Place" + std::to_string(i), &lookObject.GetTransform());
            anchor.GetTransform().SetLocalPosition({0.2f * static_cast<float>(i), 1.f, 0.f});
            auto& mesh = rt().CreateObject("Product" + std::to_string(i), &anchor.GetTransform());
            out.meshes.push_back(mesh.AddComponent<engine::MeshRenderer>());
            out.look->shelfProducts.emplace_back(out.meshes.back());
        }
        for (auto& p : spots) {
            auto& spot = rt().CreateObject("Spot", &lookObject.GetTransform());
            spot.GetTransform().SetPosition(p);
            auto* trigger = spot.AddComponent<engine::BoxCollider>();
            trigger->SetTrigger(true);
            out.spots.push_back(spot.AddComponent<ShelfInteractionArea>());
        }
        out.shelf = object.AddComponent<Shelf>();
        out.shelf->inventory.Reset(stock);
        out.shelf->isExotic = exotic;
        if (activate) object.SetActive(true);
        return out;
    }

    BoxBehavior& MakeBox(Quenlo::Bank::Resource* product, int32_t units, engine::Vec3 at = engine::Vec3(0.f)) {
        auto& object = rt().CreateObject("Box" + std::to_string(++boxes));
        object.GetTransform().SetPosition(at);
        object.SetActive(false);
        auto* box = object.AddComponent<BoxBehavior>();
        box->resources.emplace_back(product);
        box->customBoxValue = units;
        object.SetActive(true);
        return *box;
    }

    Quenlo::Tutorials::Tutorial& DoneTutorial() {
        auto* tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("ShelfTutorial" + std::to_string(++tutorials));
        tutorial->SetIndex(0);  // no steps: at the end already
        return *tutorial;
    }

    // A 40 x 40 walkable floor round the origin.
    void MakeFloor() {
        auto& level = rt().CreateObject("Level");
        level.AddComponent<engine::NavMeshSurface>();
        auto& floor = rt().CreateObject("Floor", &level.GetTransform());
        floor.GetTransform().SetPosition({0.f, -0.5f, 0.f});
        floor.AddComponent<engine::BoxCollider>()->SetSize({40.f, 1.f, 40.f});
        floor.AddComponent<engine::NavigationStatic>();
    }

    // Past the start-up: one frame, then the 0.9 s before the shelf accepts interactions.
    void SettleShelves() { rt().StepSeconds(1.0, kFrame); }

    ShelvesManager* manager = nullptr;
    int shelves = 0, boxes = 0, tutorials = 0;
};

}  // namespace shelvestest
