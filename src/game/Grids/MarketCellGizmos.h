// An editor aid showing a cell's product icon; the running game removes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Renderer.h"
#include "src/game/Grids/MarketCell.h"

namespace Quenlo::Tillbrook::Grids {

class MarketCellGizmos : public engine::Behaviour {
public:
    engine::Ref<MarketCell> marketCell;
    engine::Ref<engine::SpriteRenderer> color;
    engine::Ref<engine::SpriteRenderer> icon;

    static void Describe(engine::Schema<MarketCellGizmos>& s);

protected:
    void Awake() override;
};

}  // namespace Quenlo::Tillbrook::Grids
