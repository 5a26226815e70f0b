/*
 * Shortens a number to at most one decimal and a letter once it reaches 1000. Each recursion
 * divides by 10^18 and raises the iteration, which selects the letters in front of K to Q.
 */
#include "src/Quenlo.Utils/GiantNumber.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/NumberText.h"

namespace Quenlo::Utils {

const std::array<std::string, 27> GiantNumber::alphabet = {"",  "a", "b", "c", "d", "e", "f", "g", "h",
                                                           "i", "j", "k", "l", "m", "n", "o", "p", "q",
                                                           "r", "s", "t", "u", "v", "w", "x", "y", "z"};

std::string GiantNumber::Convert(double number, int iteration) {
    // Past the two-letter suffixes (a negative iteration, or an infinite number that never shrinks).
    if (iteration < 0 || iteration / 27 >= 27) {
        engine::Log::Error("GiantNumber: {} has no suffix for iteration {}", number, iteration);
        return {};
    }
    // For 3.2e21 the first call recurses with 3200 and iteration 1, whose suffix is "a"; the
    // result is 3.2aK.
    const std::string suffix = alphabet[iteration / 27] + alphabet[iteration % 27];
    if (number >= 1e18) return Convert(std::floor(number / 1e18), iteration + 1);
    // Negative numbers of whatever size end here, without a K to Q letter.
    if (number < 1000) return engine::NumberText::General(number, engine::Culture::Display()) + suffix;
    double divisor;
    const char* letter;
    if (number < 1e6)
        divisor = 1e3, letter = "K";
    else if (number < 1e9)
        divisor = 1e6, letter = "M";
    else if (number < 1e12)
        divisor = 1e9, letter = "B";
    else if (number < 1e15)
        divisor = 1e12, letter = "T";
    else
        divisor = 1e15, letter = "Q";
    // Both parts are cut off, not rounded: 1999 gives 1 and floor(999 / 100) = 9, so 1.9K.
    return engine::NumberText::General(std::floor(number / divisor), engine::Culture::Display()) + "." +
           engine::NumberText::General(std::floor(std::fmod(number, divisor) / (divisor / 10)),
                                       engine::Culture::Display()) +
           suffix + letter;
}

}  // namespace Quenlo::Utils
