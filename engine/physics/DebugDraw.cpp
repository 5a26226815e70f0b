/*
 * Collects debug shapes for drawing and forgets them once their time is up. The static DebugDraw
 * calls fill a DebugShape and hand it to the local Add, which stamps an expiry time and stores it
 * in the current runtime's DebugDrawList. That list registers itself as a runtime system, and its
 * EndOfFrame sweeps out what has expired.
 */
#include "engine/physics/DebugDraw.h"
#include "engine/core/Types.h"

#include <algorithm>

namespace engine {

namespace {
DebugDrawList* List() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? &rt->Service<DebugDrawList>() : nullptr;
}

void Add(DebugShape shape, float duration) {
    DebugDrawList* list = List();
    if (!list) return;
    shape.expiresAt = Time::UnscaledTimeDouble() + std::max(0.f, duration);
    list->Add(shape);
}
}  // namespace

DebugDrawList::DebugDrawList(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }

DebugDrawList::~DebugDrawList() { runtime_.RemoveSystem(this); }

void DebugDrawList::Add(DebugShape shape) { shapes_.push_back(shape); }

void DebugDrawList::EndOfFrame() {
    double now = runtime_.Clock().unscaledTime;
    // A shape added at time 10 with duration 0 expires at 10 and goes at the end of that frame;
    // the 1e-9 absorbs rounding.
    std::erase_if(shapes_, [now](const DebugShape& s) { return s.expiresAt <= now + 1e-9; });
}

void DebugDraw::Line(const Vec3& from, const Vec3& to, const Color& color, float duration) {
    DebugShape s;
    s.kind = DebugShape::Kind::Line;
    s.from = from;
    s.to = to;
    s.color = color;
    Add(s, duration);
}

void DebugDraw::WireBox(const Vec3& center, const Vec3& size, const Color& color, float duration,
                        const Quat& rotation) {
    DebugShape s;
    s.kind = DebugShape::Kind::WireBox;
    s.from = center;
    s.to = size;
    s.rotation = rotation;
    s.color = color;
    Add(s, duration);
}

void DebugDraw::WireSphere(const Vec3& center, float radius, const Color& color, float duration) {
    DebugShape s;
    s.kind = DebugShape::Kind::WireSphere;
    s.from = center;
    s.radius = radius;
    s.color = color;
    Add(s, duration);
}

const std::vector<DebugShape>& DebugDraw::Shapes() {
    // The result is a reference, so the empty case needs storage that outlives the call.
    static const std::vector<DebugShape> none;
    DebugDrawList* list = List();
    return list ? list->Shapes() : none;
}

void DebugDraw::Clear() {
    if (DebugDrawList* list = List()) list->Clear();
}

}  // namespace engine
