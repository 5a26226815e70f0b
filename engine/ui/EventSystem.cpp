#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/HierarchyVersion.h"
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

constexpr uint32_t kNone = UINT32_MAX;

uint64_t Mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

// One visited object below a canvas, in hierarchy order (depth first).
struct Node {
    SceneObject* object;
    RectTransform* rect;  // none when it has no RectTransform
    uint32_t parent;      // kNone for the canvas itself
    uint32_t end;         // one past its last descendant
    uint32_t groupsBegin, groupsEnd;
    uint64_t shape;                    // its parent, components, their switches and its visited children, hashed
    Rect laidOut{NAN, NAN, NAN, NAN};  // its rectangle when last laid out
};

// Where a graphic's rectangle fell on screen, while neither its pose nor any rectangle changed.
struct ScreenBounds {
    uint64_t pose = UINT64_MAX;      // the transform's version
    uint64_t epoch = UINT64_MAX;     // checked against every rectangle at this layout epoch
    Rect local{NAN, NAN, NAN, NAN};  // the rectangle in its own space
    int64_t graphic = -1;            // instance id: a walk keeps the bounds of a graphic it finds again
    Rect screen;
};

// What the layout and the pointer routing read of one root canvas, found by one walk.
struct CanvasTree {
    Canvas* canvas = nullptr;
    std::vector<Node> nodes;
    std::vector<uint8_t> changed;  // nodes whose shape is new since the last walk, until laid out
    std::vector<Slider*> sliders;
    std::vector<Scrollbar*> scrollbars;
    std::vector<LayoutGroup*> groups;  // enabled ones; each node's are a run of this list
    std::vector<uint32_t> groupNodes;  // beside groups
    std::vector<Selectable*> selectables;
    std::vector<Graphic*> graphics;    // enabled ones, bottom first
    std::vector<ScreenBounds> bounds;  // beside graphics

    // Depth first over the active objects below the canvas, leaving out disabled nested canvases.
    bool Walk(SceneObject& o, uint32_t parent) {
        if (!o.ActiveInHierarchy() || o.IsDestroying()) return false;
        for (auto& c : o.Components())
            if (auto* cv = c->As<Canvas>(); cv && !c->IsDestroying() && !cv->Enabled()) return false;
        const auto index = static_cast<uint32_t>(nodes.size());
        Node node{&o, nullptr, parent, 0, static_cast<uint32_t>(groups.size()), 0, 0, {NAN, NAN, NAN, NAN}};
        uint64_t h = Mix(static_cast<uint64_t>(o.InstanceId()),
                         parent == kNone ? 0 : static_cast<uint64_t>(nodes[parent].object->InstanceId()));
        for (auto& c : o.Components()) {
            if (c->IsDestroying()) continue;
            h = Mix(h, static_cast<uint64_t>(c->InstanceId()));
            if (auto* b = c->As<Behaviour>()) h = Mix(h, b->Enabled());
            if (auto* r = c->As<RectTransform>(); r && !node.rect) node.rect = r;
            if (auto* s = c->As<Slider>()) sliders.push_back(s);
            if (auto* s = c->As<Scrollbar>()) scrollbars.push_back(s);
            if (auto* g = c->As<LayoutGroup>(); g && g->Enabled()) {
                groups.push_back(g);
                groupNodes.push_back(index);
            }
            if (auto* s = c->As<Selectable>()) selectables.push_back(s);
            if (auto* g = c->As<Graphic>(); g && g->Enabled()) graphics.push_back(g);
        }
        node.groupsEnd = static_cast<uint32_t>(groups.size());
        nodes.push_back(node);
        for (auto* child : o.GetTransform().Children())
            if (Walk(child->Owner(), index)) h = Mix(h, static_cast<uint64_t>(child->Owner().InstanceId()));
        nodes[index].end = static_cast<uint32_t>(nodes.size());
        nodes[index].shape = h;
        return true;
    }

    // Marks the nodes whose shape differs from the previous walk's (all of them for a new canvas), and keeps
    // the screen bounds of the graphics found again.
    void Compare(const CanvasTree* previous) {
        changed.assign(nodes.size(), 1);
        bounds.assign(graphics.size(), {});
        if (!previous) return;
        KeepBounds(*previous);
        // The shape hashes instance ids, which are never reused, so an address reused by a new object still
        // reads as changed. One still pending in the previous walk (not laid out yet) stays changed.
        const bool sameObjects = previous->nodes.size() == nodes.size() &&
                                 std::equal(nodes.begin(), nodes.end(), previous->nodes.begin(),
                                            [](const Node& a, const Node& b) { return a.object == b.object; });
        if (sameObjects) {
            for (size_t i = 0; i < nodes.size(); ++i)
                changed[i] = previous->changed[i] || previous->nodes[i].shape != nodes[i].shape;
            return;
        }
        std::unordered_map<SceneObject*, uint64_t> before;
        for (size_t i = 0; i < previous->nodes.size(); ++i)
            if (!previous->changed[i]) before.emplace(previous->nodes[i].object, previous->nodes[i].shape);
        for (size_t i = 0; i < nodes.size(); ++i) {
            auto it = before.find(nodes[i].object);
            if (it != before.end() && it->second == nodes[i].shape) changed[i] = 0;
        }
    }

