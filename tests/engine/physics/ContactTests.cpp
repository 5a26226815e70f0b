// Trigger and collision contacts: enter, stay once per pair per step, exit, and exit when a side goes away.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

class Contacts : public PhysicsTest {};

TEST_F(Contacts, TriggerEnterStayExitOnBothSides) {
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    auto& visitor = Sphere("Visitor", {5, 0, 0});
    Record(zone.Owner());
    Record(visitor.Owner());
    Steps(2);
    EXPECT_TRUE(events.empty());

    visitor.GetTransform().SetPosition({0.5f, 0, 0});
    Steps(1);
    // The step that first finds the overlap delivers the enters and the first stays together, both
    // sides' enters before any stay, and the zone first as it was made first.
    EXPECT_EQ(events, (Strings{"Zone:TriggerEnter:Visitor", "Visitor:TriggerEnter:Zone", "Zone:TriggerStay:Visitor",
                               "Visitor:TriggerStay:Zone"}));
    events.clear();
    Steps(3);
    EXPECT_EQ(events.size(), 6u);

    events.clear();
    visitor.GetTransform().SetPosition({5, 0, 0});
    Steps(2);
    EXPECT_EQ(events, (Strings{"Zone:TriggerExit:Visitor", "Visitor:TriggerExit:Zone"}));
}

TEST_F(Contacts, StayRunsOncePerPairPerPhysicsStep) {
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(4.f), true);
    Record(zone.Owner(), "first");
    Record(zone.Owner(), "second");
    // One object with two colliders inside: two pairs.
    auto& visitor = Sphere("Visitor", {0.5f, 0, 0});
    auto* second = visitor.Owner().AddComponent<BoxCollider>();
    // The sphere sits at x 0.5 and this box at -0.5, both inside the zone's -2 to 2.
    second->SetCenter({-1, 0, 0});
    Steps(1);
    events.clear();

    uint64_t before = World().StepCount();
    rt().Step(0.1);  // five fixed steps in one frame
    uint64_t steps = World().StepCount() - before;
    ASSERT_EQ(steps, 5u);
    auto& first = *zone.Owner().GetComponents<Recorder>()[0];
    auto& other = *zone.Owner().GetComponents<Recorder>()[1];
    // Each recorder counts for itself: two pairs over five steps make ten stays apiece.
    EXPECT_EQ(first.Count("TriggerStay"), 2 * static_cast<int>(steps));
    EXPECT_EQ(other.Count("TriggerStay"), 2 * static_cast<int>(steps));
    EXPECT_EQ(first.Count("TriggerEnter"), 0);

    // At time scale 0 no physics step runs, so nothing stays.
    events.clear();
    Time::SetTimeScale(0.f);
    Steps(3);
    EXPECT_TRUE(events.empty());
}

// Neither object has a body, and two triggers still report to each other: the sphere reaches x 1
// and the box begins at 0.5.
TEST_F(Contacts, TriggerAgainstTriggerAndWithoutAnyRigidbody) {
    auto& a = Sphere("A", {0, 0, 0}, 1.f, true);
    auto& b = Box("B", {1, 0, 0}, Vec3(1.f), true);
    Record(a.Owner());
    Record(b.Owner());
    Steps(1);
    EXPECT_EQ(Only(events, "A:TriggerEnter"), Strings{"A:TriggerEnter:B"});
    EXPECT_EQ(Only(events, "B:TriggerEnter"), Strings{"B:TriggerEnter:A"});
    EXPECT_EQ(a.AttachedRigidbody(), nullptr);
}

TEST_F(Contacts, DeliveryOrderIsStable) {
    // The earlier-made collider's side first, its behaviours in component order, then the other side.
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    Record(zone.Owner(), "z1");
    Record(zone.Owner(), "z2");
    auto& visitor = Sphere("Visitor", {0, 0, 0});
    Record(visitor.Owner(), "v");
    auto& late = Sphere("Late", {0.2f, 0, 0});
    Record(late.Owner(), "l");
    Steps(1);
    // Enters for both pairs come before stays for either, and the earlier visitor's pair goes
    // first. Visitor and Late overlap too but report nothing to each other, as neither is a
    // trigger or has a body.
    EXPECT_EQ(events, (Strings{"z1:TriggerEnter:Visitor", "z2:TriggerEnter:Visitor", "v:TriggerEnter:Zone",
                               "z1:TriggerEnter:Late", "z2:TriggerEnter:Late", "l:TriggerEnter:Zone",
                               "z1:TriggerStay:Visitor", "z2:TriggerStay:Visitor", "v:TriggerStay:Zone",
                               "z1:TriggerStay:Late", "z2:TriggerStay:Late", "l:TriggerStay:Zone"}));
}

