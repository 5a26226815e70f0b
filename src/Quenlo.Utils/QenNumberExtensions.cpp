/*
 * Tests thresholds from the largest down, so each branch may assume the amount lies below the one
 * above.
 */
#include "src/Quenlo.Utils/QenNumberExtensions.h"

#include "engine/services/NumberText.h"

namespace QenNumberExtensions {

namespace {
template <class N>
std::string Kilo(N n) {
    using engine::NumberText;
    if (n >= 100000000) return NumberText::Format(static_cast<double>(n) / 1000000.0, "0.0M");
    if (n >= 1000000) return NumberText::Format(static_cast<double>(n) / 1000000.0, "0.##M");
    if (n >= 100000) return NumberText::Format(static_cast<double>(n) / 1000.0, "0.0k");
    // The division is done in double, so an integer keeps its fraction: 12500 gives 12.5.
    if (n >= 10000) return NumberText::Format(static_cast<double>(n) / 1000.0, "0.##k");
    return NumberText::Format(n, "#,0");
}
}  // namespace

std::string KiloFormat(int32_t n) { return Kilo(n); }
std::string KiloFormat(float n) { return Kilo(n); }

}  // namespace QenNumberExtensions
