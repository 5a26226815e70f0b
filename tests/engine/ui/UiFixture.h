// Shared test scaffolding: an overlay canvas on a 1080 x 1920 screen, element builders, a probe that
// records pointer events, and touch and mouse helpers that step a frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

inline std::vector<std::string> events;

// Records every pointer event it receives as "<object>.<event>".
class Probe : public Behaviour,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Record("Enter"); }
    void OnPointerExit(PointerEventData&) override { Record("Exit"); }
    void OnPointerDown(PointerEventData&) override { Record("Down"); }
    void OnPointerUp(PointerEventData&) override { Record("Up"); }
    void OnPointerClick(PointerEventData&) override { Record("Click"); }
    void OnBeginDrag(PointerEventData&) override { Record("BeginDrag"); }
    void OnDrag(PointerEventData& d) override {
        Record("Drag");
        lastDelta = d.delta;
    }
    void OnEndDrag(PointerEventData&) override { Record("EndDrag"); }
    Vec2 lastDelta{0.f};

private:
    void Record(const char* what) { events.push_back(Owner().Name() + "." + what); }
};

class UiTest : public engine::testing::RuntimeTest {
protected:
    UiTest() {
        events.clear();
        Input::Current();
    }

    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& o = rt().CreateObject(name);
        auto* c = o.AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return *c;
    }

    // An element with an Image, anchored at the parent's centre.
    RectTransform& MakeElement(const std::string& name, Component& parent, Vec2 position, Vec2 size) {
        auto& o = rt().CreateObject(name, &parent.GetTransform());
        auto* r = o.AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        o.AddComponent<Image>();
        return *r;
    }

    Probe& AddProbe(Component& c) { return *c.Owner().AddComponent<Probe>(); }

    InputDriver& Driver() { return Input::Current().Driver(); }
    void Frame() { rt().Step(1.0 / 60); }
    void Tap(Vec2 at, int finger = 0) {
        Driver().BeginTouch(finger, at);
        Frame();
        Driver().EndTouch(finger, at);
        Frame();
    }

    // Screen point of an element's centre on the default overlay canvas (canvas centre at 540, 960).
    static Vec2 At(Vec2 anchored) { return Vec2(540.f, 960.f) + anchored; }
};

}  // namespace uitest
