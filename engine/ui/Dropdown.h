// A dropdown: one of a list of option texts is chosen; code or a debug panel sets the choice.
//
// Registered types: "UI.Dropdown".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    AuthoredEvent<int32_t> onValueChanged;

    static void Describe(Schema<Dropdown>& s);

    int32_t Value() const { return value_; }
    // Clamped to the options (0 when there are none); raises onValueChanged when the choice changes.
    void SetValue(int32_t value);
    void SetValueWithoutNotify(int32_t value);

private:
    int32_t Clamped(int32_t value) const;
    int32_t value_ = 0;
};

}  // namespace engine::ui