    void KeepBounds(const CanvasTree& previous) {
        auto same = [&](size_t i, const ScreenBounds& b) { return b.graphic == graphics[i]->InstanceId(); };
        if (previous.graphics == graphics) {
            for (size_t i = 0; i < graphics.size(); ++i)
                if (same(i, previous.bounds[i])) bounds[i] = previous.bounds[i];
            return;
        }
        std::unordered_map<Graphic*, const ScreenBounds*> known;
        for (size_t i = 0; i < previous.graphics.size(); ++i) known.emplace(previous.graphics[i], &previous.bounds[i]);
        for (size_t i = 0; i < graphics.size(); ++i)
            if (auto it = known.find(graphics[i]); it != known.end() && same(i, *it->second)) bounds[i] = *it->second;
    }

    // The previous walk's sizes, so a new walk of the same canvas does not grow its lists step by step.
    void Reserve(const CanvasTree& like) {
        nodes.reserve(like.nodes.size());
        sliders.reserve(like.sliders.size());
        scrollbars.reserve(like.scrollbars.size());
        groups.reserve(like.groups.size());
        groupNodes.reserve(like.groupNodes.size());
        selectables.reserve(like.selectables.size());
        graphics.reserve(like.graphics.size());
    }
};

// Lays out what changed in one canvas. A changed element starts a pass there, or at its parent when the
// parent's group arranges it; below a laid-out element, a child is laid out too when the element's
// rectangle changed (the child hangs on it) or the element's group moved the child. Anything else below
// is as it was, so it is skipped.
void LayOut(CanvasTree& tree, std::vector<uint8_t>& flags) {
    auto& nodes = tree.nodes;
    if (nodes.empty()) return;
    // The root keeps itself over the screen; a new screen size or scale marks it.
    if (auto* r = nodes[0].rect) r->Sync();
    RectTransform::RootsHeld held;
    for (auto* s : tree.sliders) s->UpdateVisuals();
    for (auto* s : tree.scrollbars) s->UpdateVisuals();

    enum : uint8_t { kStart = 1, kLaidOut = 2, kRectChanged = 4 };
    flags.assign(nodes.size(), 0);
    bool any = false;
    auto mark = [&](uint32_t i) {
        const uint32_t p = nodes[i].parent;
        flags[p != kNone && nodes[p].groupsBegin != nodes[p].groupsEnd ? p : i] |= kStart;
        any = true;
    };
    for (uint32_t i = 0; i < nodes.size(); ++i)
        if (tree.changed[i] || (nodes[i].rect && nodes[i].rect->NeedsLayout())) mark(i);
    for (size_t g = 0; g < tree.groups.size(); ++g)
        if (tree.groups[g]->SettingsChanged()) {
            flags[tree.groupNodes[g]] |= kStart;
            any = true;
        }
    for (uint32_t i = 0; any && i < nodes.size(); ++i) {
        Node& n = nodes[i];
        const uint32_t p = n.parent;
        const bool underChange =
            p != kNone && (flags[p] & kLaidOut) && ((flags[p] & kRectChanged) || (n.rect && n.rect->NeedsLayout()));
        if (!(flags[i] & kStart) && !underChange) continue;
        flags[i] |= kLaidOut;
        if (auto* r = n.rect) {
            r->Sync();
            r->MarkLaidOut();
        }
        for (uint32_t g = n.groupsBegin; g < n.groupsEnd; ++g)
            if (tree.groups[g]->Enabled()) tree.groups[g]->SetLayout();
        // An object without a rectangle counts as changed: what is below it is laid out as before.
        const Rect now = n.rect ? n.rect->GetRect() : Rect{NAN, NAN, NAN, NAN};
        if (!(now == n.laidOut)) flags[i] |= kRectChanged;
        n.laidOut = now;
    }
    std::fill(tree.changed.begin(), tree.changed.end(), 0);
    for (auto* s : tree.selectables) s->UpdateTransition();
}

