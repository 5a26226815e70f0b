/*
 * Stores the chosen option index; both setters clamp it, but only SetValue raises onValueChanged.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::ui::Dropdown, "UI.Dropdown", engine::ui::Selectable)

namespace engine::ui {

void Dropdown::Describe(Schema<Dropdown>& s) {
    s.Field("value", &Dropdown::value_)
        .Field("options", &Dropdown::options)
        .Field("onValueChanged", &Dropdown::onValueChanged);
}

int32_t Dropdown::Clamped(int32_t value) const {
    // With no options the upper bound below would be -1, under the lower bound, which std::clamp
    // does not allow.
    if (options.empty()) return 0;
    return std::clamp(value, int32_t{0}, static_cast<int32_t>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int32_t value) { value_ = Clamped(value); }

void Dropdown::SetValue(int32_t value) {
    const int32_t clamped = Clamped(value);
    // Compared after clamping: with three options and 2 chosen, SetValue(9) raises nothing.
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Invoke(value_);
}

}  // namespace engine::ui
