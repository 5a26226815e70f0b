/*
 * Moves its object along a spline at a steady world speed. Update hands the frame time to Advance,
 * which turns position_ into a distance, adds the step, applies the wrap mode and turns it back;
 * Apply then places the object before the end events are raised.
 */
#include "engine/spline/SplineFollower.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

namespace engine {

void SplineFollower::Describe(Schema<SplineFollower>& s) {
    s.Field("spline", &SplineFollower::spline)
        .Field("speed", &SplineFollower::speed)
        .Field("startPosition", &SplineFollower::startPosition)
        .Field("wrapMode", &SplineFollower::wrapMode)
        .Field("applyRotation", &SplineFollower::applyRotation);
}

void SplineFollower::Awake() { position_ = startPosition; }

void SplineFollower::Start() { Apply(); }

void SplineFollower::Update() { Advance(Time::DeltaTime()); }

void SplineFollower::SetPosition(float t) {
    position_ = t;
    // Lets a finished Once run raise its event again.
    atEnd_ = false;
    Apply();
}

void SplineFollower::Apply() {
    Spline* s = spline.Get();
    if (!s) return;
    GetTransform().SetPosition(s->EvaluatePosition(position_));
    if (!applyRotation || s->SegmentCount() == 0) return;
    Vec3 forward = s->EvaluateTangent(position_);
    // The tangent points towards rising t, so travel the other way reverses it.
    if (speed * static_cast<float>(direction_) < 0.f) forward = -forward;
    GetTransform().SetForward(forward);
}

void SplineFollower::Advance(float dt) {
    Spline* s = spline.Get();
    if (!s) return;
    float length = s->Length();
    float delta = speed * dt * static_cast<float>(direction_);
    // There is no step to take, but the spline may have moved, so the object is still placed on
    // it.
    if (length <= 0.f || delta == 0.f || !std::isfinite(delta)) return Apply();

    float d = s->DistanceAt(position_) + delta;
    bool reachedEnd = false, reachedStart = false;
    switch (wrapMode) {
        case SplineWrapMode::Once:
            if (d >= length) {
                d = length;
                // Set on arrival only, as d reaches length again on later frames while the object
                // waits there.
                reachedEnd = !atEnd_;
                atEnd_ = true;
            } else if (d <= 0.f) {
                d = 0.f;
                reachedStart = !atEnd_;
                atEnd_ = true;
            } else {
                atEnd_ = false;
            }
            break;
        case SplineWrapMode::Loop:
            if (d >= length || d < 0.f) {
                reachedEnd = d >= length;
                reachedStart = d < 0.f;
                d = std::fmod(d, length);
                if (d < 0.f) d += length;
            }
            break;
        case SplineWrapMode::PingPong:
            // With length 10, d = 25 becomes -5, then 5, and the two turns leave direction_
            // unchanged. The limit of eight bounds the work for a huge step; the clamp below
            // handles the rest.
            for (int i = 0; i < 8 && (d > length || d < 0.f); ++i) {
                if (d > length) {
                    d = 2.f * length - d;
                    reachedEnd = true;
                } else {
                    d = -d;
                    reachedStart = true;
                }
                direction_ = -direction_;
            }
            d = std::clamp(d, 0.f, length);
            break;
    }
    // A closed spline's end is its start.
    position_ = (d >= length && !s->closed) ? 1.f : s->PositionAtDistance(d);
    Apply();
    // A handler of the first event may destroy this object, so self is tested before the second.
    Ref<SplineFollower> self(this);
    if (reachedEnd) OnEndReached.Invoke();
    if (reachedStart && self) OnBeginningReached.Invoke();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::SplineFollower, "SplineFollower", engine::Behaviour)
