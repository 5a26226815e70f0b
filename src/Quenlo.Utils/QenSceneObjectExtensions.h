// Scene-object helpers: the path and per-object key under which persistent values are stored, and a few
// editor-only hooks that do nothing while the game runs.
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Application.h"

namespace QenSceneObjectExtensions {

// The names from the scene root down to the object, joined by "/".
std::string GetPath(const engine::SceneObject& object);
// The stored-value key: the path's characters summed with the world position, then the path's first and
// last character. Stored keys must not change with the display language, so the number is invariant text.
std::string GetUniqueID(const engine::SceneObject& object);

// Templates exist only in the editor; a running game only holds scene instances.
inline bool IsATemplate(const engine::SceneObject&) { return false; }
inline void MarkEditorSceneDirty(const engine::Object*) {}
inline engine::Platform CurrentPlatform(const engine::Object* = nullptr) {
    return engine::Application::CurrentPlatform();
}

// Ends once |seconds| of scaled game time have passed; a zero wait ends at its first step.
engine::Routine WaitForSecondsLite(const engine::Object* ignored, float seconds);

}  // namespace QenSceneObjectExtensions
