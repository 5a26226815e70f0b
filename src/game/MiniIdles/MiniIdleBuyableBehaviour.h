// A mini idle bought as an expansion, and the mini idle it hands over.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "src/game/ITeleportToFront.h"
#include "src/game/Interactables/ExpansionBuyable.h"

namespace Quenlo::Tillbrook::MiniIdles {

class MiniIdleBuyableBehaviour : public Interactables::ExpansionBuyable {
public:
    // Fixed per class, so code that holds only an ExpansionBuyable can tell a mini idle from other
    // expansions.
    Interactables::EExpansionTypes ExpansionType() const override { return Interactables::EExpansionTypes::MiniIdle; }
};

}  // namespace Quenlo::Tillbrook::MiniIdles

namespace Quenlo::Tillbrook {

class MiniIdle : public engine::Behaviour, public ITeleportToFront {
public:
    enum class MinidIdleType : int32_t { BubbleGum = 0, Gacha = 1, StuffedAnimal = 2, VendingMachine = 3 };
    // Defined as a friend inside the class, it is found through the enum argument without any
    // outside declaration. A new enumerator needs its row here as well.
    friend engine::EnumNames<MinidIdleType> DescribeEnum(MinidIdleType) {
        return {{MinidIdleType::BubbleGum, "BubbleGum"},
                {MinidIdleType::Gacha, "Gacha"},
                {MinidIdleType::StuffedAnimal, "StuffedAnimal"},
                {MinidIdleType::VendingMachine, "VendingMachine"}};
    }

    // Stays BubbleGum unless the described field is given another value.
    MinidIdleType minidIdleType = MinidIdleType::BubbleGum;

    // Satisfies ITeleportToFront without moving anything; the transform is left as it was.
    void TeleporToFront(engine::Transform&) override {}

    static void Describe(engine::Schema<MiniIdle>& s) { s.Field("minidIdleType", &MiniIdle::minidIdleType); }
};

}  // namespace Quenlo::Tillbrook
