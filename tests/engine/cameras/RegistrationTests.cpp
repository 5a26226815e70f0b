// Content names every camera type and reaches its authored fields.
#include <gtest/gtest.h>

#include "engine/core/Types.h"

namespace {

// Looks up each listed camera type by its content name in the type registry and checks that the
// listed fields can be found on it, so renaming one of them in the registration fails here.
TEST(CameraRegistration, EveryTypeHasItsNameAndFields) {
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"Camera", {"orthographic", "fieldOfView", "orthographicSize", "nearClipPlane", "farClipPlane", "rect"}},
        {"VirtualCamera",
         {"priority", "follow", "lookAt", "followOffset", "lookAtOffset", "fieldOfView", "followDamping",
          "lookAtDamping"}},
        {"CameraBrain", {"defaultBlend", "customBlends", "ignoreTimeScale"}},
        {"CameraTargetGroup", {"members"}},
    };
    for (auto& [name, fields] : cases) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
        // Ends the test before a null type is used, while a missing field is reported and the loop
        // goes on.
        ASSERT_NE(type, nullptr);
        for (auto* f : fields) EXPECT_NE(type->FindField(f), nullptr) << f;
    }
}

}  // namespace
