#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

namespace {

bool Receives(const Component& c) {
    if (c.IsDestroying() || !c.Owner().ActiveInHierarchy()) return false;
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->Enabled();
}

template <class H>
std::vector<std::pair<Component*, H*>> HandlersOn(SceneObject& o) {
    std::vector<std::pair<Component*, H*>> out;
    for (auto& c : o.Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && Receives(*c)) out.emplace_back(c.get(), h);
    return out;
}

// The first object from `o` upwards with an enabled handler of that kind.
template <class H>
SceneObject* HandlerFor(SceneObject* o) {
    for (; o; o = o->ParentObject())
        if (!HandlersOn<H>(*o).empty()) return o;
    return nullptr;
}

template <class H>
void Send(SceneObject* o, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    if (!IsValid(o)) return;
    for (auto& [component, handler] : HandlersOn<H>(*o))
        if (IsValid(component) && Receives(*component)) (handler->*fn)(data);
}

// Index path from the first scene down to the object: sorting by it gives hierarchy order.
std::vector<size_t> HierarchyKey(const Runtime& rt, const SceneObject& o) {
    std::vector<size_t> key;
    for (const SceneObject* p = &o; p; p = p->ParentObject()) key.push_back(p->GetTransform().SiblingIndex());
    size_t scene = 0;
    for (size_t i = 0; i < rt.Scenes().size(); ++i)
        if (rt.Scenes()[i].get() == o.GetScene()) scene = i;
    key.push_back(scene);
    std::reverse(key.begin(), key.end());
    return key;
}

// Depth first over the active objects below a canvas, leaving out disabled nested canvases.
template <class Fn>
void VisitCanvasTree(SceneObject& o, Fn& fn) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    for (auto* c : o.GetComponents<Canvas>())
        if (!c->Enabled()) return;
    fn(o);
    auto children = o.GetTransform().Children();
    for (auto* child : children) VisitCanvasTree(child->Owner(), fn);
}

struct DrawnGraphic {
    Graphic* graphic;
    Canvas* root;
};

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }
EventSystem::~EventSystem() { runtime_.RemoveSystem(this); }

EventSystem* EventSystem::Current() {
    auto* rt = Runtime::CurrentOrNull();
    return rt ? rt->FindService<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    auto* es = Current();
    if (!es) return false;
    auto it = es->pointers_.find(pointerId);
    return it != es->pointers_.end() && it->second.overUI;
}

void EventSystem::Add(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
    canvases_.emplace_back(canvas);
}

void EventSystem::Remove(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

std::vector<Canvas*> EventSystem::RootCanvasesInOrder() const {
    std::vector<std::pair<Canvas*, std::vector<size_t>>> roots;
    for (auto& r : canvases_)
        if (auto* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas())
            roots.emplace_back(c, HierarchyKey(runtime_, c->Owner()));
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& [c, key] : roots) out.push_back(c);
    return out;
}

void EventSystem::UpdateLayout() {
    auto visit = [](SceneObject& o) {
        if (auto* rt = o.GetComponent<RectTransform>()) rt->Sync();
        for (auto* s : o.GetComponents<Slider>()) s->UpdateVisuals();
        for (auto* s : o.GetComponents<Scrollbar>()) s->UpdateVisuals();
        for (auto* g : o.GetComponents<LayoutGroup>())
            if (g->Enabled()) g->SetLayout();
        for (auto* s : o.GetComponents<Selectable>()) s->UpdateTransition();
    };
    for (auto* canvas : RootCanvasesInOrder()) VisitCanvasTree(canvas->Owner(), visit);
}

