// The brain on the real camera: picks the live virtual camera each late frame, blends to a new one over
// the default blend (or a per-pair override), and gives the camera the resulting pose and lens.
// The first camera to go live is cut to; with no live virtual camera the camera keeps its pose.
// With `ignoreTimeScale` the brain blends, and the virtual cameras damp, on the unscaled clock, so a blend
// set up while the game is paused (time scale 0) still finishes.
//
// Registered types: "CameraBrain".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace engine {

// Custom shapes the blend by `curve`: its value at the blend's progress (0 to 1) is the share of the new pose.
enum class BlendStyle { Cut, EaseInOut, Linear, Custom };

inline EnumNames<BlendStyle> DescribeEnum(BlendStyle) {
    return {{BlendStyle::Cut, "Cut"},
            {BlendStyle::EaseInOut, "EaseInOut"},
            {BlendStyle::Linear, "Linear"},
            {BlendStyle::Custom, "Custom"}};
}

struct CameraBlend {
    CameraBlend() = default;
    CameraBlend(BlendStyle s, float t, AnimationCurve c = {}) : style(s), time(t), curve(std::move(c)) {}

    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.f;      // seconds, on the brain's clock
    AnimationCurve curve;  // for Custom; a curve without keys blends linearly

    // The share of the new pose at a progress from 0 to 1.
    float Weight(float progress) const;

    static void Describe(Schema<CameraBlend>& s) {
        s.Field("style", &CameraBlend::style).Field("time", &CameraBlend::time).Field("curve", &CameraBlend::curve);
    }
};

// A blend for one pair of virtual cameras, named by their objects; an empty name matches any camera.
struct CustomCameraBlend {
    std::string from;
    std::string to;
    CameraBlend blend;

    static void Describe(Schema<CustomCameraBlend>& s) {
        s.Field("from", &CustomCameraBlend::from)
            .Field("to", &CustomCameraBlend::to)
            .Field("blend", &CustomCameraBlend::blend);
    }
};

class CameraBrain : public Behaviour {
public:
    CameraBlend defaultBlend;
    std::vector<CustomCameraBlend> customBlends;
    bool ignoreTimeScale = false;

    // Raised when the live virtual camera changes: the incoming one, then the outgoing one (either may be null).
    Event<VirtualCamera*, VirtualCamera*> OnCameraActivated;

    static void Describe(Schema<CameraBrain>& s);

    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    // The blend that a change from one camera to another would use: the first matching override, else the default.
    CameraBlend BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;

    // One late-frame step: the live camera, the blend, the pose. The cameras' system calls it with the
    // frame's duration on the brain's clock.
    void UpdateBrain(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const CameraPose& pose);
    CameraPose Current() const;

    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;
    CameraPose fromPose_;
    CameraBlend blend_;
    float blendElapsed_ = 0.f;
    bool blending_ = false;
    bool shownAny_ = false;
};

}  // namespace engine
