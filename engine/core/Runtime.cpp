/*
 * Runs the game loop and owns the scenes, objects, components and assets it drives. Step advances
 * the clock, then takes one frame through fixed steps, pending starts, updates, routines,
 * animation, drawing and destruction. An object is created dormant, brought to life, activated
 * with its subtree and at last torn down; flags on objects and components make sure each callback
 * comes in order and is not repeated. Callbacks may change anything while a pass runs, so passes
 * work on snapshots, leave holes in lists and read the flags again after each call. What is
 * destroyed moves to a graveyard and is freed at the end of the frame, so raw pointers held during
 * a pass stay readable.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/HierarchyVersion.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace engine {

namespace {
// The last shared runtime created. Each one remembers its predecessor and puts it back on
// destruction, so shared runtimes must be destroyed in reverse order of creation.
Runtime* current = nullptr;

// A pass runs over the components as they were when it began: a callback may destroy one at once (which
// takes it out of the list and shifts the rest) or add one (which gets its own lifecycle as it is added).
// Kept inline for the few components most objects have: activating a pooled object must not allocate.
class ComponentsNow {
public:
    // The pointers stay readable even if a callback destroys a component, because its storage
    // waits in the graveyard; users of the list test IsAlive before they touch one. Eight
    // components fit inline, a ninth moves the whole list to the heap.
    explicit ComponentsNow(const SceneObject& o) : size_(o.Components().size()) {
        Component** out = inline_.data();
        if (size_ > inline_.size()) {
            spill_.resize(size_);
            out = spill_.data();
        }
        for (auto& c : o.Components()) *out++ = c.get();
    }
    Component* const* begin() const { return size_ > inline_.size() ? spill_.data() : inline_.data(); }
    Component* const* end() const { return begin() + size_; }

private:
    size_t size_;
    std::array<Component*, 8> inline_;
    std::vector<Component*> spill_;
};
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Runtime

Runtime::Runtime(RuntimeScope scope) : private_(scope == RuntimeScope::Private) {
    if (private_) return;
    previous_ = current;
    current = this;
}

// The order matters. Quit runs the last callbacks while everything still exists, and
// StopEverything then ends routines that have no owner, which no teardown reaches. Every asset
// hears OnUnloaded before the first is marked dead, so references between assets still resolve in
// those handlers. A shared runtime stays current until the end, for code that asks for it from a
// destructor.
Runtime::~Runtime() {
    Quit();
    routines_.StopEverything();
    FreeGraveyard();
    for (auto& a : assets_) a->OnUnloaded();
    for (auto& a : assets_) a->MarkDead();
    // Services go in reverse order of creation: later ones may use earlier ones.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    assets_.clear();
    if (!private_) current = previous_;
}

Runtime& Runtime::Current() {
    if (!current) {
        Log::Error("No runtime exists");
        std::abort();
    }
    return *current;
}

Runtime* Runtime::CurrentOrNull() { return current; }

// The end is set 1e-9 early to absorb rounding: from time zero, ten steps of 0.1 add up to just
// under 1, and without the margin one second would take an eleventh. dt must be positive, since
// time would otherwise not advance and only a quit would end the loop.
void Runtime::StepSeconds(double seconds, double dt) {
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end && !quit_) Step(dt);
}

void Runtime::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames && !quit_; ++i) Step(dt);
}

void Runtime::Step(double dt) {
    if (quit_) return;
    if (dt < 0) dt = 0;
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    // The cap applies before the scale, and only to game time. With a cap of 0.1 and a scale of 2,
    // a dt of 0.5 advances frameTime by 0.2 but unscaledTime by the full 0.5.
    double scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaled;
    time_.frameTime += scaled;
    time_.time = time_.frameTime;

    ForEachSystem([](RuntimeSystem& s) { s.SampleInput(); });

    // Fixed steps consume game time in whole slices and carry the rest over: with a slice of 0.02,
    // a frame of 0.05 runs two steps and leaves 0.01. The margin lets a sum that is a rounding
    // error short still count as a full slice. At a scale of zero no step runs, though the frame's
    // updates still do.
    if (time_.timeScale > 0) {
        fixedAccumulator_ += scaled;
        while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && !quit_) {
            fixedAccumulator_ -= time_.fixedDeltaTime;
            RunFixedStep();
        }
    }

    // Puts behaviours enabled since the last pass into the phase lists, so they get Start and
    // their first Update in this same frame.
    RunStarts();
    RunPhase(Component::kUpdatePhase, &Behaviour::Update);

    routines_.ResumeFrame();

    ForEachSystem([&](RuntimeSystem& s) { s.Animate(static_cast<float>(scaled)); });
    RunPhase(Component::kLatePhase, &Behaviour::LateUpdate);
    ForEachSystem([&](RuntimeSystem& s) { s.AfterLateUpdate(static_cast<float>(scaled)); });

    ForEachSystem([](RuntimeSystem& s) { s.Draw(); });
    // Before the destroys, so a routine resumed here can still use objects destroyed this frame,
    // and what it destroys itself goes in this frame too.
    routines_.ResumeEndOfFrame();

    ProcessDestroys();
    // Taken out of the member first, so a job that queues another does not disturb the loop; the
    // new one waits for the next frame's end.
    auto jobs = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& job : jobs) job();
    ForEachSystem([](RuntimeSystem& s) { s.EndOfFrame(); });
    // Last, because everything above may still hold raw pointers to what was destroyed during the
    // frame.
    FreeGraveyard();
}

void Runtime::RunFixedStep() {
    // Start comes before a behaviour's first FixedUpdate and its first contact, as before its first Update.
    RunStarts();
    // From here to the end of the step, time reads as the fixed clock, for FixedUpdate, the
    // systems and the routines resumed below; afterwards it goes back to the frame clock.
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.time = time_.fixedTime;
    RunPhase(Component::kFixedPhase, &Behaviour::FixedUpdate);
    RunStarts();  // made in FixedUpdate: the physics step below may already find their contacts
    float dt = static_cast<float>(time_.fixedDeltaTime);
    ForEachSystem([dt](RuntimeSystem& s) { s.FixedStep(dt); });
    // Must come before the resume: a fixed-step wait is over once the count exceeds the one it was
    // set at, so a wait set at 5 resumes when this makes it 6.
    ++time_.fixedStepCount;
    routines_.ResumeFixedStep();
    time_.inFixedStep = false;
    time_.time = time_.frameTime;
}

// Repeats until the queue is empty, since a Start may create or enable behaviours that need their
// own Start before the phase that follows.
void Runtime::RunStarts() {
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the checks: a behaviour skipped because it is disabled now can then
            // be queued again when it is next enabled.
            c->pendingStart_ = false;
            if (c->started_ || c->destroying_ || c->Owner().IsDestroying() || !c->enableCalled_) continue;
            c->started_ = true;
            c->Start();
            // Start may have disabled or destroyed its own component. One that was only disabled
            // counts as started, so its next enable puts it straight into the phase lists.
            if (c->enableCalled_ && !c->destroying_) AddToUpdates(*c);
        }
    }
}

// A phaseSlot_ is the behaviour's index in that phase's list, or negative when it is not in it,
// which makes a second call harmless. A set bit p in unusedPhases_ keeps it out of phase p.
void Runtime::AddToUpdates(Component& c) {
    auto* b = c.As<Behaviour>();
    if (!b) return;
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        if (c.phaseSlot_[p] >= 0 || (c.unusedPhases_ & (1u << p))) continue;
        c.phaseSlot_[p] = static_cast<int32_t>(phases_[p].size());
        phases_[p].push_back(b);
    }
}

// Leaves a null in place of the entry instead of erasing it, because RunPhase may be walking this
// list by index and a shift would make it skip a behaviour. CompactUpdates closes the counted
// holes later.
void Runtime::RemoveFromPhase(Component& c, int phase) {
    if (c.phaseSlot_[phase] < 0) return;
    phases_[phase][static_cast<size_t>(c.phaseSlot_[phase])] = nullptr;
    c.phaseSlot_[phase] = -1;
    ++phaseHoles_[phase];
}

void Runtime::RemoveFromUpdates(Component& c) {
    for (int p = 0; p < Component::kPhaseCount; ++p) RemoveFromPhase(c, p);
}

void Runtime::RunPhase(int phase, void (Behaviour::*call)()) {
    auto& list = phases_[phase];
    ++iteratingUpdates_;
    // Destroyed and disabled behaviours leave the list at once; one whose call reached the default
    // (not overridden) takes itself out of this phase for good. One enabled during the pass (a pool's
    // release and reuse re-enables a behaviour that already ran) is appended and waits for the next pass.
    const size_t end = list.size();
    // Reads the list by index each time: a callback may append to it and move its storage, which
    // would break an iterator.
    for (size_t i = 0; i < end; ++i)
        if (Behaviour* b = list[i]) (b->*call)();
    --iteratingUpdates_;
    CompactUpdates();
}

// Closes the holes in order and rewrites the slots: A, null, C becomes A, C, and C's slot goes
// from 2 to 1. It waits while any pass is running, including an outer one whose callback started
// another, as the indexes in use must not shift.
void Runtime::CompactUpdates() {
    if (iteratingUpdates_ > 0) return;
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        if (phaseHoles_[p] == 0) continue;
        auto& list = phases_[p];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->phaseSlot_[p] = static_cast<int32_t>(w);
            ++w;
        }
        list.resize(w);
        phaseHoles_[p] = 0;
    }
}

// ---- lifecycle ----

void Runtime::EnableBehaviour(Component& c) {
    // enableCalled_ pairs OnEnable with OnDisable: neither runs twice in a row. It is set before
    // the callback so that a disable from inside OnEnable is seen and gets its OnDisable.
    if (c.enableCalled_ || c.destroying_) return;
    c.enableCalled_ = true;
    c.OnEnable();
    if (!c.enableCalled_ || c.destroying_) return;
    if (c.started_) {
        AddToUpdates(c);
    } else if (!c.pendingStart_) {
        // Guards against a second entry when a behaviour is disabled and enabled again before its
        // Start has run.
        c.pendingStart_ = true;
        pendingStarts_.emplace_back(&c);
    }
}

// The flag and the phase lists are updated before the callback, so OnDisable sees a behaviour
// already off and a nested disable does nothing. A pending start stays queued; RunStarts drops it
// if the behaviour is still disabled then.
void Runtime::DisableBehaviour(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    RemoveFromUpdates(c);
    c.OnDisable();
}

void Runtime::OnComponentAdded(Component& c) {
    SceneObject& o = c.Owner();
    // On a dormant or inactive object nothing is called now; ActivateTree wakes the component when
    // the object becomes active.
    if (!o.live_ || !o.activeInHierarchy_ || o.destroying_) return;
    c.awoken_ = true;
    c.Awake();
    // Reads the state again because Awake may have deactivated the object, disabled the component
    // or destroyed it.
    if (o.activeInHierarchy_ && c.IsEnabledForLifecycle() && !c.destroying_) EnableBehaviour(c);
}

// Does not look at the parent: callers check that it is active, or that there is none. The flag is
// set before the callbacks, so they see the object as active and a nested activation returns at
// once. Awake runs once in a component's life, OnEnable at each activation if it is enabled, and
// the object's own components come before its children.
void Runtime::ActivateTree(SceneObject& o) {
    if (o.activeInHierarchy_ || !o.activeSelf_ || o.destroying_ || !o.live_) return;
    o.activeInHierarchy_ = true;
    o.awaitingLife_ = false;
    detail::TouchHierarchy();
    for (Component* component : ComponentsNow(o)) {
        Component& c = *component;
        if (!c.IsAlive() || c.destroying_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
            if (!o.activeInHierarchy_) return;  // deactivated during its own Awake
        }
        if (c.IsEnabledForLifecycle() && !c.enableCalled_ && !c.destroying_) {
            EnableBehaviour(c);
            if (!o.activeInHierarchy_) return;
        }
    }
    auto children = o.transform_.Children();
    for (auto* child : children) {
        // A child's callbacks may deactivate this object; its remaining children must then stay
        // inactive.
        if (!o.activeInHierarchy_) return;
        ActivateTree(child->Owner());
    }
}

void Runtime::DeactivateTree(SceneObject& root) {
    auto disable = [this](SceneObject& o) {
        for (Component* c : ComponentsNow(o)) {
            if (!c->IsAlive()) continue;
            DisableBehaviour(*c);
            // DisableBehaviour leaves routines alone and returns early for a behaviour that is
            // already disabled, so they are stopped here in either case.
            if (auto* b = c->As<Behaviour>()) routines_.StopAll(b);
        }
    };
    // A lone object (a pooled one, mostly) needs no list of the subtree.
    if (root.transform_.Children().empty()) {
        const bool active = root.activeInHierarchy_;
        root.activeInHierarchy_ = false;
        detail::TouchHierarchy();
        if (active) disable(root);
        return;
    }
    std::vector<SceneObject*> list;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        // Nothing below an inactive object is active, so the walk can stop here.
        if (!o.activeInHierarchy_) return;
        list.push_back(&o);
        for (auto* c : o.transform_.Children()) collect(c->Owner());
    };
    collect(root);
    // The whole subtree is marked inactive before the first OnDisable, so no handler sees it half
    // switched off.
    for (auto* o : list) o->activeInHierarchy_ = false;
    detail::TouchHierarchy();
    for (auto* o : list) disable(*o);
}

// ---- scenes ----

Scene& Runtime::CreateScene(std::string name, int buildIndex) {
    // Scenes are held by pointer, so references to them survive growth of the list. The first one
    // created becomes active without raising OnActiveSceneChanged.
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& s = *scenes_.back();
    s.runtime_ = this;
    if (!activeScene_) activeScene_ = &s;
    return s;
}

Scene& Runtime::AddScene(std::unique_ptr<Scene> scene) {
    scenes_.push_back(std::move(scene));
    Scene& s = *scenes_.back();
    s.runtime_ = this;
    if (!activeScene_) activeScene_ = &s;
    return s;
}

void Runtime::SetActiveScene(Scene& scene) {
    if (activeScene_ == &scene) return;
    Scene* previous = activeScene_;
    activeScene_ = &scene;
    OnActiveSceneChanged.Invoke(previous, &scene);
}

Scene* Runtime::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->loaded_ && s->name_ == name) return s.get();
    return nullptr;
}

Scene& Runtime::PersistentScene() {
    if (!persistentScene_) {
        Scene* active = activeScene_;
        persistentScene_ = &CreateScene("DontDestroyOnLoad", -1);
        activeScene_ = active ? active : persistentScene_;
    }
    return *persistentScene_;
}

// Moves the whole tree the object belongs to. The root lists are changed here, on both sides of
// MoveToScene, which only moves ownership of the objects.
void Runtime::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    if (root->ParentObject()) {
        Log::Warning("'{}' is kept across loads only as a root object; its root is kept", object.Name());
        root = &root->GetTransform().Root()->Owner();
    }
    Scene& target = PersistentScene();
    if (root->scene_ == &target) return;
    if (root->scene_) root->scene_->RemoveRoot(root->transform_);
    MoveToScene(*root, target);
    target.roots_.Append(root->transform_);
    detail::TouchHierarchy();
}

void Runtime::MoveToScene(SceneObject& object, Scene& scene) {
    std::vector<SceneObject*> tree;
    CollectSubtree(object, tree, false);
    for (auto* o : tree) {
        Scene* from = o->scene_;
        if (from == &scene) continue;
        // Must come before scene_ and storageIndex_ change, since the old index tells where the
        // object is stored.
        std::unique_ptr<SceneObject> owned = from ? TakeFromStorage(*from, *o) : nullptr;
        o->scene_ = &scene;
        o->storageIndex_ = scene.objects_.size();
        scene.objects_.push_back(std::move(owned));
    }
}

// Runs the final callbacks for a set of objects in two passes, so every OnDisable precedes the
// first OnDestroy. All are marked destroying beforehand, which keeps a handler from activating or
// enabling any of them again. Marking them dead and moving their storage is left to the callers,
// so references still resolve in the handlers.
void Runtime::TearDown(const std::vector<SceneObject*>& objects) {
    for (auto* o : objects) o->destroying_ = true;
    detail::TouchHierarchy();
    for (auto* o : objects) {
        o->activeInHierarchy_ = false;
        for (Component* component : ComponentsNow(*o)) {
            Component& c = *component;
            if (!c.IsAlive()) continue;
            c.destroying_ = true;
            RemoveFromUpdates(c);
            DisableBehaviour(c);
            routines_.StopAll(dynamic_cast<Behaviour*>(&c));
        }
        // Added by those handlers: never woken (the object is going), and going with it.
        for (auto& c : o->components_) c->destroying_ = true;
    }
    for (auto* o : objects)
        for (Component* component : ComponentsNow(*o)) {
            Component& c = *component;
            // A component that never woke gets no OnDestroy, and destroyCalled_ lets the same
            // objects be torn down twice without a second call, as Quit does.
            if (c.IsAlive() && c.awoken_ && !c.destroyCalled_) {
                c.destroyCalled_ = true;
                c.OnDestroy();
            }
        }
}

// Removes in constant time by moving the last object into the gap, so storage order is not kept:
// taking index 1 of four puts the object from index 3 there and updates its index. When the object
// is itself the last, the move is skipped, as its slot is already empty and must not be
// dereferenced.
std::unique_ptr<SceneObject> Runtime::TakeFromStorage(Scene& scene, SceneObject& o) {
    auto& objs = scene.objects_;
    size_t idx = o.storageIndex_;
    auto owned = std::move(objs[idx]);
    if (idx + 1 != objs.size()) {
        objs[idx] = std::move(objs.back());
        objs[idx]->storageIndex_ = idx;
    }
    objs.pop_back();
    return owned;
}

void Runtime::UnloadScene(Scene& scene) {
    if (!scene.loaded_) return;
    // Cleared first, so a handler that unloads the same scene again returns at once and FindScene
    // no longer finds it.
    scene.loaded_ = false;
    std::vector<SceneObject*> all;
    scene.ForEachObject([&](SceneObject& o) { all.push_back(&o); });
    TearDown(all);
    for (auto* o : all) {
        for (auto& c : o->components_) c->MarkDead();
        o->MarkDead();
    }
    if (activeScene_ == &scene) {
        Scene* next = nullptr;
        // Without a break the last match wins: unloading the active A from A, B, C makes C active.
        // The persistent scene is never picked, so there may be no active scene afterwards.
        for (auto& s : scenes_)
            if (s.get() != &scene && s->loaded_ && s.get() != persistentScene_) next = s.get();
        activeScene_ = next ? next : nullptr;
    }
    if (persistentScene_ == &scene) persistentScene_ = nullptr;
    OnSceneUnloaded.Invoke(scene);
    // Searched only after the event, whose handlers may have changed the list. The scene keeps its
    // objects and goes to the graveyard with them.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        graveyardScenes_.push_back(std::move(*it));
        scenes_.erase(it);
    }
}

// ---- objects ----

SceneObject& Runtime::CreateDormantObject(std::string name, Transform* parent, Scene& scene) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject& o = *owned;
    o.runtime_ = this;
    Scene& home = parent ? *parent->Owner().scene_ : scene;
    o.scene_ = &home;
    o.storageIndex_ = home.objects_.size();
    home.objects_.push_back(std::move(owned));
    detail::TouchHierarchy();
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.Append(o.transform_);
    } else {
        home.roots_.Append(o.transform_);
    }
    return o;
}

SceneObject& Runtime::CreateObject(std::string name, Transform* parent, Scene* scene) {
    Scene* target = scene ? scene : activeScene_;
    if (!target) target = &CreateScene("Untitled");
    SceneObject& o = CreateDormantObject(std::move(name), parent, *target);
    BringToLife(o);
    return o;
}

void Runtime::BringToLife(SceneObject& root) {
    std::vector<SceneObject*> tree;
    CollectSubtree(root, tree, false);
    // The whole subtree is made live before the first Awake, because ActivateTree passes over
    // objects that are not. Under an inactive parent they stay live but inactive until it is
    // activated.
    for (auto* o : tree) o->live_ = true;
    detail::TouchHierarchy();
    SceneObject* parent = root.ParentObject();
    if (!parent || parent->activeInHierarchy_) ActivateTree(root);
}

void Runtime::StopAwaitingLife(SceneObject& root) {
    root.awaitingLife_ = false;
    for (auto* c : root.transform_.Children()) StopAwaitingLife(c->Owner());
}

// Brings several trees to life as one: all are live, and those about to become active are marked
// awaitingLife_, before any callback runs. References are used because an earlier tree's callbacks
// may destroy a later one.
void Runtime::BringToLife(const std::vector<Ref<SceneObject>>& roots) {
    std::vector<SceneObject*> tree;
    for (auto& r : roots)
        if (SceneObject* o = r.Get(); o && !o->live_ && !o->destroying_) CollectSubtree(*o, tree, false);
    // Parents come before their children in the list, so each reads its parent's state already set.
    std::vector<Ref<SceneObject>> awaiting;
    for (auto* o : tree) {
        o->live_ = true;
        SceneObject* parent = o->ParentObject();
        // Whether the object will be active is worked out down the tree: under an active root, a
        // child switched off is not marked, and neither is a grandchild that is itself switched
        // on.
        if (o->activeSelf_ && (!parent || parent->activeInHierarchy_ || parent->awaitingLife_)) {
            o->awaitingLife_ = true;
            awaiting.emplace_back(o);
        }
    }
    detail::TouchHierarchy();
    for (auto& r : roots) {
        SceneObject* o = r.Get();
        // ActivateTree clears the mark, so a root that an earlier root's callbacks already
        // activated is skipped.
        if (!o || o->destroying_ || !o->awaitingLife_) continue;
        SceneObject* parent = o->ParentObject();
        if (!parent || parent->activeInHierarchy_) ActivateTree(*o);
    }
    // Clears marks left on objects that were never reached, such as those below one that was
    // deactivated in its own Awake.
    for (auto& a : awaiting)
        if (SceneObject* o = a.Get()) o->awaitingLife_ = false;
    detail::TouchHierarchy();
}

// Creates all objects and components first and copies fields second, so the map already holds
// every pair when a field refers to something later in the tree.
SceneObject* Runtime::CloneDormant(const SceneObject& original, Transform* parent, Scene& scene) {
    CloneContext ctx;
    ClonedComponents pairs;
    SceneObject* root = CloneDormantTree(original, parent, scene, ctx, pairs);
    CopyClonedFields(pairs, ctx);
    return root;
}

void Runtime::CopyClonedFields(const ClonedComponents& components, CloneContext& map) {
    for (auto& [src, dst] : components)
        if (src && dst) TypeRegistry::Of(*src)->CopyFields(*src, *dst, map);
}

SceneObject* Runtime::CloneDormantTree(const SceneObject& original, Transform* parent, Scene& scene, CloneContext& ctx,
                                       ClonedComponents& pairs) {
    std::function<SceneObject&(const SceneObject&, Transform*)> copyTree = [&](const SceneObject& src,
                                                                               Transform* p) -> SceneObject& {
        SceneObject& dst = CreateDormantObject(src.Name(), p, scene);
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        dst.transform_.localPosition_ = src.transform_.localPosition_;
        dst.transform_.localRotation_ = src.transform_.localRotation_;
        dst.transform_.localScale_ = src.transform_.localScale_;
        dst.transform_.MarkDirty();
        ctx.Add(&src, &dst);
        for (auto& c : src.components_) {
            if (c->destroying_) continue;
            const TypeInfo* type = TypeRegistry::Of(*c);
            if (!type || type->IsAbstract()) {
                Log::Error("'{}': a component of an unregistered type is not copied", src.Name());
                continue;
            }
            auto made = type->CreateAs<Component>();
            if (!made) continue;
            Component* comp = made.release();
            // The enabled state is carried over by hand, before the copy is brought to life, so a
            // disabled behaviour's copy gets no OnEnable.
            if (auto* b = dynamic_cast<Behaviour*>(comp))
                if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) b->enabled_ = sb->enabled_;
            comp->SetName(c->Name());
            comp->owner_ = &dst;
            dst.components_.emplace_back(comp);
            detail::TouchHierarchy();
            ctx.Add(c.get(), comp);
            pairs.emplace_back(Ref<Component>(c.get()), Ref<Component>(comp));
        }
        for (auto* child : src.transform_.Children())
            if (!child->Owner().destroying_) copyTree(child->Owner(), &dst.transform_);
        return dst;
    };
    return &copyTree(original, parent);
}

SceneObject* Runtime::Instantiate(const SceneObject& original, Transform* parent) {
    Scene* scene = parent ? parent->Owner().scene_ : activeScene_;
    if (!scene) scene = &CreateScene("Untitled");
    SceneObject* copy = CloneDormant(original, parent, *scene);
    BringToLife(*copy);
    return copy;
}

SceneObject* Runtime::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                  Transform* parent) {
    Scene* scene = parent ? parent->Owner().scene_ : activeScene_;
    if (!scene) scene = &CreateScene("Untitled");
    SceneObject* copy = CloneDormant(original, parent, *scene);
    // Placed before it comes to life, so Awake and OnEnable already see the final position.
    copy->transform_.SetPositionAndRotation(position, rotation);
    BringToLife(*copy);
    return copy;
}

SceneObject* Runtime::FindObjectByName(std::string_view name) const {
    SceneObject* found = nullptr;
    ForEachLiveObject(false, [&](SceneObject& o) {
        if (o.Name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

void Runtime::CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out, bool childrenFirst) {
    if (!childrenFirst) out.push_back(&o);
    for (auto* c : o.transform_.Children()) CollectSubtree(c->Owner(), out, childrenFirst);
    if (childrenFirst) out.push_back(&o);
}

// ---- destruction ----

void Runtime::Destroy(Object* object, float delay) {
    if (!IsValid(object)) return;
    if (delay > 0) {
        // The delay counts in scaled game time, so it stands still while the scale is zero. At
        // frameTime 10 a delay of 2 falls due at 12, and until then the object is not marked and
        // keeps running.
        pendingDestroys_.push_back({Ref<Object>(object), time_.frameTime + delay});
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        std::vector<SceneObject*> tree;
        CollectSubtree(*o, tree, false);
        for (auto* t : tree) {
            t->destroying_ = true;
            // Updates stop at once, while OnDisable and OnDestroy wait for ProcessDestroys at the
            // end of the frame.
            for (auto& c : t->components_) RemoveFromUpdates(*c);
        }
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        c->destroying_ = true;
        RemoveFromUpdates(*c);
    }
    detail::TouchHierarchy();
    // Minus infinity is due at any time, so the next pass takes it.
    pendingDestroys_.push_back({Ref<Object>(object), -std::numeric_limits<double>::infinity()});
}

void Runtime::DestroyImmediate(Object* object) {
    if (!IsValid(object)) return;
    if (auto* o = dynamic_cast<SceneObject*>(object))
        DestroyObjectNow(*o);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(*c);
    else if (auto* a = dynamic_cast<DataAsset*>(object))
        DestroyAssetNow(*a);
}

void Runtime::ProcessDestroys() {
    // Destroy handlers may destroy more: those wait for the next frame's pass.
    auto pending = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (auto& p : pending) {
        // Already gone, for instance a child whose parent came earlier in the list.
        if (!p.target) continue;
        if (p.at > time_.frameTime + 1e-9) {
            pendingDestroys_.push_back(std::move(p));
            continue;
        }
        DestroyImmediate(p.target.Get());
    }
}

void Runtime::DestroyObjectNow(SceneObject& root) {
    std::vector<SceneObject*> tree;
    // Children come first, so their OnDisable and OnDestroy run before their parent's.
    CollectSubtree(root, tree, true);
    TearDown(tree);
    detail::TouchHierarchy();
    // Unlink the root, then move every object's storage to the graveyard (freed at the end of the frame).
    if (root.transform_.parent_)
        root.transform_.Detach();
    else if (root.scene_)
        root.scene_->RemoveRoot(root.transform_);
    // Only now do references read as empty; all handlers have run and the root is unlinked, so the
    // storage can move.
    for (auto* o : tree) {
        for (auto& c : o->components_) c->MarkDead();
        o->MarkDead();
        if (Scene* s = o->scene_) graveyardObjects_.push_back(TakeFromStorage(*s, *o));
    }
}

void Runtime::DestroyComponentNow(Component& c) {
    SceneObject& o = c.Owner();
    c.destroying_ = true;
    RemoveFromUpdates(c);
    DisableBehaviour(c);
    routines_.StopAll(dynamic_cast<Behaviour*>(&c));
    if (c.awoken_ && !c.destroyCalled_) {
        c.destroyCalled_ = true;
        c.OnDestroy();
    }
    c.MarkDead();
    detail::TouchHierarchy();
    // Kept until the end of the frame, because a pass or the component's own callback may still be
    // on the stack.
    if (auto owned = o.RemoveComponent(&c)) graveyardComponents_.push_back(std::move(owned));
}

void Runtime::DestroyAssetNow(DataAsset& a) {
    auto it = std::find_if(assets_.begin(), assets_.end(), [&](auto& p) { return p.get() == &a; });
    a.OnUnloaded();
    a.MarkDead();
    if (it != assets_.end()) {
        graveyardAssets_.push_back(std::move(*it));
        assets_.erase(it);
    }
}

void Runtime::FreeGraveyard() {
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    graveyardScenes_.clear();
    graveyardAssets_.clear();
}

// ---- assets ----

DataAsset* Runtime::AddAsset(std::unique_ptr<DataAsset> asset) {
    asset->runtime_ = this;
    assets_.push_back(std::move(asset));
    return assets_.back().get();
}

DataAsset* Runtime::CopyAsset(const DataAsset& original) {
    const TypeInfo* type = TypeRegistry::Of(original);
    if (!type || type->IsAbstract()) {
        Log::Error("'{}': an asset of an unregistered type cannot be copied", original.Name());
        return nullptr;
    }
    auto asset = type->CreateAs<DataAsset>();
    if (!asset) return nullptr;
    asset->SetName(original.Name());
    asset->SetContentId(original.ContentId());
    CloneContext ctx;
    type->CopyFields(original, *asset, ctx);
    DataAsset* copy = AddAsset(std::move(asset));
    copy->OnLoaded();
    return copy;
}

// ---- systems ----

void Runtime::AddSystem(RuntimeSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    // The stable sort keeps systems of equal order in the sequence they were added: orders 10, 0,
    // 10 become 0, 10, 10 with the earlier 10 first.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](RuntimeSystem* a, RuntimeSystem* b) { return a->Order() < b->Order(); });
}

void Runtime::RemoveSystem(RuntimeSystem* system) { std::erase(systems_, system); }

// ---- application ----

void Runtime::NotifyPause(bool paused) {
    for (auto* b : FindObjectsOfType<Behaviour>()) b->OnApplicationPause(paused);
}

void Runtime::NotifyFocus(bool focused) {
    for (auto* b : FindObjectsOfType<Behaviour>()) b->OnApplicationFocus(focused);
}

void Runtime::Quit() {
    if (quit_) return;
    for (auto* b : FindObjectsOfType<Behaviour>()) b->OnApplicationQuit();
    OnQuit.Invoke();
    quit_ = true;
    // All OnDisable, then all OnDestroy, across every scene.
    std::vector<Scene*> scenes;
    for (auto& s : scenes_) scenes.push_back(s.get());
    std::vector<SceneObject*> all;
    for (auto* s : scenes) s->ForEachObject([&](SceneObject& o) { all.push_back(&o); });
    TearDown(all);
    // Tears the same objects down again, but the flags set above keep the callbacks from
    // repeating; what remains is to mark them dead and retire the scenes. The scene pointers hold,
    // as unloaded scenes stay in the graveyard.
    for (auto* s : scenes) UnloadScene(*s);
    if (!private_) OnAnyQuit.Invoke();
}

}  // namespace engine
