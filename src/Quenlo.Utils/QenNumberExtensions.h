// The short money text shown on every counter, price plate and cost, in the display culture.
#pragma once

#include <cstdint>
#include <string>

namespace QenNumberExtensions {

// Below 10,000 "#,0"; below 100,000 thousands "0.##k"; below 1,000,000 "0.0k"; below 100,000,000
// millions "0.##M"; above "0.0M". Negative amounts take the first form.
std::string KiloFormat(int32_t n);
std::string KiloFormat(float n);

}  // namespace QenNumberExtensions
