// Marks a field that the editor's inspector shows but does not let designers edit.
#pragma once

namespace Quenlo::Utils {

struct ReadOnlyAttribute {};

}  // namespace Quenlo::Utils
