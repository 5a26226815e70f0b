/*
 * Builds the text key for a persistent component from a fixed prefix and up to three optional
 * parts. The parts are joined without separators in a set order, so changing the order, the format
 * or a switch yields a different key and loses sight of values stored under the old one.
 */
#include "src/Quenlo.SaveSystem/PersistentBehaviour.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/services/NumberText.h"
#include "src/Quenlo.Utils/QenSceneObjectExtensions.h"

namespace Quenlo::SaveSystem {

std::string PersistentBehaviourBase::PositionText(const engine::Vec3& position) {
    // The invariant culture keeps the decimal point the same on every device, so the key does not
    // depend on language settings.
    const auto& invariant = engine::Culture::Invariant();
    std::string text = "(";
    text += engine::NumberText::Format(position.x, "F1", invariant);
    text += ", ";
    text += engine::NumberText::Format(position.y, "F1", invariant);
    text += ", ";
    text += engine::NumberText::Format(position.z, "F1", invariant);
    text += ")";
    return text;
}

std::string PersistentBehaviourBase::ComposeKey() const {
    std::string composed = key;
    if (useSceneObjectPathForKey) composed += QenSceneObjectExtensions::GetPath(Owner());
    // Uses the position at the time of the call, so a moved object gets another key. Key "hp" at
    // (1.5, 0, -3) in scene "Level1", with the path off, gives "hp(1.5, 0.0, -3.0)Level1".
    if (usePositionForKey) composed += PositionText(GetTransform().Position());
    if (useActiveSceneForKey)
        if (auto* runtime = engine::Runtime::CurrentOrNull())
            if (engine::Scene* scene = runtime->ActiveScene()) composed += scene->Name();
    return composed;
}

void PersistentBehaviourBase::Describe(engine::Schema<PersistentBehaviourBase>& s) {
    s.Field("key", &PersistentBehaviourBase::key)
        .Field("useSceneObjectPathForKey", &PersistentBehaviourBase::useSceneObjectPathForKey)
        .Field("usePositionForKey", &PersistentBehaviourBase::usePositionForKey)
        .Field("useActiveSceneForKey", &PersistentBehaviourBase::useActiveSceneForKey);
}

}  // namespace Quenlo::SaveSystem

ENGINE_REGISTER_TYPE(Quenlo::SaveSystem::PersistentBehaviourBase, "Quenlo.SaveSystem.PersistentBehaviour",
                     engine::Behaviour)
