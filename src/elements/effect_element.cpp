// The effect element's particle system: loading its record, moving, advancing and drawing it.
#include "elements/effect_element.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "base/game_path.h"
#include "base/log.h"
#include "elements/behaviour_table.h"
#include "elements/element_session.h"
#include "media/render/canvas2d.h"

namespace lu {

// The session is looked up once, when the element is made; with a null session loadSystem,
// AdvanceBy, Render and the exStart run of StartEffect do nothing.
EffectElement::EffectElement(TLUElement* parent) : TLUEffect(parent), session_(sessionOf(*this)) {}

EffectElement::~EffectElement() = default;

const PropertyTable& EffectElement::behaviourTable() {
  // One table is shared by all effect elements, built on the first call from TLUEffect's rows with
  // two setters replaced.
  static const BehaviourTable table(
      TLUEffect::propertyTable(),
      {
          {"EffectFN", nullptr,
           [](TLUElement& e, const PropertyValue& v) {
             // The downcast holds because this table is handed out only by
             // EffectElement::properties().
             auto& self = static_cast<EffectElement&>(e);
             self.EffectFN = valueToString(v);
             // Every write of the name rebuilds the system at once, including writes made while a
             // game file is read.
             self.loadSystem();
           }},
          {"Active", nullptr,
           [](TLUElement& e, const PropertyValue& v) {
             // Only the low byte of the value counts: 256 gives false, 257 true.
             static_cast<EffectElement&>(e).setActive(static_cast<uint8_t>(valueToInteger(v)) != 0);
           }},
      });
  return table.table();
}

const PropertyTable& EffectElement::properties() const { return behaviourTable(); }

void EffectElement::loadSystem() {
  TXParticleManager* manager = session_ != nullptr ? session_->particles() : nullptr;
  if (manager == nullptr) return;
  // Assigning the new system destroys the previous one with its particles; a system is made even
  // for an empty EffectFN, it is just not loaded.
  system_ = manager->CreateSystem(TXParticleSystem::kEffectCapacity);
  if (!EffectFN.empty()) {
    const std::optional<std::filesystem::path> file = resolveGamePath(EffectFN, session_->gameFolder());
    std::error_code error;
    // The error_code overload makes a failing check return false instead of throwing, so the
    // archive is tried next.
    if (file && std::filesystem::is_regular_file(*file, error)) {
      system_->LoadFromFile(EffectFN, session_->gameFolder());
    } else if (const std::optional<std::string> record = session_->archive().read(EffectFN)) {
      system_->LoadFromData(*record, EffectFN);
    } else {
      logWarning(strFormat("effect %s: no effect file %s in the game folder or the archive; it emits nothing",
                           Id.c_str(), EffectFN.c_str()));
    }
  }
  // Moving before Start makes the first particles appear at the element's position.
  moveSystem();
  // Active is read from the model, so an effect already active when its name is set starts right
  // away.
  if (Active) system_->Start();
}

void EffectElement::moveSystem() {
  if (system_ != nullptr) system_->MoveTo(static_cast<float>(X()), static_cast<float>(Y()), false);
}

void EffectElement::setActive(bool active) {
  Active = active;
  // Active is stored even without a system, so a later loadSystem starts it.
  if (system_ == nullptr) return;
  if (active) {
    system_->Start();
  } else {
    system_->Stop(false);
  }
}

void EffectElement::SetX(int32_t x) {
  TLUEffect::SetX(x);
  moveSystem();
}

void EffectElement::SetY(int32_t y) {
  TLUEffect::SetY(y);
  moveSystem();
}

void EffectElement::SetPos(int32_t x, int32_t y) {
  TLUEffect::SetPos(x, y);
  if (system_ == nullptr) return;
  // An emitting system starts again from the new place instead of spreading particles along the way.
  if (Active) system_->Stop(false);
  moveSystem();
  if (Active) system_->Start();
}

void EffectElement::AdvanceBy(double seconds) {
  if (system_ == nullptr || session_ == nullptr) return;
  // seconds 1, Speed 2, DAnim 0.5 gives dt 0.25; a Speed of 0 gives an infinite dt and a negative
  // Speed a negative one, both skipped.
  const double dt = seconds / session_->timer().Speed() * DAnim;
  if (dt > 0 && std::isfinite(dt)) system_->Update(static_cast<float>(dt));
}

void EffectElement::Process() {
  // Hidden elements skip the whole step, their children's Process included, unless MousedNotVis is
  // set.
  if (!Vis && !MousedNotVis) return;
  if (system_ != nullptr && session_ != nullptr) {
    AdvanceBy(1.0);
    // Once emission has ended and the last particle is gone, Active clears itself directly,
    // without another Stop call.
    if (Active && !system_->Emitting() && system_->Particles().empty()) Active = false;
  }
  TLUEffect::Process();
}

void EffectElement::Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) {
  // Drawing the children first puts the particles over children on the same layer.
  TLUEffect::Render(layer, colour, flag, originX, originY);  // the children first
  if (layer != Order || system_ == nullptr || session_ == nullptr) return;
  Canvas2D* canvas = session_->canvas();
  if (canvas == nullptr) return;
  // Antialiasing is switched on and left on for whatever the canvas draws next.
  if (!canvas->Antialias()) canvas->SetAntialias(true);
  // The origin rounds half to even (2.5 gives 2, 3.5 gives 4), and the tint is always drawn with
  // full alpha whatever hxColor holds.
  system_->Render(*canvas, static_cast<float>(roundHalfEven(originX)),
                  static_cast<float>(roundHalfEven(originY)), hxColor | 0xFF000000u);
}

void EffectElement::StartEffect() {
  setActive(true);
  if (session_ == nullptr) return;
  ScriptRunner& runner = session_->runner();
  const std::string eventName = runner.eventName();  // a copy: the run below changes it while it lasts
  runner.RunScript(this, eventName, exStart, nullptr);
}

void EffectElement::StopEffect() { setActive(false); }

void EffectElement::BreakEffect() {
  // Stop(true) removes the living particles; StopEffect then stops the system once more with
  // Stop(false) and clears Active.
  if (system_ != nullptr) system_->Stop(true);
  StopEffect();
}

}  // namespace lu
