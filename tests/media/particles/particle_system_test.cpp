// Particle systems: emission counts and timing, particle lifetime, frame progression, colour clamping,
// movement, stopping, capacity, the off-screen test and drawing order, and repeatability with a fixed seed.
#include "media/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "base/random.h"
#include "media/particles/particle_manager.h"
#include "particle_test_support.h"

namespace lu {
namespace {

constexpr float kStep = 1.0f / 30.0f;

class ParticleSystemFixture : public ::testing::Test {
 protected:
  void SetUp() override { gameRandom().seed(20240601u); }
  std::unique_ptr<TextureImage> image = test::particleImage();
};

TEST_F(ParticleSystemFixture, EmitsAtItsRateOnlyWhileTheSystemLives) {
  TXParticleSystem system;
  system.SetParams(test::stillParticles(10, 2.0f, 0.5f));
  system.Start();
  int emitted = 0;
  int lastEmittingUpdate = 0;
  int maxAlive = 0;
  for (int update = 1; update <= 120; ++update) {
    const auto before = system.Particles().size();
    system.Update(kStep);
    // Nothing dies in the update that emits it, so growth beyond the survivors is new particles.
    size_t survivors = 0;
    for (const Particle& p : system.Particles()) survivors += p.age > 0 ? 1 : 0;
    const int born = static_cast<int>(system.Particles().size() - survivors);
    ASSERT_LE(survivors, before);
    emitted += born;
    if (born > 0) lastEmittingUpdate = update;
    maxAlive = std::max(maxAlive, static_cast<int>(system.Particles().size()));
  }
  // 10 per second for 2 seconds; emission stops in the update where the system reaches 2 seconds.
  EXPECT_NEAR(emitted, 20, 1);
  EXPECT_LE(lastEmittingUpdate, 60);
  EXPECT_GE(lastEmittingUpdate, 55);
  EXPECT_FALSE(system.Emitting());
  // Each lives half a second, so about five are alive at once, and all have died out by the end.
  EXPECT_NEAR(maxAlive, 5, 1);
  EXPECT_TRUE(system.Particles().empty());
}

TEST_F(ParticleSystemFixture, ParticlesLiveTheirLifeAndAreRemovedInOrder) {
  ParticleParams params = test::stillParticles(30, 10.0f, 1.0f);
  params.lifeMax = 2.0f;  // lives spread between 1 and 2 seconds
  TXParticleSystem system;
  system.SetParams(params);
  system.Start();
  system.Update(kStep);
  system.Update(kStep);
  system.Stop();
  ASSERT_EQ(system.Particles().size(), 2u);
  const float lifeA = system.Particles()[0].life;
  const float lifeB = system.Particles()[1].life;
  EXPECT_GE(lifeA, 1.0f);
  EXPECT_LT(lifeA, 2.0f);
  float age = 0;
  while (!system.Particles().empty() && age < 3.0f) {
    const float oldest = system.Particles()[0].age;
    system.Update(0.01f);
    age += 0.01f;
    for (const Particle& p : system.Particles()) EXPECT_LT(p.age, p.life);
    if (!system.Particles().empty()) {
      EXPECT_LE(system.Particles()[0].age, oldest + 0.01f + 1e-4f);
    }
  }
  EXPECT_TRUE(system.Particles().empty());
  // The first was one step old when the loop began.
  EXPECT_NEAR(age, std::max(lifeA - kStep, lifeB), 0.02f);
}

TEST_F(ParticleSystemFixture, FramesZeroToSixEachForASeventhOfTheLife) {
  ParticleParams params = test::stillParticles(30, 1.0f, 2.0f);
  params.firstFrame = 0;
  params.lastFrame = 7;
  TXParticleSystem system;
  system.SetParams(params);
  system.SetImage(image.get());
  system.MoveTo(500, 300, false);
  system.Start();
  system.Update(kStep);  // emits exactly one
  system.Stop();
  ASSERT_EQ(system.Particles().size(), 1u);
  std::map<int, int> stepsPerFrame;
  constexpr float kDt = 0.001f;
  while (!system.Particles().empty()) {
    const std::vector<ParticleDraw> draws = system.DrawList(0, 0, 0xFFFFFFFFu);
    ASSERT_EQ(draws.size(), 1u);
    ++stepsPerFrame[draws[0].frame];
    system.Update(kDt);
  }
  std::set<int> frames;
  for (const auto& [frame, steps] : stepsPerFrame) {
    frames.insert(frame);
    EXPECT_NEAR(static_cast<float>(steps) * kDt, 2.0f / 7.0f, 0.01f) << "frame " << frame;
  }
  EXPECT_EQ(frames, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ParticleSystemFixture, AlphaPushedPastTheTopEndsAt254AndColoursAt255) {
  ParticleParams params = test::stillParticles(3000, 10.0f, 5.0f);
  params.colorBirth = 0x64646464u;   // 100 in every byte
  params.colorMiddle = 0xC8C8C8C8u;  // 200
  params.colorVariation = 3.0f;      // up to 100 + 3 * 100 = 400
  params.alphaVariation = 3.0f;
  TXParticleSystem system;
  system.SetParams(params);
  system.Start();
  system.Update(0.1f);
  ASSERT_GT(system.Particles().size(), 200u);
  int alphaClamped = 0;
  int redClamped = 0;
  for (const Particle& p : system.Particles()) {
    EXPECT_LE(p.color[3], 254.0f);
    EXPECT_LE(p.color[0], 255.0f);
    alphaClamped += p.color[3] == 254.0f ? 1 : 0;
    redClamped += p.color[0] == 255.0f ? 1 : 0;
  }
  EXPECT_GT(alphaClamped, 0);
  EXPECT_GT(redClamped, 0);
}

TEST_F(ParticleSystemFixture, DrawnColourRoundsHalvesToEven) {
  ParticleParams params = test::stillParticles(30, 1.0f, 2.0f);  // middle at 1 second
  params.colorBirth = 0x6400030Au;                               // red 10, green 3, blue 0, alpha 100
  params.colorMiddle = 0x6500040Bu;  // each of red, green and alpha one higher at the middle
  params.colorDeath = params.colorMiddle;
  TXParticleSystem system;
  system.SetParams(params);
  system.SetImage(image.get());
  system.MoveTo(500, 300, false);
  system.Start();
  system.Update(kStep);  // emits one, one unit per second on the way to the middle
  system.Stop();
  system.Update(0.5f);  // red 10.5, green 3.5, alpha 100.5
  const std::vector<ParticleDraw> draws = system.DrawList(0, 0, 0xFFFFFFFFu);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].color, 0x6400040Au);  // 10, 4, 0, 100
}

TEST_F(ParticleSystemFixture, ColourFadesToTheMiddleThenToDeath) {
  ParticleParams params = test::stillParticles(30, 1.0f, 2.0f);
  params.colorBirth = 0xFF0000FFu;   // opaque red
  params.colorMiddle = 0xFF00FF00u;  // opaque green
  params.colorDeath = 0x00FF0000u;   // transparent blue
  TXParticleSystem system;
  system.SetParams(params);
  system.Start();
  system.Update(kStep);
  system.Stop();
  for (int i = 0; i < 100; ++i) system.Update(0.01f);  // age 1.0: the middle
  const Particle& middle = system.Particles()[0];
  EXPECT_NEAR(middle.color[0], 0.0f, 1.0f);
  EXPECT_NEAR(middle.color[1], 255.0f, 1.0f);
  for (int i = 0; i < 95; ++i) system.Update(0.01f);  // age 1.95: almost dead
  const Particle& late = system.Particles()[0];
  EXPECT_NEAR(late.color[1], 255.0f * 0.05f, 2.0f);
  EXPECT_NEAR(late.color[2], 255.0f * 0.95f, 2.0f);
  EXPECT_NEAR(late.color[3], 255.0f * 0.05f, 2.0f);
}

TEST_F(ParticleSystemFixture, LivingParticlesKeepMovingAfterStopAndStopWithClearRemovesThem) {
  ParticleParams params = test::stillParticles(30, 5.0f, 4.0f);
  params.speedMin = params.speedMax = 60.0f;  // straight down the screen
  TXParticleSystem system;
  system.SetParams(params);
  system.Start();
  for (int i = 0; i < 10; ++i) system.Update(kStep);
  system.Stop();
  const size_t alive = system.Particles().size();
  ASSERT_GT(alive, 5u);
  const float yBefore = system.Particles()[0].y;
  system.Update(kStep);
  EXPECT_EQ(system.Particles().size(), alive);
  EXPECT_NEAR(system.Particles()[0].y - yBefore, 2.0f, 1e-3f);
  EXPECT_NEAR(system.Particles()[0].x, 0.0f, 1e-3f);
  system.Stop(true);
  EXPECT_TRUE(system.Particles().empty());
}

TEST_F(ParticleSystemFixture, GravityAndRadialAccelerationBendThePath) {
  ParticleParams params = test::stillParticles(30, 1.0f, 10.0f);
  params.direction = 1.5707964f;  // to the right
  params.speedMin = params.speedMax = 30.0f;
  params.gravityMin = params.gravityMax = 3.0f;  // 30 pixels per second squared, down
  TXParticleSystem system;
  system.SetParams(params);
  system.Start();
  system.Update(kStep);
  system.Stop();
  for (int i = 0; i < 30; ++i) system.Update(kStep);
  const Particle& p = system.Particles()[0];
  EXPECT_NEAR(p.x, 30.0f, 0.01f);
  // Semi-implicit steps: v grows by 1 each step and moves 1/30 of it: 30 * 31 / 2 / 30.
  EXPECT_NEAR(p.y, 15.5f, 0.01f);
}

// One still particle emitted at (10, 0) from a system at (0, 0): its offset is -10, so the centre of the
// accelerations is (-10, 0) and the unit vector from it to the particle starts as (1, 0).
class ParticleAccelerationTest : public ParticleSystemFixture {
 protected:
  const Particle& emitAndStep(float radial, float tangential, int steps) {
    ParticleParams params = test::stillParticles(30, 1.0f, 10.0f);
    params.radialMin = params.radialMax = radial;
    params.tangentialMin = params.tangentialMax = tangential;
    system.SetParams(params);
    system.SetEmissionPoints({{10, 0}});
    system.Start();
    system.Update(kStep);
    system.Stop();
    for (int i = 0; i < steps; ++i) system.Update(0.1f);
    return system.Particles()[0];
  }
  TXParticleSystem system;
};

TEST_F(ParticleAccelerationTest, RadialAccelerationPushesAlongTheLineFromTheCentre) {
  const Particle& p = emitAndStep(3.0f, 0.0f, 2);
  // Acceleration 3 * 10 along (1, 0): velocity 3 then 6; x 10 + 0.3 + 0.6.
  EXPECT_NEAR(p.velocityX, 6.0f, 1e-4f);
  EXPECT_NEAR(p.x, 10.9f, 1e-4f);
  EXPECT_NEAR(p.y, 0.0f, 1e-6f);
}

TEST_F(ParticleAccelerationTest, TangentialAccelerationTurnsAQuarterAhead) {
  const Particle& p = emitAndStep(0.0f, 2.0f, 2);
  // Step 1: direction (1, 0), acceleration (0, 20): velocity (0, 2), position (10, 0.2).
  // Step 2: from the centre (-10, 0) the particle lies along (20, 0.2) / 20.001 = (0.99995, 0.0099995);
  // acceleration 20 * (-0.0099995, 0.99995) = (-0.19999, 19.999): velocity (-0.019999, 3.9999),
  // position (10 - 0.0019999, 0.2 + 0.39999).
  EXPECT_NEAR(p.velocityX, -0.019999f, 1e-4f);
  EXPECT_NEAR(p.velocityY, 3.9999f, 1e-3f);
  EXPECT_NEAR(p.x, 9.998f, 1e-4f);
  EXPECT_NEAR(p.y, 0.59999f, 1e-4f);
}

// Size, spin and colour head for the middle values until the middle of the life, then for the death values
// over the rest of it; the switch happens in the one update that crosses the middle.
TEST_F(ParticleSystemFixture, SizeSpinAndColourSwitchTargetsAtTheMiddle) {
  ParticleParams params = test::stillParticles(30, 1.0f, 2.0f);  // middle point 0.5: the middle at 1 second
  params.sizeBirth = 1.0f;
  params.sizeMiddle = 3.0f;
  params.sizeDeath = 0.0f;
  params.spinBirth = 0.0f;
  params.spinMiddle = 1.0f;
  params.spinDeath = 3.0f;
  params.colorBirth = 0xFF000000u;   // red 0
  params.colorMiddle = 0xFF000064u;  // red 100
  params.colorDeath = 0xFF000028u;   // red 40
  TXParticleSystem system;
  system.SetParams(params);
  system.Start();
  system.Update(kStep);
  system.Stop();
  struct Expected {
    float size, spin, red;
  };
  // By hand: size speed 2, then (0 - 3) / 1 from the middle; spin speed 1, then (3 - 1) / 1. The colour
  // takes its new speed in the crossing update before it moves: at 0.5 it is 50, the speed becomes
  // (40 - 50) / 1, so it moves to 45 and then 40.
  const Expected atAge[] = {{2.0f, 0.5f, 50.0f}, {3.0f, 1.0f, 45.0f}, {1.5f, 2.0f, 40.0f}};
  for (const Expected& e : atAge) {
    system.Update(0.5f);
    ASSERT_EQ(system.Particles().size(), 1u);
    const Particle& p = system.Particles()[0];
    EXPECT_FLOAT_EQ(p.size, e.size) << "age " << p.age;
    EXPECT_FLOAT_EQ(p.spin, e.spin) << "age " << p.age;
    EXPECT_FLOAT_EQ(p.color[0], e.red) << "age " << p.age;
  }
}

// The variations spread each particle between the birth value and a point on the way to the middle value.
TEST_F(ParticleSystemFixture, VariationsSpreadBirthValuesTowardsTheMiddle) {
  ParticleParams params = test::stillParticles(30000, 1.0f, 10.0f);
  params.sizeBirth = 2.0f;
  params.sizeMiddle = 6.0f;
  params.sizeVariation = 0.5f;  // size between 2 and 2 + 4 * 0.5 = 4
  params.spinBirth = 1.0f;
  params.spinMiddle = -1.0f;
  params.spinVariation = 1.0f;       // spin between -1 and 1
  params.colorBirth = 0x00646464u;   // 100 in red, green and blue, alpha 0
  params.colorMiddle = 0xC8C8C8C8u;  // 200 in every byte
  params.colorVariation = 0.5f;      // colour between 100 and 150
  params.alphaVariation = 0.25f;     // alpha between 0 and 50, drawn apart from the colour
  TXParticleSystem system;
  system.SetParams(params);
  system.Start();
  system.Update(0.1f);
  ASSERT_EQ(system.Particles().size(), 3000u);
  float minSize = 99, maxSize = -99, minSpin = 99, maxSpin = -99, minRed = 999, maxRed = -1, maxAlpha = -1;
  double sizeSum = 0;
  int colourAndAlphaApart = 0;
  for (const Particle& p : system.Particles()) {
    minSize = std::min(minSize, p.size);
    maxSize = std::max(maxSize, p.size);
    minSpin = std::min(minSpin, p.spin);
    maxSpin = std::max(maxSpin, p.spin);
    minRed = std::min(minRed, p.color[0]);
    maxRed = std::max(maxRed, p.color[0]);
    maxAlpha = std::max(maxAlpha, p.color[3]);
    sizeSum += p.size;
    EXPECT_EQ(p.color[0], p.color[1]);  // one draw for the three colour components
    EXPECT_GE(p.color[3], 0.0f);
    // Equal draws would give alpha = (red - 100) * 200 / 100 * 0.25 / 0.5 = red - 100.
    colourAndAlphaApart += std::fabs(p.color[3] - (p.color[0] - 100.0f)) > 1.0f ? 1 : 0;
  }
  EXPECT_GE(minSize, 2.0f);
  EXPECT_LT(maxSize, 4.0f);
  EXPECT_LT(minSize, 2.05f);
  EXPECT_GT(maxSize, 3.95f);
  EXPECT_NEAR(sizeSum / 3000.0, 3.0, 0.05);
  EXPECT_GE(minSpin, -1.0f);
  EXPECT_LT(minSpin, -0.95f);
  EXPECT_LE(maxSpin, 1.0f);
  EXPECT_GT(maxSpin, 0.95f);
  EXPECT_GE(minRed, 100.0f);
  EXPECT_LT(minRed, 102.0f);
  EXPECT_LE(maxRed, 150.0f);
  EXPECT_GT(maxRed, 148.0f);
  EXPECT_LE(maxAlpha, 50.0f);
  EXPECT_GT(maxAlpha, 48.0f);
  EXPECT_GT(colourAndAlphaApart, 2000);
}

TEST_F(ParticleSystemFixture, CapacityLimitsTheParticles) {
  TXParticleSystem system(50);
  system.SetParams(test::stillParticles(100000, 10.0f, 5.0f));
  system.Start();
  system.Update(kStep);
  EXPECT_EQ(system.Particles().size(), 50u);
  system.Update(kStep);
  EXPECT_EQ(system.Particles().size(), 50u);
}

TEST_F(ParticleSystemFixture, StartNeedsAnEmissionPointAndALife) {
  TXParticleSystem system;
  system.SetParams(test::stillParticles(30, 0.0f, 1.0f));
  system.Start();
  EXPECT_FALSE(system.Emitting());
  system.SetParams(test::stillParticles(30, 1.0f, 1.0f));
  system.SetEmissionPoints({});
  system.Start();
  EXPECT_FALSE(system.Emitting());
  system.Update(kStep);
  EXPECT_TRUE(system.Particles().empty());
  system.SetEmissionPoints({{0, 0}});
  system.Start();
  EXPECT_TRUE(system.Emitting());
  EXPECT_EQ(system.Age(), 0.0f);
}

TEST_F(ParticleSystemFixture, MovingWhileEmittingSpreadsNewParticlesAlongTheWay) {
  TXParticleSystem system;
  system.SetParams(test::stillParticles(300, 5.0f, 5.0f));
  system.MoveTo(100, 100, false);  // not emitting: no way to spread along, the previous position jumps too
  EXPECT_EQ(system.PreviousX(), 100.0f);
  system.Start();
  system.Update(kStep);
  system.MoveBy(60, 0, false);
  EXPECT_EQ(system.PreviousX(), 100.0f);
  system.Update(kStep);
  float minX = 1e9f, maxX = -1e9f;
  for (size_t i = 10; i < system.Particles().size(); ++i) {
    minX = std::min(minX, system.Particles()[i].x);
    maxX = std::max(maxX, system.Particles()[i].x);
  }
  EXPECT_GE(minX, 100.0f);
  EXPECT_LE(maxX, 160.0f);
  EXPECT_GT(maxX - minX, 30.0f);

  // Moving with the particles carries them along.
  const float firstX = system.Particles()[0].x;
  system.MoveBy(-20, 5, true);
  EXPECT_FLOAT_EQ(system.Particles()[0].x, firstX - 20);
  EXPECT_FLOAT_EQ(system.X(), 140.0f);
}

TEST_F(ParticleSystemFixture, AFixedSeedRepeatsTheRun) {
  ParticleParams params = test::stillParticles(60, 2.0f, 1.0f);
  params.lifeMax = 1.5f;
  params.spread = 3.0f;
  params.speedMin = 10;
  params.speedMax = 80;
  params.lastFrame = 7;
  auto run = [&](uint32_t seed) {
    gameRandom().seed(seed);
    TXParticleSystem system;
    system.SetParams(params);
    system.SetImage(image.get());
    system.MoveTo(512, 384, false);
    system.Start();
    for (int i = 0; i < 45; ++i) system.Update(kStep);
    std::vector<std::tuple<float, float, int, uint32_t>> trace;
    for (const ParticleDraw& d : system.DrawList(0, 0, 0xFFFFFFFFu))
      trace.emplace_back(d.x, d.y, d.frame, d.color);
    return trace;
  };
  const auto first = run(7);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

struct ScreenCase {
  float x, y, size;
  bool drawn;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << "at " << c.x << "," << c.y << " size " << c.size;
}

class ParticleOffScreenTest : public ParticleSystemFixture,
                              public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ParticleOffScreenTest, ParticlesEntirelyOffScreenAreSkipped) {
  ParticleParams params = test::stillParticles(30, 1.0f, 5.0f);
  params.sizeBirth = params.sizeMiddle = params.sizeDeath = GetParam().size;
  TXParticleSystem system;
  system.SetParams(params);
  system.SetImage(image.get());
  system.Start();
  system.Update(kStep);
  ASSERT_EQ(system.Particles().size(), 1u);
  // The particle sits at (0, 0); the origin places it on screen.
  EXPECT_EQ(system.DrawList(GetParam().x, GetParam().y, 0xFFFFFFFFu).size(), GetParam().drawn ? 1u : 0u);
}

// The pattern is 16 by 16; the test uses pattern size times particle size on each side.
INSTANTIATE_TEST_SUITE_P(Particle, ParticleOffScreenTest,
                         ::testing::Values(ScreenCase{500, 300, 1, true}, ScreenCase{-16, 300, 1, true},
                                           ScreenCase{-16.5f, 300, 1, false}, ScreenCase{-30, 300, 2, true},
                                           ScreenCase{1040, 300, 1, true}, ScreenCase{1040.5f, 300, 1, false},
                                           ScreenCase{500, -17, 1, false}, ScreenCase{500, 784, 1, true},
                                           ScreenCase{500, 785, 1, false}));

TEST_F(ParticleSystemFixture, DrawOrderColourMaskAndFrames) {
  ParticleParams params = test::stillParticles(30, 1.0f, 5.0f);
  params.colorBirth = params.colorMiddle = params.colorDeath = 0xFF336699u;
  params.firstFrame = params.lastFrame = 3;
  params.speedMin = params.speedMax = 30.0f;
  TXParticleSystem system;
  system.SetParams(params);
  system.SetImage(image.get());
  system.MoveTo(100, 100, false);
  system.Start();
  for (int i = 0; i < 3; ++i) system.Update(kStep);
  const auto oldestFirst = system.DrawList(0, 0, 0xFF0000FFu);
  ASSERT_EQ(oldestFirst.size(), 3u);
  EXPECT_GT(oldestFirst[0].y, oldestFirst[2].y);  // the oldest has fallen furthest
  for (const ParticleDraw& d : oldestFirst) {
    EXPECT_EQ(d.color, 0xFF000099u);  // mask and colour
    EXPECT_EQ(d.frame, 3);
  }
  params.newestFirst = true;
  system.SetParams(params);
  const auto newestFirst = system.DrawList(0, 0, 0xFFFFFFFFu);
  ASSERT_EQ(newestFirst.size(), 3u);
  EXPECT_EQ(newestFirst[0].y, oldestFirst[2].y);
  EXPECT_EQ(newestFirst[2].y, oldestFirst[0].y);
}

TEST_F(ParticleSystemFixture, WithoutAnImageNothingIsDrawn) {
  TXParticleSystem system;
  system.SetParams(test::stillParticles(30, 1.0f, 5.0f));
  system.Start();
  system.Update(kStep);
  EXPECT_TRUE(system.DrawList(100, 100, 0xFFFFFFFFu).empty());
}

TEST(ParticleManager, HoldsTheSharedImageAndLendsItToNewSystems) {
  auto first = test::particleImage();
  auto second = test::particleImage();
  TextureImage* current = first.get();
  std::vector<std::string> asked;
  TXParticleManager manager(nullptr, [&](std::string_view name) {
    asked.emplace_back(name);
    return current;
  });
  EXPECT_EQ(manager.Image(), first.get());
  EXPECT_EQ(manager.CreateSystem()->Image(), first.get());
  EXPECT_EQ(manager.CreateSystem()->Capacity(), 5000);
  current = second.get();
  manager.ReloadImage();
  EXPECT_EQ(manager.CreateSystem(10)->Image(), second.get());
  EXPECT_EQ(asked, (std::vector<std::string>{"particles.bmp", "particles.bmp"}));
}

// A system made before the picture is reloaded (screen switch, device reset) draws with the new picture:
// the old one is freed by then, and drawing from it would read freed memory.
TEST(ParticleManager, SystemsMadeBeforeAReloadDrawWithTheNewPicture) {
  gameRandom().seed(5u);
  auto first = test::particleImage();
  auto second = std::make_unique<TextureImage>();
  second->setTextureSize(64, 64);
  second->setPatternSize(32, 32);  // a larger sprite: the off-screen test below depends on it
  second->setVisibleSize(32, 32);
  second->create();
  TextureImage* current = first.get();
  TXParticleManager manager(nullptr, [&](std::string_view) { return current; });
  std::unique_ptr<TXParticleSystem> system = manager.CreateSystem(10);
  system->SetParams(test::stillParticles(30, 1.0f, 5.0f));
  system->Start();
  system->Update(kStep);
  ASSERT_EQ(system->Particles().size(), 1u);

  current = second.get();
  manager.ReloadImage();
  first.reset();  // the store frees the old picture
  EXPECT_EQ(system->Image(), second.get());
  // The particle sits at (0, 0); drawn at x = -20 it shows only with the 32-pixel sprite.
  EXPECT_EQ(system->DrawList(-20, 100, 0xFFFFFFFFu).size(), 1u);

  // A manager that goes away takes its picture with it.
  auto orphan = std::make_unique<TXParticleManager>(nullptr, [&](std::string_view) { return current; });
  std::unique_ptr<TXParticleSystem> outliving = orphan->CreateSystem(10);
  orphan.reset();
  EXPECT_EQ(outliving->Image(), nullptr);
}

}  // namespace
}  // namespace lu

