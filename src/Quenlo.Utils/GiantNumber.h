// Letter-suffix notation for very large numbers (1.5K, 3.2aK).
#pragma once

#include <array>
#include <string>

namespace Quenlo::Utils {

class GiantNumber {
public:
    // "" then "a" to "z"; two of them form the suffix of each 10^18 step.
    static const std::array<std::string, 27> alphabet;

    static std::string Convert(double number, int iteration = 0);
};

}  // namespace Quenlo::Utils
