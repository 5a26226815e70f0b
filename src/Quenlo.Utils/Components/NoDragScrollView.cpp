/*
 * Registers the drag-free scroll view as a kind of ScrollRect.
 */
#include "src/Quenlo.Utils/Components/NoDragScrollView.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(Quenlo::Utils::NoDragScrollView, "Quenlo.Utils.NoDragScrollView", engine::ui::ScrollRect)
