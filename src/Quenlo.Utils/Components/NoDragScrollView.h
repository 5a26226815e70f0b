// A scroll view whose content cannot be dragged; it scrolls only through its scrollbars or from code.
#pragma once

#include "engine/ui/ScrollRect.h"

namespace Quenlo::Utils {

class NoDragScrollView : public engine::ui::ScrollRect {
public:
    void OnBeginDrag(engine::ui::PointerEventData&) override {}
    void OnDrag(engine::ui::PointerEventData&) override {}
    void OnEndDrag(engine::ui::PointerEventData&) override {}
};

}  // namespace Quenlo::Utils
