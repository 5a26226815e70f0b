#include "src/Quenlo.Utils/Components/NoDragScrollView.h"

ENGINE_REGISTER_TYPE(Quenlo::Utils::NoDragScrollView, "Quenlo.Utils.NoDragScrollView", engine::ui::ScrollRect)