// On an overlay a graphic can be hit only inside the screen bounds of its rectangle; the bounds are kept
// while its pose and its rectangle stay, so a pointer tests few graphics exactly.
bool MayCover(ScreenBounds& b, const Graphic& g, Vec2 screen) {
    const Transform& t = g.GetTransform();
    if (b.epoch != RectTransform::LayoutEpoch() || b.pose != t.Version()) {
        const RectTransform& rect = g.GetRectTransform();
        if (b.pose != t.Version() || !(b.local == rect.GetRect())) {
            b.screen = rect.ScreenRect();
            b.pose = t.Version();
            b.local = rect.GetRect();
            b.graphic = g.InstanceId();
        }
        b.epoch = RectTransform::LayoutEpoch();
    }
    const Rect& r = b.screen;
    const float margin = 1.f + 1e-4f * (std::fabs(screen.x) + std::fabs(screen.y));
    return screen.x >= r.x - margin && screen.x <= r.x + r.width + margin && screen.y >= r.y - margin &&
           screen.y <= r.y + r.height + margin;
}

}  // namespace

struct EventSystem::Cache {
    uint64_t hierarchy = UINT64_MAX;
    uint64_t canvases = UINT64_MAX;
    std::vector<Canvas*> roots;
    std::vector<int> sortingOrders;  // of roots, when sorted
    std::vector<CanvasTree> trees;   // beside roots
    std::vector<uint8_t> flags;      // scratch for a layout pass
};

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime), cache_(std::make_unique<Cache>()) {
    runtime_.AddSystem(this);
}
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
    ++canvasesChanged_;
}

void EventSystem::Remove(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
    ++canvasesChanged_;
}

std::vector<Canvas*> EventSystem::SortRootCanvases() const {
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

void EventSystem::Refresh() const {
    Cache& cache = *cache_;
    bool stale = cache.hierarchy != HierarchyVersion() || cache.canvases != canvasesChanged_;
    for (size_t i = 0; !stale && i < cache.roots.size(); ++i)
        stale = cache.roots[i]->sortingOrder != cache.sortingOrders[i];
    if (!stale) return;
    cache.hierarchy = HierarchyVersion();
    cache.canvases = canvasesChanged_;
    cache.roots = SortRootCanvases();
    cache.sortingOrders.clear();
    for (auto* c : cache.roots) cache.sortingOrders.push_back(c->sortingOrder);
    std::vector<CanvasTree> previous = std::move(cache.trees);
    cache.trees.clear();
    for (auto* root : cache.roots) {
        CanvasTree& tree = cache.trees.emplace_back();
        tree.canvas = root;
        auto old = std::find_if(previous.begin(), previous.end(), [root](auto& t) { return t.canvas == root; });
        const CanvasTree* before = old == previous.end() ? nullptr : &*old;
        if (before) tree.Reserve(*before);
        tree.Walk(root->Owner(), kNone);
        tree.Compare(before);
    }
}

std::vector<Canvas*> EventSystem::RootCanvasesInOrder() const {
    Refresh();
    return cache_->roots;
}

void EventSystem::UpdateLayout() {
    // Layout runs no game code, but a broken tree (a RectTransform destroyed at once) makes the walk stale:
    // walk again and finish.
    for (int attempt = 0; attempt < 4; ++attempt) {
        Refresh();
        const uint64_t walked = HierarchyVersion();
        bool done = true;
        for (auto& tree : cache_->trees) {
            LayOut(tree, cache_->flags);
            if (HierarchyVersion() != walked) {
                done = false;
                break;
            }
        }
        if (done) return;
    }
}

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() const {
    Refresh();
    std::vector<Graphic*> out;
    for (auto& tree : cache_->trees) out.insert(out.end(), tree.graphics.begin(), tree.graphics.end());
    return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    Refresh();
    std::vector<RaycastResult> hits;
    for (auto tree = cache_->trees.rbegin(); tree != cache_->trees.rend(); ++tree) {
        Canvas* root = tree->canvas;
        const Camera* cam = root->EventCamera();
        if (!cam && root->renderMode == RenderMode::WorldSpace) continue;  // nothing sees it
        root->GetRectTransform().Sync();
        RectTransform::RootsHeld held;
        for (size_t i = tree->graphics.size(); i-- > 0;) {
            Graphic* g = tree->graphics[i];
            if (!g->raycastTarget) continue;
            if (!cam && !MayCover(tree->bounds[i], *g, screen)) continue;
            if (!CanvasGroup::Effective(g->Owner()).blocksRaycasts) continue;
            if (g->Raycast(screen, cam)) hits.push_back({Ref<SceneObject>(&g->Owner()), screen, root->sortingOrder});
        }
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
