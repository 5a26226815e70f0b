// The base of panels, popups and HUD buttons that appear and disappear by activating or deactivating all
// their direct children at once, after one delay. A new Show or Hide cancels the one in progress.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook {

class ShowHideChildren : public engine::Behaviour {
public:
    float delayShow = 0.f;
    float delayHide = 0.f;

    // With a delay of 0 or less the children are switched, and AfterShow / AfterHide have run, on return.
    virtual void Hide();
    virtual void Show();
    // Hides with no delay, whatever delayHide says.
    void HideInstant();

    bool IsShown() const { return isShown; }
    bool IsShowing() const { return isShowing; }
    bool IsHiding() const { return isHiding; }

    static void Describe(engine::Schema<ShowHideChildren>& s);

protected:
    virtual engine::Routine HideRoutine(float delay);
    virtual engine::Routine ShowRoutine(float delay);
    virtual void AfterHide() {}
    virtual void AfterShow() {}

    bool isShown = false;
    bool isShowing = false;
    bool isHiding = false;
    engine::RoutineHandle hideRoutine;
    engine::RoutineHandle showRoutine;

private:
    // Stops both routines; the flag of one that was still waiting is cleared with it.
    void CancelRunning();
    void SetChildrenActive(bool active);
};

}  // namespace Quenlo::Tillbrook
