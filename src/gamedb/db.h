// TLUDB: the game root. Here it holds the root's listed properties (start screen, loading screen, file names
// and the root's own event scripts); opening the named files, languages and screen switching are added by
// the game-root behaviour built on top of it. Relies on TLUElement.
#pragma once

#include "gamedb/element.h"

namespace lu {

// The root's values whose setting does more than store them: the files they name and the media store's
// budget. ORDER: as they appear in the root's property list.
enum class RootValue : uint8_t { FileRS, FileFonts, DefLang, Lang, IniFile, SoundFile, MaxMem, AlwaysLoadIm };

class TLUDB : public TLUElement {
 public:
  // The root has no parent: it refers to itself and stays invisible.
  TLUDB();
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUDB"; }
  const PropertyTable& properties() const override { return propertyTable(); }
  // Clears the inited flag of every element of the tree, then runs the root's Init (the whole pass again).
  void Reinit() override;
  // Called after one of the RootValue properties was stored, whoever set it (the game-file reader, in file
  // order, or a script); `previous` is a text value's value before (empty for the others). The model does
  // nothing more; the game root of a running game opens the named files here.
  virtual void rootValueSet(RootValue which, std::string_view previous);

  int32_t CurKey = 0;
  int32_t InitScreen = 0;
  std::string FileRS;
  std::string FileFonts;
  uint8_t hxTransLev = 0;
  std::string DefLang;
  std::string Lang;
  int32_t LoadingScreen = 0;
  ScriptText exLoadImProcess;
  std::string IniFile;
  std::string SoundFile;
  ScriptText exKeyDown;
  ScriptText exExit;
  int32_t MaxMem = 0;
  ScriptText exCheat;
  std::string Cheats;
  bool SaveErr = false;
  ScriptText exSetScreen;
  bool AlwaysLoadIm = false;
};

}  // namespace lu
