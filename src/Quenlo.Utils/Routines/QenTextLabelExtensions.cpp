/*
 * Runs one coroutine that rewrites a label's text each frame from the elapsed share of the
 * duration, holding the label weakly between frames.
 */
#include "src/Quenlo.Utils/Routines/QenTextLabelExtensions.h"

#include <algorithm>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace QenTextLabelExtensions {

namespace {
engine::Routine Animate(engine::Ref<engine::ui::Text> label, int oldValue, int newValue, float duration) {
    const double start = engine::Time::TimeSinceStartDouble();
    for (double now = start; now <= start + duration; now = engine::Time::TimeSinceStartDouble()) {
        engine::ui::Text* text = label.Get();
        if (!text) co_return;
        // A zero duration would divide 0 by 0; it has no in-between values to show.
        const double f = duration > 0.f ? std::clamp((now - start) / duration, 0.0, 1.0) : 1.0;
        // The subtraction is done in double so that distant int values cannot overflow. From 10 to
        // 20 over 2 seconds, 0.5 seconds gives f = 0.25 and 12.5, shown as 12.
        text->text = std::to_string(engine::RoundToInt(oldValue + (static_cast<double>(newValue) - oldValue) * f));
        co_await engine::NextFrame{};
    }
    // Frames seldom land exactly on the end time, so the final value is written separately.
    if (engine::ui::Text* text = label.Get()) text->text = std::to_string(newValue);
}
}  // namespace

engine::Routine AnimateValueChange(engine::ui::Text& label, int oldValue, int newValue, float duration) {
    return Animate(engine::Ref<engine::ui::Text>(&label), oldValue, newValue, duration);
}

}  // namespace QenTextLabelExtensions