// Ways to take the visitor out of a contact. DisableCollider leaves its object alive and active;
// the other three take the object itself away, which decides whether the visitor hears its own
// exit.
enum class Removal { DisableCollider, Deactivate, Destroy, DestroyImmediate };

// Removal of the visitor while it touches, for a trigger contact and for a solid one.
class ExitWhenRemoved : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<Removal, bool>> {};

// Runs for each removal with a trigger zone and with a solid floor; the kind of event is the one
// thing that differs in what is expected.
TEST_P(ExitWhenRemoved, OtherSideGetsOneExit) {
    auto [removal, solid] = GetParam();
    std::string kind = solid ? "CollisionExit" : "TriggerExit";
    auto& zone = solid ? Box("Zone", {0, -0.5f, 0}, {10, 1, 10}) : Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    // At 0.49 the solid visitor's underside is 0.01 below the floor's top, so contact exists from
    // the first step; with gravity off it does not need to fall or settle.
    auto& visitor = Box("Visitor", {0, solid ? 0.49f : 0.f, 0});
    if (solid) visitor.Owner().AddComponent<Rigidbody>()->useGravity = false;
    Record(zone.Owner());
    Record(visitor.Owner());
    Steps(2);
    ASSERT_EQ(Only(events, "Zone:").size(), 3u);  // enter and two stays
    events.clear();

    switch (removal) {
        case Removal::DisableCollider:
            visitor.SetEnabled(false);
            break;
        case Removal::Deactivate:
            visitor.Owner().SetActive(false);
            break;
        case Removal::Destroy:
            rt().Destroy(&visitor.Owner());
            break;
        case Removal::DestroyImmediate:
            rt().DestroyImmediate(&visitor.Owner());
            break;
    }
    // Three steps leave time for an exit that is delivered late and would also show a repeated
    // one; the zone must end with exactly one.
    Steps(3);
    EXPECT_EQ(Only(events, "Zone:"), Strings{"Zone:" + kind + ":Visitor"});
    // Only a collider switched off on a live, active object hears its own exit.
    Strings own = removal == Removal::DisableCollider ? Strings{"Visitor:" + kind + ":Zone"} : Strings{};
    EXPECT_EQ(Only(events, "Visitor:"), own);
}

INSTANTIATE_TEST_SUITE_P(Removals, ExitWhenRemoved,
                         ::testing::Combine(::testing::Values(Removal::DisableCollider, Removal::Deactivate,
                                                              Removal::Destroy, Removal::DestroyImmediate),
                                            ::testing::Bool()));

TEST_F(Contacts, DisablingTheTriggerItselfEndsItsContacts) {
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    auto& visitor = Box("Visitor", {0, 0, 0});
    Record(zone.Owner());
    Record(visitor.Owner());
    Steps(1);
    events.clear();
    zone.SetEnabled(false);
    // Checked before another step: switching the collider off delivers the exits to both sides
    // within the call.
    EXPECT_EQ(events, (Strings{"Zone:TriggerExit:Visitor", "Visitor:TriggerExit:Zone"}));
    events.clear();
    Steps(2);
    EXPECT_TRUE(events.empty());
    zone.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Only(events, "Zone:TriggerEnter"), Strings{"Zone:TriggerEnter:Visitor"});
}

// Removes the other side from inside a contact handler.
class Remover : public Behaviour {
public:
    enum class Mode { DisableOther, DestroyOtherNow, DestroyOther } mode = Mode::DisableOther;
    int enters = 0;
    // Runs in the middle of the world's contact delivery, so the pair being delivered loses its
    // other side while further events of the step are still to come.
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        if (mode == Mode::DisableOther)
            other.SetEnabled(false);
        else if (mode == Mode::DestroyOtherNow)
            Runtime::Current().DestroyImmediate(&other.Owner());
        else
            Runtime::Current().Destroy(&other.Owner());
    }
};

