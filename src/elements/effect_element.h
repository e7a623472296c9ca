// EffectElement: the behaviour of TLUEffect: one particle system of the session's particle manager, read
// from the effect file named by `EffectFN` (in the game folder, else in the resource archive), kept at the
// element's position, advanced once per process step by `DAnim` and drawn on the element's layer. Scripts
// start and stop it through `Active` and the game functions, which call StartEffect / StopEffect.
#pragma once

#include <memory>

#include "gamedb/effect.h"
#include "media/particles/particle_system.h"

namespace lu {

class GameSession;

class EffectElement : public TLUEffect {
 public:
  explicit EffectElement(TLUElement* parent);
  ~EffectElement() override;
  const PropertyTable& properties() const override;

  void SetX(int32_t x) override;
  void SetY(int32_t y) override;
  void SetPos(int32_t x, int32_t y) override;
  void Process() override;
  void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) override;

  // A script starts the effect: `Active` := true, then its `exStart` script runs (no variables kept),
  // under the event name of the script that started it.
  void StartEffect();
  // `Active` := false: emission stops, living particles stay.
  void StopEffect();
  // Emission stops and every living particle goes at once; then StopEffect.
  void BreakEffect();
  // Advances the system by `seconds` of game time scaled by `DAnim` and the process rate (a script's
  // extra advance); nothing for a time that is not a positive number.
  void AdvanceBy(double seconds);

  // Null until `EffectFN` is set in a game with a particle manager.
  TXParticleSystem* system() const { return system_.get(); }

 private:
  static const PropertyTable& behaviourTable();
  // Makes the system anew for `EffectFN` when there is a particle manager.
  void loadSystem();
  void setActive(bool active);
  // Moves the system to the element's position without moving living particles.
  void moveSystem();

  GameSession* session_;  // null outside a running game
  std::unique_ptr<TXParticleSystem> system_;
};

}  // namespace lu
