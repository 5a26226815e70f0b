// The effect asset that flies particles between two transforms and reports their arrival. Concrete kinds
// implement the eight ways of playing it.
#pragma once

#include <functional>

#include "engine/core/DataAsset.h"

namespace engine {
class Transform;
}

namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Bank::Effects {

class TransationEffect : public engine::DataAsset {
public:
    // Called once, when the last particle has arrived. An effect torn down before that may drop it uncalled;
    // whoever waits on it must not rely on the call alone.
    using Action = std::function<void()>;

    virtual void Play(engine::Transform* from, engine::Transform* to) = 0;
    virtual void Play(engine::Transform* from, engine::Transform* to, Resource* currency) = 0;
    virtual void Play(engine::Transform* from, engine::Transform* to, Action onFinished) = 0;
    virtual void Play(engine::Transform* from, engine::Transform* to, Resource* currency, Action onFinished) = 0;
    virtual void Play(engine::Transform* from, engine::Transform* to, float delay, float speed) = 0;
    virtual void Play(engine::Transform* from, engine::Transform* to, Resource* currency, float delay, float speed) = 0;
    virtual void Play(engine::Transform* from, engine::Transform* to, float delay, float speed, Action onFinished) = 0;
    virtual void Play(engine::Transform* from, engine::Transform* to, Resource* currency, float delay, float speed,
                      Action onFinished) = 0;
};

}  // namespace Quenlo::Bank::Effects
