// Layer-mask membership tests.
#pragma once

#include <cstdint>

namespace QenLayerMaskExtensions {

// The layer's bit (its low 5 bits select it) is set in the mask.
inline bool Contains(uint32_t mask, int layer) { return mask == (mask | (1u << (static_cast<uint32_t>(layer) & 31u))); }
inline bool DoesNotContain(uint32_t mask, int layer) { return !Contains(mask, layer); }

}  // namespace QenLayerMaskExtensions