namespace {
std::vector<DrawnGraphic> CollectDrawn(const std::vector<Canvas*>& roots) {
    std::vector<DrawnGraphic> out;
    for (auto* root : roots) {
        auto visit = [&](SceneObject& o) {
            for (auto* g : o.GetComponents<Graphic>())
                if (g->Enabled()) out.push_back({g, root});
        };
        VisitCanvasTree(root->Owner(), visit);
    }
    return out;
}
}  // namespace

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    for (auto& d : CollectDrawn(RootCanvasesInOrder())) out.push_back(d.graphic);
    return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> hits;
    auto drawn = CollectDrawn(RootCanvasesInOrder());
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || !CanvasGroup::Effective(g->Owner()).blocksRaycasts) continue;
        const Camera* cam = it->root->EventCamera();
        if (!cam && it->root->renderMode == RenderMode::WorldSpace) continue;  // nothing sees it
        if (g->Raycast(screen, cam)) hits.push_back({Ref<SceneObject>(&g->Owner()), screen, it->root->sortingOrder});
    }
    return hits;
}

void EventSystem::SampleInput() {
    UpdateLayout();
    auto span = Input::Pointers();
    std::vector<PointerState> pointers(span.begin(), span.end());
    for (auto& p : pointers) Route(p);
    // A finger that vanished without a release hovers nothing any more.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const int id = it->first;
        if (id == Input::kMousePointerId ||
            std::any_of(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; })) {
            ++it;
            continue;
        }
        UpdateHover(it->second, nullptr);
        it = pointers_.erase(it);
    }
}

void EventSystem::Draw() { UpdateLayout(); }

void EventSystem::UpdateHover(PointerRecord& record, SceneObject* target) {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = target; o; o = o->ParentObject()) chain.push_back(o);
    std::vector<SceneObject*> old;
    for (auto& r : record.hovered)
        if (r) old.push_back(r.Get());
    if (old == chain) return;
    auto& data = record.data;
    record.hovered.clear();
    for (auto* o : chain) record.hovered.emplace_back(o);
    data.pointerEnter.Reset(target);
    for (auto* o : old)
        if (std::find(chain.begin(), chain.end(), o) == chain.end()) Send(o, data, &IPointerExitHandler::OnPointerExit);
    for (auto* o : chain)
        if (std::find(old.begin(), old.end(), o) == old.end()) Send(o, data, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::Route(const PointerState& p) {
    auto& record = pointers_[p.id];
    auto& data = record.data;
    data.pointerId = p.id;
    data.position = p.position;
    data.delta = p.delta;

    auto hits = RaycastAll(p.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    SceneObject* top = data.pointerCurrentRaycast.gameObject.Get();
    record.overUI = top != nullptr;
    UpdateHover(record, top);

    if (p.pressedThisFrame) {
        data.pressPosition = p.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        data.eligibleForClick = true;
        data.dragging = false;
        if (top) Input::ConsumePointer(p.id);
        SceneObject* press = HandlerFor<IPointerDownHandler>(top);
        Send(press, data, &IPointerDownHandler::OnPointerDown);
        if (!press) press = HandlerFor<IPointerClickHandler>(top);
        data.pointerPress.Reset(press);
        data.pointerDrag.Reset(HandlerFor<IDragHandler>(top));
    } else if ((p.pressed || p.releasedThisFrame) && data.pointerDrag) {
        if (!data.dragging && glm::length(p.position - data.pressPosition) >= dragThreshold) {
            data.dragging = true;
            Send(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
            if (data.pointerPress.Get() != data.pointerDrag.Get()) {
                // The drag takes over the gesture from what was pressed.
                Send(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
                data.eligibleForClick = false;
                data.pointerPress.Reset();
            }
        }
        if (data.dragging && p.delta != Vec2(0.f)) Send(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
    }

    if (p.releasedThisFrame) {
        Send(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        SceneObject* clickTarget = HandlerFor<IPointerClickHandler>(top);
        if (!p.canceled && data.eligibleForClick && data.pointerPress && data.pointerPress.Get() == clickTarget)
            Send(clickTarget, data, &IPointerClickHandler::OnPointerClick);
        if (data.dragging) Send(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
        data.pointerPress.Reset();
        data.pointerDrag.Reset();
        data.dragging = false;
        data.eligibleForClick = false;
        if (p.id != Input::kMousePointerId) {
            // A lifted finger hovers nothing.
            UpdateHover(record, nullptr);
            pointers_.erase(p.id);
        }
    }
}

}  // namespace engine::ui
