// The brain on the real camera: picks the live virtual camera each late frame, blends to a new one over
// the default blend (or a per-pair override), and gives the camera the resulting pose and lens.
// The first camera to go live is cut to; with no live virtual camera the camera keeps its pose.
//
// Registered types: "CameraBrain".
#pragma once

#include <string>
#include <vector>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace engine {

enum class BlendStyle { Cut, EaseInOut, Linear };

inline EnumNames<BlendStyle> DescribeEnum(BlendStyle) {
    return {{BlendStyle::Cut, "Cut"}, {BlendStyle::EaseInOut, "EaseInOut"}, {BlendStyle::Linear, "Linear"}};
}

struct CameraBlend {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.f;  // seconds of scaled time

    static void Describe(Schema<CameraBlend>& s) {
        s.Field("style", &CameraBlend::style).Field("time", &CameraBlend::time);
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

    // Raised when the live virtual camera changes: the incoming one, then the outgoing one (either may be null).
    Event<VirtualCamera*, VirtualCamera*> OnCameraActivated;

    static void Describe(Schema<CameraBrain>& s);

    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    // The blend that a change from one camera to another would use: the first matching override, else the default.
    CameraBlend BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;

    // One late-frame step: the live camera, the blend, the pose. The cameras' system calls it.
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
