// Particle systems: play, stop (with children), clear, emission, bursts, per-particle read and write.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

// At the fixture's rate of 50 particles a second, one frame stands for one particle.
constexpr double kFrame = 0.02;

class ParticleTest : public engine::testing::RuntimeTest {
protected:
    // The object is created dormant so that a test can still change the settings. They have to be
    // in place before BringToLife, which starts the system if it plays on awake.
    ParticleSystem* Make(const char* name, Transform* parent = nullptr) {
        auto& o = rt().CreateDormantObject(name, parent, scene);
        auto* ps = o.AddComponent<ParticleSystem>();
        ps->rateOverTime = 50.f;
        ps->startLifetime = 1.f;
        // Without a start speed, particles stay where they are put unless gravity moves them.
        ps->startSpeed = 0.f;
        ps->simulationSpace = ParticleSimulationSpace::World;
        return ps;
    }
    Scene& scene = rt().CreateScene("Test");
};

TEST_F(ParticleTest, PlaysOnAwakeEmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    ParticleSystem* ps = Make("Sparks");
    rt().BringToLife(ps->Owner());
    EXPECT_TRUE(ps->IsPlaying());
    rt().StepSeconds(0.5, kFrame);
    // Half a second at 50 a second gives 25. One more or less is accepted for the particle at the
    // edge of a frame.
    EXPECT_NEAR(static_cast<double>(ps->ParticleCount()), 25.0, 1.0);
    // After two seconds about 100 were emitted, but each lives for one second, so about 50 remain.
    rt().StepSeconds(1.5, kFrame);
    EXPECT_NEAR(static_cast<double>(ps->ParticleCount()), 50.0, 1.0) << "one second's worth lives at once";

    Time::SetTimeScale(0.f);
    size_t frozen = ps->ParticleCount();
    rt().StepSeconds(1.0, kFrame);
    EXPECT_EQ(ps->ParticleCount(), frozen) << "simulated on the scaled clock";
    // The time scale is set through a static call and not on the fixture, so the test puts it
    // back.
    Time::SetTimeScale(1.f);
}

TEST_F(ParticleTest, StopWithChildrenStopsEmittingAndClearEmpties) {
    ParticleSystem* root = Make("Root");
    ParticleSystem* child = Make("Child", &root->GetTransform());
    rt().BringToLife(root->Owner());
    rt().StepSeconds(0.5, kFrame);
    ASSERT_GT(child->ParticleCount(), 0u);

    // Called without arguments, Stop reaches the children too. Only the emission ends at once: a
    // system counts as stopped when its last particle is gone.
    root->Stop();
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_FALSE(child->IsEmitting());
    size_t left = child->ParticleCount();
    EXPECT_GT(left, 0u) << "stopping lets live particles run out";
    // Slightly longer than the lifetime of one second, so even the particle emitted last has died.
    rt().StepSeconds(1.1, kFrame);
    EXPECT_EQ(child->ParticleCount(), 0u);
    EXPECT_TRUE(child->IsStopped());

    root->Play();
    rt().StepSeconds(0.5, kFrame);
    root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(root->ParticleCount(), 0u);
    EXPECT_EQ(child->ParticleCount(), 0u);

    // Both systems were emptied above, so any particle in the child could only come from this
    // call.
    root->Play(false);
    rt().StepSeconds(0.2, kFrame);
    EXPECT_GT(root->ParticleCount(), 0u);
    EXPECT_EQ(child->ParticleCount(), 0u) << "without children only the system itself plays";
    root->Clear();
    EXPECT_EQ(root->ParticleCount(), 0u);
    EXPECT_TRUE(root->IsPlaying()) << "clearing does not stop";
}

