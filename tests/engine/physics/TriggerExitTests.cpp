// A trigger pair touches only while the shapes overlap now: the exit comes in the first step after they
// part, however the visitor left, with other trigger pairs resting in the world as in a market.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

enum class Shape { Sphere, Capsule, Box };

struct ExitCase {
    Shape shape;
    Vec3 direction;
    float reach;  // centre distance at which the visitor's surface leaves the zone's along `direction`
};

// Builds names such as CapsuleMinusY. The enum value indexes the array, so its strings must stay
// in the order of Shape. Only one component of a direction is non-zero, so the sum of all three
// has the sign of that axis.
std::string CaseName(const ::testing::TestParamInfo<ExitCase>& info) {
    const char* shape[] = {"Sphere", "Capsule", "Box"};
    const Vec3& d = info.param.direction;
    std::string axis = d.x != 0.f ? "X" : d.y != 0.f ? "Y" : "Z";
    return std::string(shape[static_cast<int>(info.param.shape)]) + (d.x + d.y + d.z > 0.f ? "Plus" : "Minus") + axis;
}

class TriggerExit : public PhysicsTest, public ::testing::WithParamInterface<ExitCase> {
protected:
    Recorder* zone = nullptr;
    SceneObject* visitor = nullptr;

    // The derived tests differ only in how the visitor leaves, so the overlap is set up and
    // checked here. A failed assertion in SetUp keeps the test body from running.
    void SetUp() override {
        Box("Floor", {0, -2, 0}, {200, 1, 200});
        // The floor's top lies at -1.5, just where these unit boxes end, so each rests on it as a
        // trigger pair of its own. At z = 30 they stay out of reach of the visitor, which goes 10
        // units at most.
        for (int i = 0; i < 20; ++i) Box("Spot" + std::to_string(i), {-20.f + 2.f * i, -1, 30}, Vec3(1.f), true);
        zone = &Record(Box("Zone", {0, 0, 0}, Vec3(2.f), true).Owner());
        visitor = &Object("Visitor", {0, 0, 0});
        switch (GetParam().shape) {
            case Shape::Sphere:
                visitor->AddComponent<SphereCollider>()->SetRadius(0.3f);
                break;
            case Shape::Capsule: {
                auto* c = visitor->AddComponent<CapsuleCollider>();
                c->SetRadius(0.3f);
                c->SetHeight(1.2f);
                break;
            }
            case Shape::Box:
                visitor->AddComponent<BoxCollider>()->SetSize(Vec3(0.6f));
                break;
        }
        Steps(2);
        ASSERT_EQ(zone->Count("TriggerEnter"), 1);
        // Drops the enter and whatever else the two steps recorded, so the tests count from zero.
        events.clear();
    }
};

TEST_P(TriggerExit, WalkedOutExitsInTheFirstStepApart) {
    const ExitCase& c = GetParam();
    constexpr float kStride = 0.05f;
    float distance = 0.f;
    int stays = 0;
    // Sixty strides of 0.05 make 3 units, well past the longest reach of 1.6. The loop ends at the
    // first exit, so `distance` keeps the value of the step that brought it.
    for (int step = 1; step <= 60 && zone->Count("TriggerExit") == 0; ++step) {
        distance = kStride * step;
        visitor->GetTransform().SetPosition(c.direction * distance);
        // Comparing the count around a single step ties a stay to the distance the visitor has in
        // that step.
        int before = zone->Count("TriggerStay");
        Steps(1);
        if (zone->Count("TriggerStay") > before) {
            ++stays;
            EXPECT_LE(distance, c.reach + 1e-3f) << "a stay while apart";
        }
    }
    ASSERT_EQ(zone->Count("TriggerExit"), 1);
    EXPECT_GT(distance, c.reach - 1e-3f) << "an exit while still overlapping";
    // With a reach of 1.3 the exit has to come by 1.35, one stride past the point where the
    // surfaces part.
    EXPECT_LE(distance, c.reach + kStride + 1e-3f) << "the exit came late";
    // A reach of 1.3 holds about 26 strides. One stay fewer is accepted, since the step where the
    // surfaces just touch may fall either way through rounding.
    EXPECT_GE(stays, static_cast<int>(c.reach / kStride) - 1);
    // Resting apart must neither repeat the exit nor bring a new enter.
    Steps(3);
    EXPECT_EQ(zone->Count("TriggerExit"), 1);
    EXPECT_EQ(zone->Count("TriggerEnter"), 0);
}

TEST_P(TriggerExit, MovedFarAtOnceExitsInTheNextStep) {
    visitor->GetTransform().SetPosition(GetParam().direction * 10.f);
    Steps(1);
    // The whole log is compared, so a stay recorded before the exit, or a second exit, would fail
    // as well.
    EXPECT_EQ(events, (std::vector<std::string>{"Zone:TriggerExit:Visitor"}));
    events.clear();
    Steps(5);
    EXPECT_TRUE(events.empty());
}

// Pairs each of the three shapes with each of the six directions, 18 cases in all.
std::vector<ExitCase> AllCases() {
    std::vector<ExitCase> out;
    const Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Shape shape : {Shape::Sphere, Shape::Capsule, Shape::Box})
        for (const Vec3& d : directions) {
            // The zone's half size is 1; each visitor reaches 0.3 from its centre, the capsule 0.6 along y.
            float reach = shape == Shape::Capsule && d.y != 0.f ? 1.6f : 1.3f;
            out.push_back({shape, d, reach});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllShapesAndDirections, TriggerExit, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace physics_test
