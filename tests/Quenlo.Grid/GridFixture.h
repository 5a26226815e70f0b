// A 3 x 3 land board built in code on a layout grid of 2 x 2 cells: each cell with its place, its unlock
// level and camera order, a land paid in money and a look; the board with the player level, the experience
// grant and the level-up reveal over two cameras and target groups.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/cameras/TargetGroup.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Grid.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Application.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Grid/AnimationLogic.h"
#include "src/Quenlo.Grid/BuyableLand.h"
#include "src/Quenlo.Grid/CellTransform.h"
#include "src/Quenlo.Grid/GridBehaviour.h"
#include "src/Quenlo.Grid/GridCell.h"
#include "src/Quenlo.Grid/GridLevelAnimation.h"
#include "src/Quenlo.Grid/UnlockerCell.h"
#include "src/Quenlo.Grid/Upgrades/XPForBuyland.h"
#include "src/Quenlo.Grid/VisualLand.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace grid_test {

using namespace Quenlo::Grid;

struct CellSpec {
    int level = 0;
    int price = 10;
    int cameraOrder = 0;
    bool active = false;
};

class GridTest : public engine::testing::RuntimeTest {
protected:
    GridTest() { engine::StoredSettings::CloseCurrent(); }
    ~GridTest() override {
        runtime_.reset();
        engine::StoredSettings::CloseCurrent();
    }

    // Cells by (x, z); unlisted cells take the default spec.
    void Build(std::map<std::pair<int, int>, CellSpec> specs = {}) {
        if (!rt().ActiveScene()) rt().SetActiveScene(rt().CreateScene("Market"));
        money = rt().CreateAsset<Quenlo::Bank::Resource>("Money");
        money->initialValue = 100;
        playerLevel = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("PlayerLevel");
        xp = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("XP");
        auto& layout = rt().CreateObject("Layout");
        layout.AddComponent<engine::Grid>()->cellSize = {2.f, 1.f, 2.f};

        auto& root = rt().CreateDormantObject("Board", nullptr, *rt().ActiveScene());
        board = root.AddComponent<GridBehaviour>();
        board->levelUpgrade.Reset(playerLevel);
        if (boardId != 0) {
            auto* id = rt().CreateAsset<Quenlo::Upgrades::IntAttribute>("BoardId");
            id->hasStaticValues = true;
            id->staticAttributeValues = {boardId};
            id->upgrade.Reset(rt().CreateAsset<Quenlo::Upgrades::Upgrade>("BoardIdLevel"));
            board->idAttribute.Reset(id);
        }
        root.AddComponent<Upgrades::XPForBuyland>()->upgrade.Reset(xp);
        animation = root.AddComponent<GridLevelAnimation>();
        animation->xpUpgrade.Reset(xp);
        animation->animationLogic.Reset(rt().CreateAsset<BaseAnimationLogic>("Logic"));
        animation->delayToStart = animation->timeBeforeAnimation = animation->timeAfterAnimation = 0.1f;
        for (int i = 0; i < 2; ++i) {
            auto& cam =
                rt().CreateDormantObject("Camera" + std::to_string(i), &root.GetTransform(), *rt().ActiveScene());
            animation->virtualCameras.emplace_back(cam.AddComponent<engine::VirtualCamera>());
            auto& group =
                rt().CreateDormantObject("Group" + std::to_string(i), &root.GetTransform(), *rt().ActiveScene());
            animation->targetGroups.emplace_back(group.AddComponent<engine::TargetGroup>());
        }
        for (int x = 0; x < 3; ++x)
            for (int z = 0; z < 3; ++z) {
                CellSpec spec = specs.count({x, z}) ? specs[{x, z}] : CellSpec{};
                auto& object = rt().CreateDormantObject(Name(x, z), &root.GetTransform(), *rt().ActiveScene());
                object.AddComponent<CellTransform>()->position = {x, 0, z};
                auto* cell = object.AddComponent<GridCell>();
                cell->data.active = spec.active;
                auto* unlocker = object.AddComponent<UnlockerCell>();
                unlocker->level = spec.level;
                unlocker->cameraOrder = spec.cameraOrder;
                auto& landObject = rt().CreateDormantObject("Land", &object.GetTransform(), *rt().ActiveScene());
                auto* land = landObject.AddComponent<BuyableLand>();
                land->price = spec.price;
                land->currency.Reset(money);
                auto& look = rt().CreateDormantObject("Look", &object.GetTransform(), *rt().ActiveScene());
                look.AddComponent<VisualLand>();
                if (decorate) decorate(object, x, z);
                Record(*cell);
            }
        rt().BringToLife(root);
        rt().StepFrames(1);
    }
    static std::string Name(int x, int z) { return "Cell" + std::to_string(x) + std::to_string(z); }

    GridCell* Cell(int x, int z) {
        auto* object = rt().FindObjectByName(Name(x, z));
        return object ? object->GetComponent<GridCell>() : nullptr;
    }
    BuyableLand* Land(int x, int z) { return Cell(x, z)->Buyable(); }

    // What each cell shows now: "active", "price", "level" or "none".
    std::string Shows(int x, int z) { return shows[Name(x, z)]; }
    void Record(GridCell& cell) {
        const std::string name = cell.Owner().Name();
        cell.OnActive.Add(&cell, [this, name](bool) { shows[name] = "active"; });
        cell.OnBuyRequest.Add(&cell, [this, name](bool) { shows[name] = "price"; });
        cell.OnLevelRequest.Add(&cell, [this, name](bool) { shows[name] = "level"; });
        cell.OnDeactiveWithoutLevelOrBuy.Add(&cell, [this, name](bool) { shows[name] = "none"; });
        cell.OnUpdateData.Add(&cell, [this, name](bool loaded) {
            if (!loaded) refreshed.push_back(name);
        });
    }

    // The child process of the kill test: pays into land (1, 0), writes a line to `fd` per paid frame and
    // waits for a byte on `go` before the next; never returns.
    [[noreturn]] void PayAndReport(int fd, int go);

    // Set before Build: the board's id (0: none), and what each cell gets besides its parts, before it wakes.
    int32_t boardId = 0;
    std::function<void(engine::SceneObject& cell, int x, int z)> decorate;

    std::map<std::string, std::string> shows;
    std::vector<std::string> refreshed;
    Quenlo::Bank::Resource* money = nullptr;
    Quenlo::Upgrades::Upgrade* playerLevel = nullptr;
    Quenlo::Upgrades::Upgrade* xp = nullptr;
    GridBehaviour* board = nullptr;
    GridLevelAnimation* animation = nullptr;
};

}  // namespace grid_test
