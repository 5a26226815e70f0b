// Content names every UI type and reaches its own and its bases' authored fields.
#include <gtest/gtest.h>

#include "engine/core/Types.h"

namespace {

// Looks up each listed UI type by its registered name and checks that it is concrete and that the
// listed fields can be found on it. The table drives a single loop, so a new type or field needs
// just another entry.
TEST(UiRegistration, EveryTypeHasItsNameAndFields) {
    // The fields are a selection rather than a full list. An empty list, as for UI.RectMask2D,
    // still checks the name and that the type is not abstract.
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"UI.Canvas", {"renderMode", "worldCamera", "sortingOrder", "scaleFactor"}},
        {"UI.CanvasScaler", {"uiScaleMode", "referenceResolution", "matchWidthOrHeight"}},
        {"UI.RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"UI.CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
        {"UI.Image", {"color", "raycastTarget", "sprite", "fillAmount", "fillMethod", "type"}},
        {"UI.Text", {"color", "text", "fontSize", "alignment", "spriteSheet"}},
        {"UI.Button", {"interactable", "colors", "targetGraphic", "onClick"}},
        {"UI.Toggle", {"interactable", "isOn", "onValueChanged"}},
        {"UI.Slider", {"interactable", "value", "minValue", "maxValue", "wholeNumbers", "onValueChanged"}},
        {"UI.Scrollbar", {"value", "size", "onValueChanged"}},
        {"UI.ScrollRect", {"content", "viewport", "verticalScrollbar", "onValueChanged"}},
        {"UI.HorizontalLayoutGroup", {"padding", "childAlignment", "spacing", "childForceExpandWidth"}},
        {"UI.VerticalLayoutGroup", {"padding", "spacing", "childControlHeight"}},
        {"UI.GridLayoutGroup", {"padding", "cellSize", "spacing", "constraintCount"}},
        {"UI.RectMask2D", {}},
        {"UI.Mask", {"showMaskGraphic"}},
        {"UI.SpriteSheet", {"sprites"}},
    };
    for (auto& [name, fields] : cases) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
        // Stops the test here, because the checks below dereference the pointer.
        ASSERT_NE(type, nullptr);
        EXPECT_FALSE(type->IsAbstract());
        // The field's name is added to the failure message, as the trace names just the type.
        for (auto* f : fields) EXPECT_NE(type->FindField(f), nullptr) << f;
    }
}

}  // namespace
