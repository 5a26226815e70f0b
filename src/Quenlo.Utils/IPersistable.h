// How a per-object value is kept: in the save under the object's name, under its per-scene unique id, or
// not at all; and which scene object owns it.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

enum class PersistencyType { FullPersistent = 0, ScenePersistent = 1, NonPersistent = 2 };

inline engine::EnumNames<PersistencyType> DescribeEnum(PersistencyType) {
    return {{PersistencyType::FullPersistent, "FullPersistent"},
            {PersistencyType::ScenePersistent, "ScenePersistent"},
            {PersistencyType::NonPersistent, "NonPersistent"}};
}

class IPersistable {
public:
    virtual ~IPersistable() = default;
    virtual PersistencyType GetPersistencyType() const = 0;
    virtual engine::SceneObject* GetSceneObject() const = 0;
};

}  // namespace Quenlo::Utils
