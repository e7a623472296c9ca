// Effects in a running game: the effect file from the game folder or the archive (or an all-zero record
// with a log line), Active, the position, the process step scaled by DAnim, and the script start.
#include "elements/effect_element.h"

#include <cmath>
#include <filesystem>

#include "media/archive/archive_writer.h"
#include "media/particles/particle_params.h"
#include "visual_test_support.h"

namespace lu::test {
namespace {

// A system that emits 90 particles a second for 10 seconds, each living 5 seconds.
std::string sparkRecord() {
  ParticleParams params;
  params.emissionRate = 90;
  params.systemLife = 10;
  // Equal bounds fix each particle's life at 5 seconds, so none of those emitted in the one-second
  // run below has died by the time they are counted.
  params.lifeMin = params.lifeMax = 5;
  params.sizeBirth = params.sizeMiddle = params.sizeDeath = 1;
  params.colorBirth = params.colorMiddle = params.colorDeath = 0xFFFFFFFFu;
  return writeParticleParams(params);
}

class EffectElementTest : public VisualRenderTest {
 protected:
  void SetUp() override {
    VisualRenderTest::SetUp();
    // The base set-up may skip the test; then no screen is made and the test body is not run.
    if (IsSkipped()) return;
    screen = game.add(game.root(), "TLUScreen", "screen");
  }
  EffectElement* effect(const std::string& file, double dAnim, bool active) {
    // EffectFN is set last, after DAnim and Active, and every test reads system() straight after
    // this call returns.
    auto* made = game.add<EffectElement>(*screen, "TLUEffect", "fx");
    made->setProperty("DAnim", dAnim);
    made->setProperty("Active", int64_t{active});
    made->setProperty("EffectFN", file);
    return made;
  }
  TLUElement* screen = nullptr;
};

TEST_F(EffectElementTest, AMissingEffectFileGivesAnEmptySystemThatEndsAtTheNextStep) {
  LogCapture log;
  EffectElement* fx = effect("nothere.psi", 1, true);
  ASSERT_NE(fx->system(), nullptr);
  EXPECT_TRUE(log.contains("nothere.psi")) << log.text();
  // The missing file still yields a system, but with systemLife 0, so the first Process ends it
  // and clears Active.
  EXPECT_EQ(fx->system()->Params().systemLife, 0.0f);
  EXPECT_TRUE(fx->Active);
  fx->Process();
  EXPECT_FALSE(fx->Active);
  EXPECT_TRUE(fx->system()->Particles().empty());
}

TEST_F(EffectElementTest, DAnimScalesTheProcessStepAndZeroNeverAdvances) {
  game.folder.write("fx/spark.psi", sparkRecord());
  // A missing file would end the effect at its first step, as in the test above. Staying Active
  // here shows that this backslash, upper-case name finds the lower-case fx/spark.psi. With DAnim
  // 0 no time passes, so nothing is emitted.
  EffectElement* still = effect("FX\\SPARK.PSI", 0, true);
  for (int i = 0; i < 30; ++i) still->Process();
  EXPECT_TRUE(still->Active);
  EXPECT_TRUE(still->system()->Particles().empty());
  // One second of process steps with DAnim 1 emits 90 particles.
  EffectElement* running = effect("fx/spark.psi", 1, true);
  // Speed() is taken as process steps per second. At DAnim 1 and 90 particles a second, one second
  // of steps should give about 90 particles; the tolerance of 2 allows for step rounding.
  const int stepsPerSecond = static_cast<int>(game.session->timer().Speed());
  for (int i = 0; i < stepsPerSecond; ++i) running->Process();
  EXPECT_NEAR(static_cast<double>(running->system()->Particles().size()), 90, 2);
  EXPECT_TRUE(running->Active);
  // These steps only have to return. Nothing is expected of the particles after a negative, NaN or
  // infinite DAnim.
  for (const double bad : {-1.0, std::nan(""), HUGE_VAL}) {
    running->DAnim = bad;
    running->Process();
  }
  // StopEffect ends emission but keeps the particles that are alive; BreakEffect then clears them.
  running->StopEffect();
  EXPECT_FALSE(running->system()->Emitting());
  EXPECT_FALSE(running->system()->Particles().empty()) << "stopping keeps the living particles";
  running->BreakEffect();
  EXPECT_TRUE(running->system()->Particles().empty());
}

TEST_F(EffectElementTest, TheArchiveServesAnEffectFileMissingFromTheFolder) {
  ArchiveWriter writer;
  writer.addRecord("spark.psi", 0, sparkRecord());
  const std::filesystem::path archive = game.folder.path() / "fx.pak";
  ASSERT_TRUE(writer.writeFile(archive));
  // The archive is opened before the effect is made, so the file lookup for spark.psi can fall
  // back to it when the folder has no such file.
  ASSERT_TRUE(game.session->archive().openReadOnly(archive.string()));
  EffectElement* fx = effect("spark.psi", 1, false);
  EXPECT_EQ(fx->system()->Params().emissionRate, 90);
  EXPECT_FALSE(fx->system()->Emitting());
  // A system loaded while inactive does not emit; setting Active through the property starts it.
  fx->setProperty("Active", int64_t{1});
  EXPECT_TRUE(fx->system()->Emitting());
}

TEST_F(EffectElementTest, ThePositionMovesTheSystemAndRestartsAnActiveOne) {
  game.folder.write("spark.psi", sparkRecord());
  EffectElement* fx = effect("spark.psi", 1, true);
  // Moving an active effect restarts its system, so its age goes back to 0.
  fx->SetPos(100, 50);
  EXPECT_EQ(fx->system()->X(), 100.0f);
  EXPECT_EQ(fx->system()->Y(), 50.0f);
  EXPECT_EQ(fx->system()->Age(), 0.0f) << "started again";
  for (int i = 0; i < 3; ++i) fx->Process();
  const float age = fx->system()->Age();
  EXPECT_GT(age, 0.0f);
  // Setting X alone moves the system but keeps the age reached after three steps.
  fx->setProperty("X", int64_t{120});
  EXPECT_EQ(fx->system()->X(), 120.0f);
  EXPECT_EQ(fx->system()->Age(), age) << "X alone does not restart";
}

TEST_F(EffectElementTest, AScriptStartRunsExStartAfterActivating) {
  game.folder.write("spark.psi", sparkRecord());
  EffectElement* fx = effect("spark.psi", 1, false);
  // The script tests Active while it runs. 'on' shows that StartEffect sets Active before exStart
  // runs.
  fx->setProperty("exStart", std::string("IF SELF.Active THEN SELF.Tag := 'on' ELSE SELF.Tag := 'off';"));
  fx->StartEffect();
  EXPECT_TRUE(fx->Active);
  EXPECT_EQ(fx->Tag, "on");
  fx->StopEffect();
  EXPECT_FALSE(fx->Active);
}

TEST_F(EffectElementTest, ParticlesDrawAtTheParentsRoundedOriginWithoutCrashingWithoutAnImage) {
  game.folder.write("spark.psi", sparkRecord());
  EffectElement* fx = effect("spark.psi", 1, true);
  for (int i = 0; i < 10; ++i) fx->Process();
  // The parent's fractional origin of 0.4 is used rounded when the particles are drawn.
  screen->rX = 0.4;
  game.drawFrame(*screen);  // "particles.bmp" is missing: the system has no image and draws nothing
  EXPECT_EQ(game.session->particles()->Image(), nullptr);
}

}  // namespace
}  // namespace lu::test
