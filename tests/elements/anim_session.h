// A running game for the animation-family tests: a session on a temporary game folder with the element
// behaviours installed, pictures written as PNG files into the folder, and helpers that build animations,
// keys, key images and image lists through the tree's factories and property setters, as the game-file
// reader does. With `withDevice` the session draws on the headless device (tests skip without one).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "elements/anim_element.h"
#include "elements/element_behaviours.h"
#include "elements/ex_anim_element.h"
#include "elements/image_list_element.h"
#include "game_folder.h"
#include "gamedb/elements.h"
#include "media/render/gl/create_device.h"
#include "picture_writers.h"
#include "runtime/game_session.h"

namespace lu::testing {

class AnimSession {
 public:
  explicit AnimSession(bool withDevice = false) {
    GameSessionSetup setup;
    setup.gameFolder = folder.path();
    if (withDevice) {
      headless = createHeadlessCanvas(&deviceError);
      if (headless) {
        setup.device = headless->device.get();
        setup.canvas = headless->canvas.get();
      }
    }
    setup.errorLineSink = [this](std::string_view line) { errorLog.emplace_back(line); };
    session = std::make_unique<GameSession>(std::move(setup));
    registerElementBehaviours(session->root().services());
  }

  GameRoot& root() { return session->root(); }
  PictureStore& pictures() { return session->pictures(); }

  // A picture file of one colour (system layout), `width` by `height`.
  void writePicture(const std::string& name, int width, int height, uint32_t colour = 0xFFFFFFFFu) const {
    folder.write(name, writePngRgba(Bitmap(width, height, colour)));
  }
  void writePicture(const std::string& name, const Bitmap& picture) const {
    folder.write(name, writePngRgba(picture));
  }

  AnimElement* addAnim(TLUElement& parent, const std::string& id = "ANIM") {
    auto* anim = dynamic_cast<AnimElement*>(parent.CreateChild("TLUAnim"));
    EXPECT_NE(anim, nullptr);
    if (anim != nullptr) anim->Id = id;
    return anim;
  }
  static TLUAnKey* addKey(TLUAnim& anim, int count, bool morph = false) {
    auto* key = static_cast<TLUAnKey*>(anim.CreateChild("TLUAnKey"));
    key->setProperty("Count", int64_t{count});
    key->setProperty("Morph", int64_t{morph ? 1 : 0});
    return key;
  }
  static TLUImage* addImage(TLUElement& parent, const std::string& id, const std::string& picture, int x,
                            int y = 0) {
    auto* image = static_cast<TLUImage*>(parent.CreateChild("TLUImage"));
    image->Id = id;
    image->setProperty("imImage", picture);
    image->setProperty("X", int64_t{x});
    image->setProperty("Y", int64_t{y});
    return image;
  }
  TLUScreen* addScreen(const std::string& id = "SCREEN") {
    auto* screen = static_cast<TLUScreen*>(root().CreateChild("TLUScreen"));
    screen->Id = id;
    return screen;
  }
  static void setScript(TLUElement& element, const char* property, const std::string& text) {
    element.setProperty(property, text);
  }
  // Runs `text` as a script of `element` and returns what its variables hold.
  TVarList run(TLUElement& element, const std::string& text) {
    ScriptText script{text, session->runner().prepare(text)};
    TVarList variables;
    session->runner().RunScript(&element, "Test", script, &variables);
    return variables;
  }

  GameFolder folder;
  std::string deviceError;
  std::unique_ptr<HeadlessCanvas> headless;
  std::vector<std::string> errorLog;
  std::unique_ptr<GameSession> session;  // last: goes first, before the device it draws on
};

}  // namespace lu::testing