namespace lu {
namespace {

// The lives drawn for the first particles of a system with spread-out lives, after `updates` steps.
std::vector<float> drawnLives(TXParticleSystem& system, int updates) {
  ParticleParams params = test::stillParticles(30, 5.0f, 1.0f);
  params.lifeMin = 1.0f;
  params.lifeMax = 4.0f;
  system.SetParams(params);
  system.Start();
  for (int i = 0; i < updates; ++i) system.Update(kStep);
  std::vector<float> lives;
  for (const Particle& p : system.Particles()) lives.push_back(p.life);
  return lives;
}

TEST(ParticleSystemRandom, SystemsOfAGameDrawFromTheGamesGeneratorOnly) {
  GameRandom first;
  first.seed(99);
  TXParticleSystem a;
  a.SetRandom(&first);
  const std::vector<float> expected = drawnLives(a, 10);
  ASSERT_GE(expected.size(), 5u);

  // The same seed repeats them, whatever the program's shared generator does meanwhile.
  GameRandom second;
  second.seed(99);
  TXParticleSystem b;
  b.SetRandom(&second);
  gameRandom().seed(1);
  gameRandom().nextBelow(10);
  EXPECT_EQ(drawnLives(b, 10), expected);

  // A manager hands its generator to the systems it makes.
  GameRandom third;
  third.seed(99);
  TXParticleManager manager(nullptr, nullptr);
  manager.SetRandom(&third);
  auto made = manager.CreateSystem();
  EXPECT_EQ(drawnLives(*made, 10), expected);
}

}  // namespace
}  // namespace lu
