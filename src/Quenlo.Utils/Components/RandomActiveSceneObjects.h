// Activates a random subset of its listed objects (countOfActive of them), at the moments its flags name.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

// Bit flags; several may be combined (authored as their sum).
enum class WhenRandomIsCalled : int32_t {
    None = 0,
    SetUp = 1,
    Begin = 4,
    Activate = 8,
    Deactivate = 16,
    TearDown = 32,
};
inline engine::EnumNames<WhenRandomIsCalled> DescribeEnum(WhenRandomIsCalled) {
    return {{WhenRandomIsCalled::None, "None"},
            {WhenRandomIsCalled::SetUp, "SetUp"},
            {WhenRandomIsCalled::Begin, "Begin"},
            {WhenRandomIsCalled::Activate, "Activate"},
            {WhenRandomIsCalled::Deactivate, "Deactivate"},
            {WhenRandomIsCalled::TearDown, "TearDown"}};
}
constexpr WhenRandomIsCalled operator|(WhenRandomIsCalled a, WhenRandomIsCalled b) {
    return static_cast<WhenRandomIsCalled>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

class RandomActiveSceneObjects : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> randomActiveSceneObjects;
    int32_t countOfActive = 1;
    WhenRandomIsCalled whenRandomIsCalled = WhenRandomIsCalled::SetUp;

    // Deactivates every listed object, then activates countOfActive distinct ones picked at random.
    void RandomActive();

    static void Describe(engine::Schema<RandomActiveSceneObjects>& s);

protected:
    void Awake() override { RunIf(WhenRandomIsCalled::SetUp); }
    void Start() override { RunIf(WhenRandomIsCalled::Begin); }
    void OnEnable() override { RunIf(WhenRandomIsCalled::Activate); }
    void OnDisable() override { RunIf(WhenRandomIsCalled::Deactivate); }
    void OnDestroy() override { RunIf(WhenRandomIsCalled::TearDown); }

private:
    void RunIf(WhenRandomIsCalled moment) {
        if ((static_cast<int32_t>(whenRandomIsCalled) & static_cast<int32_t>(moment)) != 0) RandomActive();
    }
};

}  // namespace Quenlo::Utils
