/*
 * Drives a level progress bar: a row of icons, each normal, completed or current, and a fill image
 * behind the same level count. Setup comes first, since it stores levelAmount, which the fill
 * fractions divide by, and resets the icons. SetCurrentLevel then shows a level at once, while
 * AnimateNextLevel moves from one level to another over time and raises OnFinishBarAnimation at
 * the end.
 */
#include "src/Quenlo.Utils/Components/ProgressBar.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/ui/RectTransform.h"

namespace ProjectName {

void ProgressionIcon::Setup(engine::Sprite* sprite) {
    if (engine::ui::Image* image = icon.Get()) {
        if (sprite) image->sprite.Reset(sprite);
        image->color = normalIconColor;
    }
    // The status must be reset before the two calls below: passing false only hides a badge and
    // repaints from the status, so an old Completed or Current would otherwise survive.
    status = IconStatus::Normal;
    SetAsCompleted(false);
    SetAsCurrent(false);
    Owner().SetActive(true);
}

void ProgressionIcon::Disable() { Owner().SetActive(false); }

// Paints the icon from its status. SetAsCompleted passes true, which leaves a current icon's color
// alone; SetAsCurrent passes false, so the current color is applied.
void ProgressionIcon::ApplyColor(bool keepWhenCurrent) {
    engine::ui::Image* image = icon.Get();
    if (!image) return;
    switch (status) {
        case IconStatus::Completed:
            image->color = completedColor;
            break;
        case IconStatus::Normal:
            image->color = normalIconColor;
            break;
        case IconStatus::Current:
            if (!keepWhenCurrent) image->color = currentIconColor;
            break;
    }
}

void ProgressionIcon::SetAsCompleted(bool completed) {
    if (completed) status = IconStatus::Completed;
    if (engine::SceneObject* badge = completedIcon.Get()) badge->SetActive(completed);
    ApplyColor(true);
}

void ProgressionIcon::SetAsCurrent(bool current) {
    if (current) status = IconStatus::Current;
    if (engine::SceneObject* badge = currentIcon.Get()) badge->SetActive(current);
    ApplyColor(false);
}

void ProgressionIcon::Describe(engine::Schema<ProgressionIcon>& s) {
    s.Field("status", &ProgressionIcon::status)
        .Field("icon", &ProgressionIcon::icon)
        .Field("completedColor", &ProgressionIcon::completedColor)
        .Field("normalIconColor", &ProgressionIcon::normalIconColor)
        .Field("currentIconColor", &ProgressionIcon::currentIconColor)
        .Field("completedIcon", &ProgressionIcon::completedIcon)
        .Field("currentIcon", &ProgressionIcon::currentIcon);
}

// Returns null for an index outside the list or an empty slot, which lets callers loop up to
// levelAmount even when fewer icons are wired.
ProgressionIcon* ProgressBarController::Icon(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= progressionIcons.size()) return nullptr;
    return progressionIcons[static_cast<size_t>(index)].Get();
}

// The first level maps to 0 and the last to 1, hence the minus one: with 5 levels, level 2 gives 2
// / 4 = 0.5. It needs at least 2 levels.
float ProgressBarController::FillOf(int32_t level) const {
    return static_cast<float>(level) / static_cast<float>(levelAmount - 1);
}

void ProgressBarController::SetFill(float amount) {
    if (engine::ui::Image* image = fill.Get()) image->SetFillAmount(amount);
}

void ProgressBarController::Setup(int32_t amount) {
    levelAmount = amount;
    // All icons are hidden first, so those beyond the new amount stay hidden when a bar is reused
    // with fewer levels.
    for (auto& entry : progressionIcons)
        if (ProgressionIcon* icon = entry.Get()) icon->Disable();
    for (int32_t i = 0; i < levelAmount; ++i)
        if (ProgressionIcon* icon = Icon(i)) icon->Setup(defaultIcon.Get());
    HorizontalLayoutFitChilds(levelAmount);
    SetFill(0.f);
}

