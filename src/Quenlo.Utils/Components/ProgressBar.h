// A segmented level-progress bar: a row of level icons over a fill image, set to a level at once or
// animated from one level to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"

namespace ProjectName {

enum class IconStatus { Normal = 0, Current = 1, Completed = 2 };
inline engine::EnumNames<IconStatus> DescribeEnum(IconStatus) {
    return {{IconStatus::Normal, "Normal"}, {IconStatus::Current, "Current"}, {IconStatus::Completed, "Completed"}};
}

class ProgressionIcon : public engine::Behaviour {
public:
    IconStatus status = IconStatus::Normal;
    engine::Ref<engine::ui::Image> icon;
    engine::Color completedColor;
    engine::Color normalIconColor;
    engine::Color currentIconColor;
    engine::Ref<engine::SceneObject> completedIcon;
    engine::Ref<engine::SceneObject> currentIcon;

    // Back to a normal, shown icon; the sprite replaces the icon's own when given.
    void Setup(engine::Sprite* sprite);
    void Disable();
    // A false flag hides the badge but never lowers the status.
    void SetAsCompleted(bool completed);
    void SetAsCurrent(bool current);

    static void Describe(engine::Schema<ProgressionIcon>& s);

private:
    void ApplyColor(bool keepWhenCurrent);
};

class ProgressBarController : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> defaultIcon;
    std::vector<engine::Ref<ProgressionIcon>> progressionIcons;
    engine::Ref<engine::ui::HorizontalLayoutGroup> horizontalLayout;
    engine::Ref<engine::ui::Image> fill;
    float animationDuration = 0.f;
    int32_t levelAmount = 0;

    engine::Event<> OnFinishBarAnimation;

    void Setup(int32_t amount);
    void SetCurrentLevel(int32_t currentLevel);
    void AnimateNextLevel(int32_t currentStageIndex, int32_t nextStageIndex);
    // Spreads icons 100 units wide evenly over the fill image's width.
    void HorizontalLayoutFitChilds(int32_t childs);

    engine::Routine AnimateNextLevelProgression(int32_t currentStageIndex, int32_t nextStageIndex);
    engine::Routine AnimateFill(float initialFill, float finalFill);

    static void Describe(engine::Schema<ProgressBarController>& s);

private:
    ProgressionIcon* Icon(int32_t index) const;
    float FillOf(int32_t level) const;
    void SetFill(float amount);
};

}  // namespace ProjectName
