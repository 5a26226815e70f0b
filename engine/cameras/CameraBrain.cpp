/*
 * Chooses which virtual camera a real camera shows and writes the resulting pose and lens onto the
 * object. UpdateBrain compares the camera system's best candidate with live_; a change starts
 * either a cut or a blend, whose state then lives in from_, fromPose_, blend_ and blendElapsed_
 * until the progress reaches 1. OnEnable and OnDisable put the brain on the list that the system
 * walks each late frame.
 */
#include "engine/cameras/CameraBrain.h"

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraSystem.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::CameraBrain, "CameraBrain", engine::Behaviour)

namespace engine {

namespace {
bool Matches(const std::string& name, const VirtualCamera* cam) {
    return name.empty() || (cam && cam->Owner().Name() == name);
}
}  // namespace

void CameraBrain::Describe(Schema<CameraBrain>& s) {
    s.Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("customBlends", &CameraBrain::customBlends)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

float CameraBlend::Weight(float progress) const {
    switch (style) {
        case BlendStyle::Cut:
            return 1.f;
        case BlendStyle::EaseInOut:
            return SmoothStep01(progress);
        case BlendStyle::Custom:
            if (!curve.keys.empty()) return curve.Evaluate(progress);
            break;
        case BlendStyle::Linear:
            break;
    }
    return progress;
}

CameraBlend CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    // The list order decides: the first entry whose two names both match wins, so narrow pairs
    // belong before entries with an empty name. A null camera matches only an empty name.
    for (auto& c : customBlends)
        if (Matches(c.from, from) && Matches(c.to, to)) return c.blend;
    return defaultBlend;
}

void CameraBrain::OnEnable() { CameraSystem::Of(GetRuntime()).Add(this); }
void CameraBrain::OnDisable() {
    if (auto* system = CameraSystem::Find()) system->Remove(this);
}

CameraPose CameraBrain::Current() const {
    // Without a Camera component the lens keeps the CameraPose defaults, 60 degrees and size 5.
    CameraPose p{GetTransform().Position(), GetTransform().Rotation()};
    if (auto* cam = GetComponent<Camera>()) {
        p.fieldOfView = cam->fieldOfView;
        p.orthographicSize = cam->orthographicSize;
    }
    return p;
}

void CameraBrain::Apply(const CameraPose& pose) {
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    if (auto* cam = GetComponent<Camera>()) {
        cam->fieldOfView = pose.fieldOfView;
        cam->orthographicSize = pose.orthographicSize;
    }
}

void CameraBrain::UpdateBrain(float dt) {
    auto* system = CameraSystem::Find();
    if (!system) return;
    VirtualCamera* best = system->HighestPriority();
    VirtualCamera* outgoing = live_.Get();
    bool started = false;
    if (!best && !outgoing && live_.WasAssigned()) {
        // The live camera was destroyed and nothing replaces it: keep the pose.
        live_.Reset();
        blending_ = false;
    } else if (best != outgoing) {
        if (best && shownAny_) {
            // A switch during a blend passes the camera being blended to as `from`, even though
            // its pose was never fully reached.
            CameraBlend b = BlendFor(outgoing, best);
            if (b.style == BlendStyle::Cut || b.time <= 0.f) {
                blending_ = false;
            } else {
                // Mid-blend, the blend so far is frozen as the new start.
                fromPose_ = (outgoing && !blending_) ? outgoing->State() : Current();
                // With no source camera, fromPose_ stays as captured; otherwise it is refreshed
                // each frame.
                from_ = blending_ ? nullptr : outgoing;
                blend_ = b;
                blendElapsed_ = 0.f;
                blending_ = started = true;
            }
        } else {
            blending_ = false;
        }
        // Set before the event, so a handler that asks for the active camera gets the new one.
        live_ = best;
        OnCameraActivated.Invoke(best, outgoing);
    }
    VirtualCamera* cam = live_.Get();
    if (!cam) return;
    shownAny_ = true;
    CameraPose target = cam->State();
    if (!blending_) return Apply(target);
    // The frame that starts a blend stays at progress 0. With a 2 second linear blend, 0.5 seconds
    // later the new pose has a share of 0.25.
    if (!started) blendElapsed_ += dt;
    // Follows an outgoing camera that is still moving; if it is destroyed, its last pose remains
    // the start.
    if (auto* f = from_.Get()) fromPose_ = f->State();
    const float progress = blendElapsed_ / blend_.time;
    if (progress >= 1.f) {
        blending_ = false;
        from_.Reset();
        return Apply(target);
    }
    Apply(Mix(fromPose_, target, blend_.Weight(progress)));
}

}  // namespace engine