TEST_F(ParticleTest, ParticlesCanBeReadMovedAndKilled) {
    ParticleSystem* ps = Make("Coins");
    // The system must not emit by itself, so that exactly the three particles asked for exist.
    ps->playOnAwake = false;
    // With no gravity and no start speed, the position written below can be compared exactly after
    // a step.
    ps->gravityModifier = 0.f;
    rt().BringToLife(ps->Owner());
    ps->Emit(3);
    std::vector<Particle> particles;
    ASSERT_EQ(ps->GetParticles(particles), 3u);

    particles[0].position = {5.f, 0.f, 0.f};
    // Writing a particle back with no lifetime left is the way to kill it. The count changes only
    // when the next step removes it.
    particles[1].remainingLifetime = 0.f;
    ps->SetParticles(particles);
    EXPECT_EQ(ps->ParticleCount(), 3u) << "a killed particle goes at the next step";
    rt().Step(kFrame);
    ASSERT_EQ(ps->GetParticles(particles), 2u);
    // The survivors keep their order here, so the particle that was moved is still the first.
    EXPECT_EQ(particles[0].position, Vec3(5.f, 0.f, 0.f));

    // The second argument limits how many entries are taken, so the rest of the list is ignored
    // and those particles are gone.
    ps->SetParticles(particles, 1);
    EXPECT_EQ(ps->ParticleCount(), 1u);
}

TEST_F(ParticleTest, BurstsAndAOneShotSystemEndOnTheirOwn) {
    ParticleSystem* ps = Make("Burst");
    ps->rateOverTime = 0.f;
    ps->looping = false;
    ps->duration = 0.5f;
    // Each entry is a time and a number of particles. The first 12 are still alive at 0.3 seconds,
    // so 5 more would make 17, of which the maximum lets 15 exist.
    ps->bursts = {{0.f, 12}, {0.3f, 5}};
    ps->maxParticles = 15;
    rt().BringToLife(ps->Owner());
    rt().Step(kFrame);
    EXPECT_EQ(ps->ParticleCount(), 12u);
    rt().StepSeconds(0.4, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 15u) << "the second burst is capped by the maximum";
    // About 1.4 seconds have passed by now. The second burst, from 0.3 seconds, has outlived its
    // second as well.
    rt().StepSeconds(1.0, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsPlaying()) << "a one-shot system stops once its particles are gone";

    ps->emissionEnabled = false;
    ps->Play();
    rt().StepSeconds(0.5, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 0u) << "emission off means no bursts either";
}

TEST_F(ParticleTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleSystem* ps = Make("Dust");
    rt().BringToLife(ps->Owner());
    rt().StepSeconds(0.3, kFrame);
    // Deactivating empties the system at once, without a step, and it emits nothing while
    // inactive. Reactivating starts it again with no call to Play.
    ps->Owner().SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    rt().StepSeconds(0.3, kFrame);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    ps->Owner().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    rt().StepSeconds(0.2, kFrame);
    EXPECT_GT(ps->ParticleCount(), 0u);
}

TEST_F(ParticleTest, RendererBoundsCoverTheLiveParticles) {
    ParticleSystem* ps = Make("Cloud");
    ps->playOnAwake = false;
    auto* renderer = ps->Owner().AddComponent<ParticleSystemRenderer>();
    rt().BringToLife(ps->Owner());
    ps->Emit(2);
    std::vector<Particle> p;
    ps->GetParticles(p);
    p[0].position = {-1.f, 0.f, 0.f};
    p[1].position = {3.f, 2.f, 0.f};
    // Particles without size let the bounds be compared with the bare positions.
    p[0].startSize = p[1].startSize = 0.f;
    ps->SetParticles(p);
    // Read with no step in between, so the bounds must follow the particles as just written. The
    // corners are the smallest and largest value on each axis.
    Bounds b = renderer->GetBounds();
    EXPECT_EQ(b.Min(), Vec3(-1.f, 0.f, 0.f));
    EXPECT_EQ(b.Max(), Vec3(3.f, 2.f, 0.f));
    EXPECT_FLOAT_EQ(renderer->maxParticleSize, 0.5f);
}

}  // namespace
