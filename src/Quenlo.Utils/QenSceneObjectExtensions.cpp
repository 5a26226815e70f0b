#include "src/Quenlo.Utils/QenSceneObjectExtensions.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/NumberText.h"
#include "src/Quenlo.Utils/Utf8.h"

namespace QenSceneObjectExtensions {

std::string GetPath(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->Owner().Name() + "/" + path;
    return path;
}

std::string GetUniqueID(const engine::SceneObject& object) {
    const std::string path = GetPath(object);
    float sum = 0.f;
    for (char16_t unit : Quenlo::Utils::detail::Utf16Units(path)) sum += static_cast<float>(unit);
    const engine::Vec3 p = object.GetTransform().Position();
    // Single precision, in this order: the keys of existing saves depend on it.
    float offset = p.x * 100.f + p.y * 1000.f;
    offset = offset + p.z * 10000.f;
    sum = sum + offset;
    std::string key = engine::NumberText::General(sum);
    const auto characters = Quenlo::Utils::detail::Characters(path);
    // An unnamed root has no characters to add; the number alone is its key.
    if (!characters.empty()) {
        key += characters.front();
        key += characters.back();
    }
    return key;
}

engine::Routine WaitForSecondsLite(const engine::Object*, float seconds) {
    const double end = engine::Time::TimeSinceStartDouble() + std::fabs(seconds);
    while (engine::Time::TimeSinceStartDouble() < end) co_await engine::NextFrame{};
}

}  // namespace QenSceneObjectExtensions