TEST_F(Contacts, HandlersMayRemoveTheOtherSideDuringDelivery) {
    for (auto mode : {Remover::Mode::DisableOther, Remover::Mode::DestroyOtherNow, Remover::Mode::DestroyOther}) {
        SCOPED_TRACE(static_cast<int>(mode));
        events.clear();
        auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true);
        auto* remover = zone.Owner().AddComponent<Remover>();
        remover->mode = mode;
        Record(zone.Owner());
        // Two visitors: the second one's contacts in the same step are untouched.
        Ref<SceneObject> first = &Box("First", {0, 0, 0}).Owner();
        Record(*first);
        // Held through Ref and not by plain pointers, because two of the modes destroy the objects
        // before the clean-up at the end of the loop uses them.
        Ref<SceneObject> second = &Box("Second", {0.5f, 0, 0}).Owner();
        Record(*second);
        Steps(1);
        // Every visitor was removed on entry, so no contact of the zone survives the step.
        Steps(2);
        EXPECT_EQ(remover->enters, 2);
        // The zone gets one exit for each visitor, even when that visitor has been destroyed.
        EXPECT_EQ(zone.Owner().GetComponent<Recorder>()->Count("TriggerExit"), 2);
        events.clear();
        Steps(2);
        // The streamed event is evaluated on failure alone, when the list has a first entry to
        // show.
        EXPECT_TRUE(events.empty()) << events.front();
        // All modes use the same places, so anything left here would overlap the next round's
        // zone.
        rt().DestroyImmediate(&zone.Owner());
        rt().DestroyImmediate(first.Get());
        rt().DestroyImmediate(second.Get());
        Steps(1);
    }
}

// Moves one visitor away and steps the world again from inside the zone's first stay.
class NestedStepper : public Behaviour {
public:
    Transform* moved = nullptr;
    bool done = false;
    void OnTriggerStay(Collider&) override {
        if (done || !moved) return;
        // Set before the nested step, since that step can deliver a stay to this same handler,
        // which would otherwise start another step, and so on without end.
        done = true;
        moved->SetPosition({20, 0, 0});
        // A complete step with its own contact delivery, run while the outer delivery is still
        // going through its pairs.
        PhysicsWorld::Current().FixedStep(0.02f);
    }
};

TEST_F(Contacts, AStepInsideAHandlerPartsAPairTheOuterDeliveryStillHolds) {
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    // Made before Second so that its pair is delivered first; the stepper then acts while Second's
    // stay is still waiting.
    Box("First", {0, 0, 0});
    auto& second = Box("Second", {0.5f, 0, 0});
    Record(second.Owner());
    Steps(1);
    zone.Owner().AddComponent<NestedStepper>()->moved = &second.Owner().GetTransform();
    events.clear();
    Steps(1);
    // The nested step ended the pair: its exit comes once and nothing of the outer step's follows it.
    const auto seen = Only(events, "Second:");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "Second:TriggerExit:Zone");
    EXPECT_EQ(second.Owner().GetComponent<Recorder>()->Count("TriggerExit"), 1);
    events.clear();
    Steps(2);
    EXPECT_TRUE(Only(events, "Second:").empty());
}

TEST_F(Contacts, LayerMatrixFiltersContactsAndTakesEffectAtOnce) {
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true, 8);
    auto& visitor = Box("Visitor", {0, 0, 0}, Vec3(1.f), false, 9);
    Record(zone.Owner());
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Steps(2);
    EXPECT_TRUE(events.empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(Only(events, "Zone:TriggerEnter"), Strings{"Zone:TriggerEnter:Visitor"});
    events.clear();
    // Both objects still overlap, so the changed layer and the new rule are what end the contact.
    // The visitor has no recorder, which leaves the zone's exit alone in the list.
    visitor.Owner().SetLayer(10);
    Physics::IgnoreLayerCollision(8, 10);
    Steps(1);
    EXPECT_EQ(events, Strings{"Zone:TriggerExit:Visitor"});
}

