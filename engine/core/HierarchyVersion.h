// A count of changes to the shape of the scene graph: children added, removed or reordered, objects
// activated, deactivated or destroyed, components added, removed, enabled or disabled. Systems that cache a
// walk of the tree compare it with the value they last walked at, so an unchanged tree costs them nothing.
#pragma once

#include <cstdint>

namespace engine {

uint64_t HierarchyVersion();

namespace detail {
void TouchHierarchy();
}

}  // namespace engine
