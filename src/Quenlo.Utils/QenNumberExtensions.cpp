#include "src/Quenlo.Utils/QenNumberExtensions.h"

#include "engine/services/Text.h"

namespace QenNumberExtensions {

namespace {
template <class N>
std::string Kilo(N n) {
    using engine::Text;
    if (n >= 100000000) return Text::Format(static_cast<double>(n) / 1000000.0, "0.0M");
    if (n >= 1000000) return Text::Format(static_cast<double>(n) / 1000000.0, "0.##M");
    if (n >= 100000) return Text::Format(static_cast<double>(n) / 1000.0, "0.0k");
    if (n >= 10000) return Text::Format(static_cast<double>(n) / 1000.0, "0.##k");
    return Text::Format(n, "#,0");
}
}  // namespace

std::string KiloFormat(int32_t n) { return Kilo(n); }
std::string KiloFormat(float n) { return Kilo(n); }

}  // namespace QenNumberExtensions
