/*
 * Turns every Play overload into one Launch call, which makes an object from the particles
 * template and hands its ParticleResourceDrop the start point, target, timing, icon and callback.
 * Overloads without a delay and speed use the asset's own, and those given a resource pass its
 * icon. Once the drop has been told to play, the flight is in its hands and nothing about it is
 * kept here, so one asset can launch many flights.
 */
#include "src/Quenlo.Bank/TransationEffectWithSprites.h"

#include "engine/cameras/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Bank/ParticleResourceDrop.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Bank::Effects {

namespace {
// A null resource is allowed and gives a null icon, so the overloads need no check of their own.
engine::Sprite* IconOf(Resource* currency) { return currency ? currency->Icon() : nullptr; }

// Where the coins start: a screen-space HUD element stands at screen pixels, so they start at the world
// point under it, a little in front of the camera, as the flight aims at such an element.
engine::Vec3 StartPoint(engine::Transform& from) {
    if (auto* rect = from.Owner().GetComponent<engine::ui::RectTransform>()) {
        engine::ui::Canvas* root = rect->RootCanvas();
        engine::Camera* camera = engine::Camera::Main();
        // Only a canvas with no camera of its own has its elements at screen pixels. A world-space
        // canvas, one with an event camera, or a scene without a main camera falls through to the
        // transform's plain position.
        if (root && camera && root->renderMode != engine::ui::RenderMode::WorldSpace && !root->EventCamera()) {
            constexpr float depth = 10.f;
            const engine::Rect r = rect->ScreenRect();
            // Uses the middle of the rectangle, not its corner: x 100 and width 40 give 120.
            return camera->ScreenToWorldPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, depth});
        }
    }
    return from.Position();
}
}  // namespace

void TransationEffectWithSprites::Describe(engine::Schema<TransationEffectWithSprites>& s) {
    s.Field("particlesTemplate", &TransationEffectWithSprites::particlesTemplate)
        .Field("currencyLifeMethod", &TransationEffectWithSprites::currencyLifeMethod)
        .Field("delay", &TransationEffectWithSprites::delay)
        .Field("speed", &TransationEffectWithSprites::speed);
}

void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to) {
    Launch(from, to, nullptr, delay, speed, nullptr);
}
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, Resource* currency) {
    Launch(from, to, IconOf(currency), delay, speed, nullptr);
}
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, Action onFinished) {
    // The callback arrives by value and is moved on, which spares a copy of whatever it captured.
    Launch(from, to, nullptr, delay, speed, std::move(onFinished));
}
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, Resource* currency,
                                       Action onFinished) {
    Launch(from, to, IconOf(currency), delay, speed, std::move(onFinished));
}
// The trailing underscores keep these parameters apart from the fields delay and speed, which the
// overloads with explicit timing do not read.
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, float delay_, float speed_) {
    Launch(from, to, nullptr, delay_, speed_, nullptr);
}
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, Resource* currency, float delay_,
                                       float speed_) {
    Launch(from, to, IconOf(currency), delay_, speed_, nullptr);
}
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, float delay_, float speed_,
                                       Action onFinished) {
    Launch(from, to, nullptr, delay_, speed_, std::move(onFinished));
}
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, Resource* currency, float delay_,
                                       float speed_, Action onFinished) {
    Launch(from, to, IconOf(currency), delay_, speed_, std::move(onFinished));
}
// A bare nullptr as the third argument does not compile, since it fits this overload and the
// Resource one equally well; give it a type first.
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, engine::Sprite* icon) {
    Launch(from, to, icon, delay, speed, nullptr);
}
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, engine::Sprite* icon,
                                       Action onFinished) {
    Launch(from, to, icon, delay, speed, std::move(onFinished));
}
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, engine::Sprite* icon,
                                       float delay_, float speed_) {
    Launch(from, to, icon, delay_, speed_, nullptr);
}
void TransationEffectWithSprites::Play(engine::Transform* from, engine::Transform* to, engine::Sprite* icon,
                                       float delay_, float speed_, Action onFinished) {
    Launch(from, to, icon, delay_, speed_, std::move(onFinished));
}

void TransationEffectWithSprites::Launch(engine::Transform* from, engine::Transform* to, engine::Sprite* icon,
                                         float delay_, float speed_, Action onFinished) {
    // Every failure below drops the callback uncalled: a waiting change then commits on its release.
    engine::SceneObject* made = nullptr;
    // A life method, when set, decides how the object is made; otherwise the runtime instantiates
    // the template directly. Both place it at the origin, because the real start point goes to the
    // drop later.
    if (!particlesTemplate)
        engine::Log::Error("{}: the effect has no particles template", Name());
    else if (auto* method = currencyLifeMethod.Get())
        made = method->Instantiate(particlesTemplate.Get(), engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
    else
        made = engine::Runtime::Current().Instantiate(*particlesTemplate, engine::Vec3(0.f),
                                                      engine::Quat(1.f, 0.f, 0.f, 0.f));
    // Covers a missing template as well as a life method that returned nothing, so the object
    // exists from here on.
    if (!made) return;
    auto* drop = made->GetComponent<ParticleResourceDrop>();
    if (!drop) {
        engine::Log::Error("{}: its particles template {} carries no ParticleResourceDrop", Name(),
                           particlesTemplate->Name());
        // Without the component nothing would play, so the object just made is destroyed instead
        // of staying in the scene.
        engine::Runtime::Current().Destroy(made);
        return;
    }
    // With no start transform the flight begins at the world origin.
    const engine::Vec3 start = from ? StartPoint(*from) : engine::Vec3(0.f);
    drop->PlayWithEvent(start, to, delay_, speed_, icon, std::move(onFinished));
}

}  // namespace Quenlo::Bank::Effects

ENGINE_REGISTER_TYPE(Quenlo::Bank::Effects::TransationEffectWithSprites,
                     "Quenlo.Bank.Effects.TransationEffectWithSprites", Quenlo::Bank::Effects::TransationEffect)