// Three colliders overlap at the origin: two on the zone's object and one on its child. The body
// joins the child to the same group, and being kinematic it stays in place.
TEST_F(Contacts, CollidersOfOneObjectOrOneBodyNeverTouchEachOther) {
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    zone.Owner().AddComponent<BoxCollider>();
    auto& child = rt().CreateObject("Child", &zone.GetTransform());
    child.AddComponent<SphereCollider>();
    zone.Owner().AddComponent<Rigidbody>()->isKinematic = true;
    Record(zone.Owner());
    Steps(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(Contacts, ContactsReachTheBodysObjectFromAChildCollider) {
    auto& body = Object("Body", {5, 0, 0});
    body.AddComponent<Rigidbody>()->isKinematic = true;
    Record(body);
    auto& part = rt().CreateObject("Part", &body.GetTransform());
    part.AddComponent<BoxCollider>();
    Record(part);
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    Steps(1);
    EXPECT_EQ(part.GetComponent<BoxCollider>()->AttachedRigidbody(), body.GetComponent<Rigidbody>());
    // Moving the body's object carries the child collider into the zone. Both the collider's own
    // object and the body's object hear the enter, once each.
    body.GetTransform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Only(events, "Part:TriggerEnter"), Strings{"Part:TriggerEnter:Zone"});
    EXPECT_EQ(Only(events, "Body:TriggerEnter"), Strings{"Body:TriggerEnter:Zone"});
    (void)zone;
}

TEST_F(Contacts, FallingBodyCollidesWithTheFloorUntilLifted) {
    auto& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& crate = Box("Crate", {0, 1, 0});
    crate.Owner().AddComponent<Rigidbody>();
    auto& floorLog = Record(floor.Owner());
    auto& crateLog = Record(crate.Owner());
    // The fall of 0.5 takes about a third of a second, so much of the second is left for stays,
    // and a single enter shows that the crate does not lose touch again.
    rt().StepSeconds(1.0, 0.02);
    ASSERT_EQ(crateLog.Count("CollisionEnter"), 1);
    EXPECT_EQ(floorLog.Count("CollisionEnter"), 1);
    EXPECT_GT(crateLog.Count("CollisionStay"), 5);

    // The crate's record names the floor, with contacts whose normals push the crate up.
    const Collision& c = crateLog.collisions.back();
    EXPECT_EQ(c.collider.Get(), &floor);
    // A record describes the other side from the receiver's view: the floor has no body, so this
    // is null, while the floor's own record below names the crate and its body with the normal
    // turned round.
    EXPECT_EQ(c.rigidbody.Get(), nullptr);
    ASSERT_GT(c.ContactCount(), 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.f, 0.05f);
    EXPECT_EQ(c.GetContact(0).thisCollider.Get(), &crate);
    const Collision& f = floorLog.collisions.back();
    EXPECT_EQ(f.collider.Get(), &crate);
    EXPECT_EQ(f.rigidbody.Get(), crate.Owner().GetComponent<Rigidbody>());
    EXPECT_NEAR(f.GetContact(0).normal.y, -1.f, 1e-3f);

    crate.GetTransform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(crateLog.Count("CollisionExit"), 1);
    EXPECT_EQ(floorLog.Count("CollisionExit"), 1);
    // After an exit nothing is touching, so the record carries no contact points.
    EXPECT_TRUE(crateLog.collisions.back().contacts.empty());
}

TEST_F(Contacts, TurningIntoATriggerSwitchesTheKindOfContact) {
    auto& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& crate = Box("Crate", {0, 0.49f, 0});
    auto* body = crate.Owner().AddComponent<Rigidbody>();
    body->useGravity = false;
    Record(crate.Owner());
    Steps(1);
    EXPECT_EQ(Only(events, "Crate:CollisionEnter"), Strings{"Crate:CollisionEnter:Floor"});
    events.clear();
    // The boxes stay overlapped; the change of kind alone ends the solid contact and begins a
    // trigger one in the same step.
    crate.SetTrigger(true);
    Steps(1);
    EXPECT_EQ(Only(events, "Crate:CollisionExit"), Strings{"Crate:CollisionExit:Floor"});
    EXPECT_EQ(Only(events, "Crate:TriggerEnter"), Strings{"Crate:TriggerEnter:Floor"});
    (void)floor;
}

// A pair resting untouched keeps its stays; any later change to either side, however small, is seen.
struct RestingChange {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    void (*part)(BoxCollider& zone, BoxCollider& visitor);  // ends the overlap
    void (*rejoin)(BoxCollider& zone, BoxCollider& visitor);
};

class RestingPair : public PhysicsTest, public ::testing::WithParamInterface<RestingChange> {};

TEST_P(RestingPair, KeepsStayingUntilEitherSideChanges) {
    auto& zone = Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    auto& visitor = Box("Visitor", {1.4f, 0, 0});  // overlaps the zone by 0.1
    Record(zone.Owner());
    Steps(1);
    events.clear();
    Steps(6);
    EXPECT_EQ(Only(events, "Zone:"), Strings(6, "Zone:TriggerStay:Visitor"));

    events.clear();
    GetParam().part(zone, visitor);
    Steps(2);
    EXPECT_EQ(Only(events, "Zone:"), Strings{"Zone:TriggerExit:Visitor"});

    events.clear();
    GetParam().rejoin(zone, visitor);
    Steps(2);
    EXPECT_EQ(Only(events, "Zone:"),
              (Strings{"Zone:TriggerEnter:Visitor", "Zone:TriggerStay:Visitor", "Zone:TriggerStay:Visitor"}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingPair,
    ::testing::Values(RestingChange{"VisitorMoved",
                                    [](BoxCollider&, BoxCollider& v) {
                                        v.GetTransform().SetPosition({1.6f, 0, 0});
                                    },
                                    [](BoxCollider&, BoxCollider& v) {
                                        v.GetTransform().SetPosition({1.4f, 0, 0});
                                    }},
                      RestingChange{"ZoneResized", [](BoxCollider& z, BoxCollider&) { z.SetSize(Vec3(1.6f)); },
                                    [](BoxCollider& z, BoxCollider&) { z.SetSize(Vec3(2.f)); }},
                      RestingChange{"VisitorCentreEdited",
                                    [](BoxCollider&, BoxCollider& v) {
                                        v.SetCenter({0.3f, 0, 0});
                                    },
                                    [](BoxCollider&, BoxCollider& v) {
                                        v.SetCenter({0, 0, 0});
                                    }},
                      RestingChange{"VisitorScaled",
                                    [](BoxCollider&, BoxCollider& v) { v.GetTransform().SetLocalScale(Vec3(0.5f)); },
                                    [](BoxCollider&, BoxCollider& v) { v.GetTransform().SetLocalScale(Vec3(1.f)); }},
                      RestingChange{"ZoneTurned",
                                    [](BoxCollider& z, BoxCollider&) {
                                        // Thin along z, the zone still reaches x 1, so the new
                                        // size alone does not part them; the quarter turn lays the
                                        // thin side along x and it ends at 0.25.
                                        z.SetSize({2.f, 2.f, 0.5f});
                                        z.GetTransform().SetEulerAngles({0, 90, 0});
                                    },
                                    [](BoxCollider& z, BoxCollider&) {
                                        // Turning back is enough: the size stays thin, but the
                                        // zone reaches x 1 again and its z still crosses the
                                        // visitor.
                                        z.GetTransform().SetEulerAngles({0, 0, 0});
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Made between frames inside a zone: its Start runs before its first contact and first FixedUpdate.
class StartProbe : public Recorder {
public:
    // Writes to the same list as the inherited contact events, so one comparison covers the order
    // of them all.
    void Start() override { log->push_back(name + ":Start"); }
    void FixedUpdate() override { log->push_back(name + ":FixedUpdate"); }
};

TEST_F(Contacts, StartComesBeforeTheFirstContact) {
    Box("Zone", {0, 0, 0}, Vec3(2.f), true);
    Steps(1);
    auto& visitor = Sphere("Visitor", {0, 0, 0});
    auto* probe = visitor.Owner().AddComponent<StartProbe>();
    // Start writes through log, so both fields must be filled before the next step.
    probe->log = &events;
    probe->name = "v";
    Steps(1);
    EXPECT_EQ(events, (Strings{"v:Start", "v:FixedUpdate", "v:TriggerEnter:Zone", "v:TriggerStay:Zone"}));
}

}  // namespace
}  // namespace physics_test
