// TLUAnim (a key-frame animation), TLUAnKey (one key of it) and TLUExAnim (an animation shown elsewhere with
// its own frame counter): fields, defaults and property lists. The frame table that RebuildFrames compiles
// from the keys comes with the animation behaviour; here the keys already tell their animation when they
// change. Relies on TLUElement.
#pragma once

#include "gamedb/element.h"
#include "gamedb/element_enums.h"

namespace lu {

class TLUAnim : public TLUElement {
 public:
  explicit TLUAnim(TLUElement* parent);
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUAnim"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  void SetSizeX(int32_t size) override { SizeX = size; }
  void SetSizeY(int32_t size) override { SizeY = size; }
  int32_t GetSizeX() const override { return SizeX; }
  int32_t GetSizeY() const override { return SizeY; }

  // Recompiles the frame table from the keys; called when a key was read or changed and when Morph is set.
  // The model has no frame table; the animation behaviour overrides this.
  virtual void RebuildFrames() {}
  // Writing `Pos`: the animation behaviour keeps it within its frame table; the model stores it.
  virtual void SetFramePos(int32_t n) { Pos = n; }

  std::string ImBack;
  int32_t SizeX = 0;
  int32_t SizeY = 0;
  uint32_t hxDrawFx = 1;
  int32_t Agro = 0;
  bool Modal = false;
  int32_t Pos = 0;
  bool Morph = false;
  bool Rep = false;
  bool ShowAn = false;
  bool Active = false;
  ScriptText exStop, exStart, exAnim;
  double Angle = 0.0;
  bool Interpol = false;
};

class TLUAnKey : public TLUElement {
 public:
  explicit TLUAnKey(TLUElement* parent) : TLUElement(parent) {}
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUAnKey"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  int32_t GetSizeX() const override;
  int32_t GetSizeY() const override;
  void loadRecord(std::string_view data, bool keepKeys, GameFileContext& context) override;
  // The animation this key belongs to, or nullptr.
  TLUAnim* animation() const;

  uint16_t Count = 0;  // the key lasts Count + 1 frames
  bool Morph = false;
};

class TLUExAnim : public TLUElement {
 public:
  explicit TLUExAnim(TLUElement* parent) : TLUElement(parent) {}
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUExAnim"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  // Writing `Pos` and `obAnim`: the behaviour clamps the counter to the shown animation and forgets the
  // animation it found; the model stores them.
  virtual void SetFramePos(int32_t n) { Pos = n; }
  virtual void SetObAnim(int32_t key) { obAnim = key; }

  TLUPosHor PosHor = TLUPosHor::phLeft;
  TLUPosVert PosVert = TLUPosVert::pvTop;
  int32_t obAnim = 0;
  int32_t Pos = 0;
  bool Active = false;
  bool Rep = false;
};

}  // namespace lu
