// Counts the number shown in a text label from one value to another on the scaled game clock.
#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace QenTextLabelExtensions {

// Shows the nearest integer (halves to even) of the linear blend each frame, then `newValue`. Ends
// silently when the label is destroyed meanwhile.
engine::Routine AnimateValueChange(engine::ui::Text& label, int oldValue, int newValue, float duration);

}  // namespace QenTextLabelExtensions
