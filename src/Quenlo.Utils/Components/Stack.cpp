/*
 * Keeps an ordered list of objects and turns an object's index into a local grid position under
 * the root transform. GetPositionByIndex is the arithmetic that adding, removing and re-laying
 * share. nextPosition caches the slot whose index equals the current count, so code that changes
 * objs has to recompute it before the next snapped Add. Entries are references that can come back
 * empty, and the loops skip those.
 */
#include "src/Quenlo.Utils/Components/Stack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace Quenlo::Utils {

void Stack::Awake() { nextPosition = GetPositionByIndex(Count()); }

engine::Transform& Stack::RootObj() {
    engine::SceneObject* r = root.Get();
    return r ? r->GetTransform() : GetTransform();
}

engine::Vec3 Stack::NextPosition() { return RootObj().Position() + nextPosition; }

engine::Transform& Stack::HighestStackTransform() {
    const auto& children = GetTransform().Children();
    return children.empty() ? GetTransform() : *children.back();
}

engine::Vec3 Stack::GetPositionByIndex(int index, const engine::Vec3& spacing) const {
    // Limits below 1 would divide by zero; authored content keeps them at 1 or more.
    const int x = std::max(limits.x, 1), y = std::max(limits.y, 1), z = std::max(limits.z, 1);
    FillDirection mode = fillDirection;
    // The combined mode looks at the object count, not at the index, so it changes for every slot
    // at once. With limits 2, 2, 2 it is XYZ up to 7 objects and XZY from 8 on; slot 2 then lies
    // one step along z instead of one along y.
    if (mode == FillDirection::XYZ_XZY) mode = Count() < x * y * z ? FillDirection::XYZ : FillDirection::XZY;

    // Columns fan out from the centre, alternating sides. With 3 columns, m = 0, 1, 2 gives 0, +1,
    // -1 spacings; with 4, the half step gives -0.5, +0.5, -1.5, +1.5, so no object sits on the
    // centre line.
    const int m = index % x;
    const bool oddColumns = x % 2 != 0;
    const float side = (m == 0 && oddColumns) ? 0.f : (m % 2 != 0 ? 1.f : -1.f);
    const float step = oddColumns ? std::ceil(m / 2.f) : std::floor(m / 2.f) + 0.5f;
    engine::Vec3 p{spacing.x * side * step, 0.f, 0.f};
    // Rows fill first, then layers along z, which limits.z does not cap. With limits.x and
    // limits.y at 2, index 3 lands at y 1, z 0 and index 5 at y 0, z 1.
    if (mode == FillDirection::XYZ) {
        p.y = spacing.y * static_cast<float>((index % (x * y)) / x);
        p.z = spacing.z * static_cast<float>(index / (x * y));
    } else if (mode == FillDirection::XZY) {
        p.y = spacing.y * static_cast<float>(index / (x * z));
        p.z = spacing.z * static_cast<float>((index % (x * z)) / x);
    } else {
        return engine::Vec3(0.f);
    }
    return p;
}

void Stack::Organize() {
    for (int i = 0; i < Count(); ++i) {
        engine::SceneObject* o = objs[static_cast<size_t>(i)].Get();
        // An empty entry keeps its index, which leaves a gap in the grid.
        if (!o) continue;
        engine::Vec3 spacing = objDistance;
        // Each object is placed by the joint size of its own renderers, so objects of unequal size
        // do not share one spacing.
        if (useObjectsBounds) {
            auto renderers = o->GetComponentsInChildren<engine::Renderer>();
            engine::Bounds all;
            if (!renderers.empty()) {
                all = renderers.front()->GetBounds();
                for (size_t r = 1; r < renderers.size(); ++r) all.Encapsulate(renderers[r]->GetBounds());
            }
            spacing = all.Size();
        }
        o->GetTransform().SetLocalPosition(GetPositionByIndex(i, spacing));
    }
}

void Stack::Organize(const engine::Vec3& spacing) {
    for (int i = 0; i < Count(); ++i)
        if (engine::SceneObject* o = objs[static_cast<size_t>(i)].Get())
            o->GetTransform().SetLocalPosition(GetPositionByIndex(i, spacing));
}

void Stack::Add(engine::Transform& obj, bool snapToPosition) {
    objs.emplace_back(&obj.Owner());
    engine::Transform& parent = RootObj();
    obj.SetParent(&parent);
    obj.SetRotation(parent.Rotation());
    // nextPosition was computed before this object joined the list, so it is the slot of the new
    // last index. It is relative to the parent, which therefore has to be set first.
    if (snapToPosition) obj.SetLocalPosition(nextPosition);
    nextPosition = GetPositionByIndex(Count());
}

engine::Transform* Stack::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    engine::SceneObject* o = objs[static_cast<size_t>(index)].Get();
    return o ? &o->GetTransform() : nullptr;
}

engine::Transform* Stack::Get(std::string_view name) const {
    for (auto& entry : objs)
        if (engine::SceneObject* o = entry.Get(); o && o->Name() == name) return &o->GetTransform();
    return nullptr;
}

engine::Transform* Stack::RemoveAt(int index, bool organize, bool findNextPosition, bool destroy) {
    engine::Transform* t = Get(index);
    if (!t) return nullptr;
    // Later entries drop by one index here, but their transforms stay where they are unless
    // organize is set.
    objs.erase(objs.begin() + index);
    if (organize) Organize();
    if (findNextPosition) nextPosition = GetPositionByIndex(Count());
    if (destroy) {
        GetRuntime().Destroy(&t->Owner());
        return nullptr;
    }
    t->SetParent(nullptr);
    return t;
}

engine::Transform* Stack::Remove(std::string_view name, bool organize) {
    for (int i = 0; i < Count(); ++i)
        if (engine::SceneObject* o = objs[static_cast<size_t>(i)].Get(); o && o->Name() == name)
            return RemoveAt(i, organize, true, false);
    return nullptr;
}

void Stack::Clear(bool organize) {
    for (int i = Count() - 1; i >= 0; --i) {
        if (engine::SceneObject* o = objs[static_cast<size_t>(i)].Get()) o->GetTransform().SetParent(nullptr);
        objs.erase(objs.begin() + i);
    }
    if (organize) Organize();
    nextPosition = GetPositionByIndex(0);
}

void Stack::ClearAndDestroy() {
    // This also runs from OnDestroy, when there may be no runtime left; the list is emptied either
    // way.
    auto* rt = engine::Runtime::CurrentOrNull();
    for (int i = Count() - 1; i >= 0; --i) {
        if (engine::SceneObject* o = objs[static_cast<size_t>(i)].Get(); o && rt) rt->Destroy(o);
        objs.erase(objs.begin() + i);
    }
}

void Stack::ToggleStackObjects(bool setActive) {
    for (auto& entry : objs)
        if (engine::SceneObject* o = entry.Get()) o->SetActive(setActive);
}

engine::Transform* Stack::GetChild(int childIndex) const {
    return childIndex < 0 ? nullptr : GetTransform().Child(static_cast<size_t>(childIndex));
}

void Stack::Describe(engine::Schema<Stack>& s) {
    s.Field("root", &Stack::root)
        .Field("useObjectsBounds", &Stack::useObjectsBounds)
        .Field("objDistance", &Stack::objDistance)
        .Field("limits", &Stack::limits)
        .Field("fillDirection", &Stack::fillDirection)
        .Field("objs", &Stack::objs);
    // The cast picks the overload without arguments, as the bare name would be ambiguous.
    s.Method("Organize", static_cast<void (Stack::*)()>(&Stack::Organize));
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::Stack, "Quenlo.Utils.Stack", engine::Behaviour)