void ProgressBarController::HorizontalLayoutFitChilds(int32_t childs) {
    engine::ui::HorizontalLayoutGroup* layout = horizontalLayout.Get();
    engine::ui::Image* image = fill.Get();
    if (!layout || !image) return;
    const float width = image->GetRectTransform().GetRect().width;
    const float gaps = static_cast<float>(childs - 1);
    // Shares out the width left after 100 units per gap: a width of 900 with 5 children has 4
    // gaps, so the spacing is (900 - 400) / 4 = 125.
    layout->spacing = (width - gaps * 100.f) / gaps;
}

// A negative level counts as 0. Icons after the current one aren't touched, so going back to a
// lower level needs Setup first.
void ProgressBarController::SetCurrentLevel(int32_t currentLevel) {
    const int32_t c = std::max(currentLevel, 0);
    for (int32_t i = 0; i < c; ++i)
        if (ProgressionIcon* icon = Icon(i)) {
            icon->SetAsCompleted(true);
            // Hides the current badge only; the status stays Completed, so the completed color is
            // kept.
            icon->SetAsCurrent(false);
        }
    if (ProgressionIcon* icon = Icon(c)) icon->SetAsCurrent(true);
    SetFill(FillOf(c));
    Owner().SetActive(true);
}

void ProgressBarController::AnimateNextLevel(int32_t currentStageIndex, int32_t nextStageIndex) {
    StartRoutine(AnimateNextLevelProgression(currentStageIndex, nextStageIndex));
}

// The old icon is completed before the fill moves, and the current badge changes over only after
// it arrives. The waits add 0.45 seconds to animationDuration before listeners are told.
engine::Routine ProgressBarController::AnimateNextLevelProgression(int32_t currentStageIndex, int32_t nextStageIndex) {
    co_await engine::Seconds{0.1};
    if (nextStageIndex >= 1)
        if (ProgressionIcon* icon = Icon(currentStageIndex)) icon->SetAsCompleted(true);
    co_await engine::Seconds{0.1};
    co_await AnimateFill(FillOf(currentStageIndex), FillOf(nextStageIndex));
    co_await engine::Seconds{0.25};
    if (ProgressionIcon* icon = Icon(currentStageIndex)) icon->SetAsCurrent(false);
    if (ProgressionIcon* icon = Icon(nextStageIndex)) icon->SetAsCurrent(true);
    OnFinishBarAnimation.Invoke();
}

engine::Routine ProgressBarController::AnimateFill(float initialFill, float finalFill) {
    const double start = engine::Time::TimeSinceStartDouble();
    // Progress follows elapsed time, not a frame count; a duration of 0 skips the loop and goes
    // straight to the final fill.
    for (double elapsed = 0.0; elapsed < animationDuration; elapsed = engine::Time::TimeSinceStartDouble() - start) {
        const float t = static_cast<float>(elapsed / animationDuration);
        SetFill(initialFill + (finalFill - initialFill) * t);
        co_await engine::NextFrame{};
    }
    // The loop ends without drawing t = 1, so the exact end value is set here.
    SetFill(finalFill);
}

void ProgressBarController::Describe(engine::Schema<ProgressBarController>& s) {
    s.Field("defaultIcon", &ProgressBarController::defaultIcon)
        .Field("progressionIcons", &ProgressBarController::progressionIcons)
        .Field("horizontalLayout", &ProgressBarController::horizontalLayout)
        .Field("fill", &ProgressBarController::fill)
        .Field("animationDuration", &ProgressBarController::animationDuration)
        .Field("levelAmount", &ProgressBarController::levelAmount);
    s.Method("Setup", &ProgressBarController::Setup).Method("SetCurrentLevel", &ProgressBarController::SetCurrentLevel);
}

}  // namespace ProjectName

ENGINE_REGISTER_TYPE(ProjectName::ProgressionIcon, "ProjectName.ProgressionIcon", engine::Behaviour)
ENGINE_REGISTER_TYPE(ProjectName::ProgressBarController, "ProjectName.ProgressBarController", engine::Behaviour)
