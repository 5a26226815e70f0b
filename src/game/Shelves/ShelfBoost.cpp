#include "src/game/Shelves/ShelfBoost.h"

#include "src/game/Shelves/Shelf.h"

namespace Quenlo::Tillbrook::Shelves {

bool ShelfBoost::IsBoosted() const { return false; }

void ShelfBoost::AllowBoost() { OnShelfCanBeBoosted.Invoke(this); }

void ShelfBoost::Describe(engine::Schema<ShelfBoost>&) {}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::ShelfBoost, "Quenlo.Tillbrook.Shelves.ShelfBoost", engine::Behaviour)
