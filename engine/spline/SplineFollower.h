// Moves its object along a spline at a speed in world units per second, each frame on the scaled clock:
// once to the end, looping, or back and forth. Its position is the normalised position on the spline.
//
// Registered type: "SplineFollower".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/Spline.h"

namespace engine {

enum class SplineWrapMode { Once, Loop, PingPong };
inline EnumNames<SplineWrapMode> DescribeEnum(SplineWrapMode) {
    return {{SplineWrapMode::Once, "Once"}, {SplineWrapMode::Loop, "Loop"}, {SplineWrapMode::PingPong, "PingPong"}};
}

class SplineFollower : public Behaviour {
public:
    Ref<Spline> spline;                              // authored
    float speed = 1.f;                               // authored: world units per second; negative runs backwards
    float startPosition = 0.f;                       // authored: normalised position at creation
    SplineWrapMode wrapMode = SplineWrapMode::Once;  // authored
    bool applyRotation = true;                       // authored: face the direction of travel

    // The end reached (once in Once mode; at every wrap or turn otherwise), and the start reached moving back.
    Event<> OnEndReached;
    Event<> OnBeginningReached;

    float Position() const { return position_; }
    // Moves the object there at once.
    void SetPosition(float t);
    // Once mode: resting at the end it was moving to.
    bool IsAtEnd() const { return atEnd_; }
    // +1 or −1: ping-pong turns it.
    int Direction() const { return direction_; }

    // One step of `dt` seconds (the frame's Update calls it with the scaled frame time).
    void Advance(float dt);

    static void Describe(Schema<SplineFollower>& s);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Apply();
    float position_ = 0.f;
    int direction_ = 1;
    bool atEnd_ = false;
};

}  // namespace engine
