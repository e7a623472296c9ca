// Switching screens. A switch with a loading screen first marks, with the media store's loading deferred,
// which pictures the new screen, the screens kept loaded and the extra elements need (their count is
// IMFORLOADCOUNT); the loading screen then runs until its script asks for the pictures (LoadIm), which load
// one by one, each raising IMFORLOADPOS and drawing a frame; it ends when its script says so (EndLoadIm).
// A fast switch makes the screen current at once.
#include "base/log.h"
#include "gamedb/screen.h"
#include "runtime/game_root.h"
#include "runtime/game_session.h"

namespace lu {
namespace {

bool isScreen(const TLUElement* element) { return dynamic_cast<const TLUScreen*>(element) != nullptr; }

}  // namespace

TLUElement* GameRoot::loadingScreen() {
  TLUElement* found = FindByKey(LoadingScreen);
  return found == this ? nullptr : found;
}

void GameRoot::BeginScreenSwitch(TLUElement* target, std::span<TLUElement* const> extras) {
  if (!isScreen(target)) return;
  PictureStore& pictures = session_.pictures();
  stars_.deactivateAll();
  setFocus(nullptr);
  imagesToLoad = 0;
  imagesLoaded = 0;
  loading = true;
  pictures.ReleaseAllReferences();
  ClearMediaLoaded();
  // By index: a LoadMedia may run scripts, which must not leave this loop on a stale iterator.
  for (size_t i = 0; i < children().size(); ++i) {
    auto* screen = dynamic_cast<TLUScreen*>(children()[i]);
    if (screen == nullptr) continue;
    screen->keepLoaded = screen->AllwaysLoad;
    if (screen->keepLoaded) screen->LoadMedia();
  }
  // Not ready: the pictures asked for from here on are only counted.
  pictures.loadImmediately = false;
  pictures.deferredCount = 0;
  nextScreenHandle_ = target->handle();
  target->keepLoaded = true;
  target->LoadMedia();
  if (TLUElement* loader = loadingScreen()) loader->Reinit();
  for (TLUElement* extra : extras) {
    if (extra == nullptr) continue;
    extra->keepLoaded = true;
    extra->LoadMedia();
  }
  imagesToLoad = pictures.deferredCount;
  pictures.loadImmediately = true;
  session_.timer().ResetTime();
}

void GameRoot::FinishScreenSwitch() {
  ShellLink& shell = session_.shell();
  shell.drawFrame();
  if (!loading) return;
  PictureStore& pictures = session_.pictures();
  if (TLUElement* hovered = shell.hoveredElement()) hovered->MouseOut();
  shell.forgetHovered();
  pictures.ReleaseAllReferences();
  ClearMediaLoaded();
  if (TXParticleManager* particles = session_.particles()) particles->ReloadImage();
  if (glyphs_) glyphPicture_ = pictures.AcquireImage(kUnicodeGlyphPicture, true);
  imagesToLoad += 1;
  imagesLoaded = 0;
  currentScreen = nullptr;
  pictures.reportProgress = true;
  for (size_t i = 0; i < children().size(); ++i) {
    if (children()[i]->keepLoaded) children()[i]->LoadMedia();
  }
  pictures.reportProgress = false;
  // The target may have gone while the pictures loaded (a script removed it): then no screen is current.
  currentScreen = elementFromHandle(nextScreenHandle_);
  session_.sounds().FadeOutMusic();
  runRootEvent("SetScreen", exSetScreen, ownVariables());
  if (currentScreen != nullptr) currentScreen->Show();
  pictures.UnloadUnreferenced();
  session_.timer().ResetTime();
}

void GameRoot::FastSetScreen(TLUElement* target, std::span<TLUElement* const> extras, bool runScripts) {
  if (!isScreen(target)) return;
  currentScreen = target;
  stars_.deactivateAll();
  target->LoadMedia();
  for (TLUElement* extra : extras) {
    if (extra != nullptr) extra->LoadMedia();
  }
  setFocus(nullptr);
  if (runScripts) {
    const uint32_t targetHandle = target->handle();
    runRootEvent("SetScreen", exSetScreen, ownVariables());
    // The script may have removed the screen.
    if (TLUElement* shown = elementFromHandle(targetHandle)) shown->Show();
  }
  session_.timer().ResetTime();
}

void GameRoot::LoadProgress() {
  ++imagesLoaded;
  runRootEvent("LIProcess", exLoadImProcess);
  session_.shell().drawFrame();
}

bool GameRoot::StepLoading() {
  if (!loading) return false;
  if (TLUElement* loader = loadingScreen()) {
    loader->Process();
  } else {
    FinishScreenSwitch();
    loading = false;
  }
  return true;
}

}  // namespace lu
