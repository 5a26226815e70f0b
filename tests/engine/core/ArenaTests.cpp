// Component memory: components of a class lie together in the order made, keep their addresses, and a slot
// handed out again never revives a reference to the component that had it before.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace ArenaTestTypes {
class Counter : public Behaviour {
public:
    uint32_t value = 0;
    uint32_t updates = 0;

protected:
    void Update() override { ++updates; }
};
// Too big to share a chunk with others.
class Big : public Component {
public:
    uint8_t bytes[20000] = {};
};
class alignas(64) Aligned : public Component {
public:
    float lanes[16] = {};
};
class Made : public Behaviour {
public:
    int marker = 7;
};
}  // namespace ArenaTestTypes

ENGINE_REGISTER_TYPE(ArenaTestTypes::Made, "Engine.Tests.ArenaMade", engine::Behaviour)
ENGINE_REGISTER_TYPE(ArenaTestTypes::Big, "Engine.Tests.ArenaBig", engine::Component)
ENGINE_REGISTER_TYPE(ArenaTestTypes::Aligned, "Engine.Tests.ArenaAligned", engine::Component)

namespace {

using namespace ArenaTestTypes;
using ArenaTest = engine::testing::RuntimeTest;

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST_F(ArenaTest, ComponentsOfAClassLieInOrderAndKeepTheirAddressesAsMoreAreMade) {
    std::vector<Counter*> made;
    std::vector<Ref<Counter>> refs;
    for (uint32_t i = 0; i < 3000; ++i) {
        auto* c = rt().CreateObject("c").AddComponent<Counter>();
        c->value = i;
        made.push_back(c);
        refs.emplace_back(c);
    }
    rt().Step(0.02);
    for (uint32_t i = 0; i < made.size(); ++i) {
        ASSERT_EQ(refs[i].Get(), made[i]) << i;
        ASSERT_EQ(made[i]->value, i) << i;
        ASSERT_EQ(made[i]->updates, 1u) << i;
    }
#if ENGINE_COMPONENT_ARENAS
    // Made one after another, with objects and names allocated in between: still neighbours.
    size_t neighbours = 0;
    for (size_t i = 1; i < made.size(); ++i)
        if (Address(made[i]) > Address(made[i - 1]) && Address(made[i]) - Address(made[i - 1]) < 2 * sizeof(Counter))
            ++neighbours;
    EXPECT_GT(neighbours, made.size() * 9 / 10);
#endif
}

TEST_F(ArenaTest, AReusedSlotLeavesReferencesToItsFormerComponentEmpty) {
    auto& o = rt().CreateObject("o");
    auto* first = o.AddComponent<Counter>();
    Ref<Counter> firstRef(first);
    Ref<Component> asComponent(first);
    rt().Destroy(first);
    rt().Step(0.02);

    // Most likely in the same slot; either way the old references must not see the newcomer.
    auto* second = o.AddComponent<Counter>();
    Ref<Counter> secondRef(second);
    EXPECT_EQ(firstRef.Get(), nullptr);
    EXPECT_FALSE(asComponent);
    EXPECT_TRUE(firstRef.WasAssigned());
    EXPECT_EQ(secondRef.Get(), second);
    EXPECT_EQ(o.GetComponent<Counter>(), second);
    rt().Step(0.02);
    EXPECT_EQ(second->updates, 1u) << "the newcomer is in the frame's lists exactly once";
}

// Every way a component comes to be: AddComponent, a plain new handed over, the type registry, a clone;
// with a size too big for a shared chunk and an alignment above the default.
TEST_F(ArenaTest, EveryWayOfMakingAComponentGivesAlignedMemoryThatGoesBack) {
    auto& o = rt().CreateObject("o");
    auto* big = o.AddComponent<Big>();
    big->bytes[sizeof(big->bytes) - 1] = 9;
    auto* aligned = o.AddComponent<Aligned>();
    auto* handed = static_cast<Aligned*>(o.AddComponent(std::make_unique<Aligned>()));
    auto* fromRegistry = static_cast<Made*>(o.AddComponent(TypeRegistry::Of<Made>()->CreateAs<Component>()));
    EXPECT_EQ(Address(aligned) % 64, 0u);
    EXPECT_EQ(Address(handed) % 64, 0u);
    EXPECT_EQ(fromRegistry->marker, 7);
    SceneObject* copy = rt().Instantiate(o);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Address(copy->GetComponent<Aligned>()) % 64, 0u);
    EXPECT_EQ(copy->GetComponent<Made>()->marker, 7);
    EXPECT_EQ(copy->GetComponents<Aligned>().size(), 2u);
    EXPECT_EQ(big->bytes[sizeof(big->bytes) - 1], 9);

#if ENGINE_COMPONENT_ARENAS
    EXPECT_EQ(detail::ArenaOf<Big>().Live(), 2u);
    EXPECT_EQ(detail::ArenaOf<Made>().Live(), 2u);
    EXPECT_EQ(detail::ArenaOf<Aligned>().Live(), 3u);  // the one added, and the clone's two
    EXPECT_EQ(detail::ArenaOfSize(sizeof(Aligned), alignof(Aligned)).Live(), 1u);
#endif
    rt().Destroy(&o);
    rt().Destroy(copy);
    rt().Step(0.02);
#if ENGINE_COMPONENT_ARENAS
    EXPECT_EQ(detail::ArenaOf<Big>().Live(), 0u);
    EXPECT_EQ(detail::ArenaOf<Made>().Live(), 0u);
    EXPECT_EQ(detail::ArenaOf<Aligned>().Live(), 0u);
    EXPECT_EQ(detail::ArenaOfSize(sizeof(Aligned), alignof(Aligned)).Live(), 0u);
#endif
}

#if ENGINE_COMPONENT_ARENAS
TEST_F(ArenaTest, WavesOfComponentsReuseTheirMemoryAndGiveBackWhatIsLeftEmpty) {
    auto& arena = detail::ArenaOf<Counter>();
    const size_t before = arena.Chunks();
    auto wave = [&] {
        std::vector<SceneObject*> objects;
        for (int i = 0; i < 2000; ++i) {
            objects.push_back(&rt().CreateObject("w"));
            objects.back()->AddComponent<Counter>();
        }
        rt().Step(0.02);
        size_t held = arena.Chunks();
        for (auto* o : objects) rt().Destroy(o);
        rt().Step(0.02);
        return held;
    };
    const size_t firstPeak = wave();
    EXPECT_GT(firstPeak, before);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(wave(), firstPeak) << "wave " << i;
    EXPECT_EQ(arena.Live(), 0u);
    EXPECT_LE(arena.Chunks(), before + 1) << "one empty chunk is kept, the rest go back";
}
#endif

}  // namespace
