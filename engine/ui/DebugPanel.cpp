/*
 * Keeps one shared list of existing panels: construction appends a panel and destruction erases
 * it, which preserves creation order.
 */
#include "engine/ui/DebugPanel.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<DebugPanel*>& Panels() {
    static std::vector<DebugPanel*> panels;
    return panels;
}
}  // namespace

DebugPanel::DebugPanel() { Panels().push_back(this); }

DebugPanel::~DebugPanel() { std::erase(Panels(), this); }

const std::vector<DebugPanel*>& DebugPanel::All() { return Panels(); }

}  // namespace engine
