// Lays out its objects in a grid of `limits` (columns along x, rows along y or z) centred on x, under a
// root transform: adding, removing, re-laying and clearing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

enum class FillDirection { XZY = 0, XYZ = 1, XYZ_XZY = 2 };
inline engine::EnumNames<FillDirection> DescribeEnum(FillDirection) {
    return {{FillDirection::XZY, "XZY"}, {FillDirection::XYZ, "XYZ"}, {FillDirection::XYZ_XZY, "XYZ_XZY"}};
}

class Stack : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> root;
    bool useObjectsBounds = false;
    engine::Vec3 objDistance{0.f};
    glm::ivec3 limits{1, 1, 1};
    FillDirection fillDirection = FillDirection::XZY;
    engine::Vec3 nextPosition{0.f};
    std::vector<engine::Ref<engine::SceneObject>> objs;

    const std::vector<engine::Ref<engine::SceneObject>>& Objs() const { return objs; }
    int Count() const { return static_cast<int>(objs.size()); }
    glm::ivec3 Limits() const { return limits; }
    engine::Vec3 ObjDistance() const { return objDistance; }
    // `root` when set, else this object's transform.
    engine::Transform& RootObj();
    engine::Vec3 NextLocalPosition() const { return nextPosition; }
    engine::Vec3 NextPosition();
    // The last child of this object, or its own transform without children.
    engine::Transform& HighestStackTransform();

    // The local position of a slot; the one-argument form spaces by objDistance.
    engine::Vec3 GetPositionByIndex(int index) const { return GetPositionByIndex(index, objDistance); }
    engine::Vec3 GetPositionByIndex(int index, const engine::Vec3& spacing) const;

    void Organize();
    void Organize(const engine::Vec3& spacing);
    void Add(engine::Transform& obj, bool snapToPosition);
    engine::Transform* Get(int index) const;
    engine::Transform* Get(std::string_view name) const;
    engine::Transform* RemoveAt(int index, bool organize) { return RemoveAt(index, organize, true, false); }
    // Nothing is removed for an empty entry; a destroyed object gives nothing back.
    engine::Transform* RemoveAt(int index, bool organize, bool findNextPosition, bool destroy);
    engine::Transform* Remove(std::string_view name, bool organize);
    void Clear(bool organize);
    void ClearAndDestroy();
    void ToggleStackObjects(bool setActive);
    engine::Transform* GetChild(int childIndex) const;

    static void Describe(engine::Schema<Stack>& s);

protected:
    void Awake() override;
    void OnDestroy() override { ClearAndDestroy(); }
};

}  // namespace Quenlo::Utils
