// The screen switch on a small game with real pictures: with a loading screen (marking counts the pictures
// put off, LoadIm loads them one by one with a frame and "LIProcess" each, the music fades, "SetScreen" and
// Show run, pictures no longer used go), without one (the process step finishes the switch), and the fast
// switch with and without its scripts. Elements take their pictures through the tree's media-name hook, as
// the element behaviours do.
#include "base/text_encoding.h"
#include "game_fixture.h"
#include "picture_writers.h"

namespace lu::test {
namespace {

std::string wavFile() {
  const uint32_t samples = 800;
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  return "RIFF" + u32(36 + samples * 2) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
         u16(2) + u16(16) + "data" + u32(samples * 2) + std::string(samples * 2, '\0');
}

LufJson screen(int key, const char* id, const char* picture, LufJson extra = LufJson::object(),
               LufJson children = LufJson::array()) {
  LufJson values = {{"Key", key}, {"Id", id}, {"Vis", true}, {"ImBack", picture}};
  for (const auto& [name, value] : extra.items()) values[name] = value;
  return element("TLUScreen", values, std::move(children));
}

class ScreenSwitch : public GameFixture {
 protected:
  void SetUp() override {
    for (const char* name : {"menu.png", "loader.png", "level.png", "a.png", "always.png", "bonus.png"})
      folder.write(name, lu::testing::writePngRgba(lu::testing::makeTestPicture(2, 2, true)));
    folder.write("sounds/theme.wav", wavFile());
  }
  void startGame(int loadingScreen) {
    writeGame(element(
        "TLUDB",
        {{"Key", 1},
         {"exInit", "Switched := 0;"},
         {"LoadingScreen", loadingScreen},
         {"exLoadImProcess", "NOTE('LI ' + IntToStr(IMFORLOADPOS) + '/' + IntToStr(IMFORLOADCOUNT));"},
         {"exSetScreen", "NOTE('SetScreen ' + CURRENTSCREEN.Id); Switched := Switched + 1;"}},
        {screen(2, "Menu", "menu.png", {{"exShow", "NOTE('Show Menu');"}}),
         screen(3, "Loader", "loader.png",
                {{"exInit", "NOTE('Init Loader');"}, {"exProcess", "NOTE('Process Loader');"}}),
         screen(4, "Level", "level.png", {{"exShow", "NOTE('Show Level');"}},
                {element("TLUImage", {{"Key", 8},
                                      {"Id", "Pic"},
                                      {"Vis", true},
                                      {"imImage", "a.png"},
                                      {"exMouseOut", "NOTE('Out Pic');"}})}),
         screen(5, "Always", "always.png", {{"AllwaysLoad", true}}), screen(7, "Bonus", "bonus.png")}));
    start();
    root().services().setMediaNameHook([this](TLUElement&, std::string_view, std::string_view name) {
      if (!name.empty()) session->pictures().AcquireImage(name, false);
    });
    root().Init();
    menu = byId("Menu");
    level = byId("Level");
    root().FastSetScreen(menu, {}, false);
    session->sounds().PlayMusic("theme.wav", 100);
    for (int i = 0; i < 5; ++i) session->sounds().UpdateMusic();
    journal.clear();
  }
  bool loaded(const char* name) {
    const TLUIm* entry = session->pictures().findEntry(cp1251UpperCase(name));
    return entry != nullptr && entry->loaded();
  }
  int32_t switchedCount() {
    const VarRecord* record = root().ownVariables()->FindLocal("SWITCHED");
    return record != nullptr ? record->value.intValue() : -1;
  }

  TLUElement* menu = nullptr;
  TLUElement* level = nullptr;
};

TEST_F(ScreenSwitch, WithALoadingScreen) {
  startGame(3);
  TLUElement* bonus = byId("Bonus");
  shell.hovered = byId("Pic");
  root().AddStar({0, 10, 10, 1, 0, 0, 0, 0}, 0, std::nullopt, 1000, 260);
  TLUElement* const extras[] = {bonus};

  root().BeginScreenSwitch(level, extras);
  EXPECT_TRUE(root().loading);
  EXPECT_EQ(root().stars().activeCount(), 0u);
  // Put off while marking: level.png, a.png, bonus.png; always.png loaded at once (kept loaded); the loading
  // screen was initialised again.
  EXPECT_EQ(root().imagesToLoad, 3);
  EXPECT_EQ(root().imagesLoaded, 0);
  EXPECT_TRUE(loaded("always.png"));
  EXPECT_FALSE(loaded("level.png"));
  EXPECT_EQ(root().currentScreen, menu);
  EXPECT_TRUE(session->pictures().loadImmediately);
  EXPECT_EQ(journal, std::vector<std::string>{"Init Loader"});

  journal.clear();
  EXPECT_TRUE(root().StepLoading());  // the loading screen runs until its script calls LoadIm
  root().FinishScreenSwitch();
  const std::vector<std::string> expected = {"Process Loader", "frame",           "Out Pic",   "LI 1/4",
                                             "frame",          "LI 2/4",          "frame",     "LI 3/4",
                                             "frame",          "SetScreen Level", "Show Level"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(root().currentScreen, level);
  EXPECT_EQ(shell.hovered, nullptr);
  EXPECT_EQ(root().imagesToLoad, 4);
  EXPECT_EQ(root().imagesLoaded, 3);
  EXPECT_EQ(switchedCount(), 1);  // SetScreen ran with the root's own variables
  for (const char* name : {"level.png", "a.png", "bonus.png", "always.png"})
    EXPECT_TRUE(loaded(name)) << name;
  EXPECT_FALSE(loaded("menu.png"));  // no longer used
  const MusicRecord& music = session->sounds().MusicRecords().at(0);
  EXPECT_EQ(music.target, 0.0);
  EXPECT_LT(music.step, 0.0);  // fading out

  // Drawn over the new screen until the script ends the loading.
  journal.clear();
  EXPECT_TRUE(root().StepLoading());
  EXPECT_EQ(journal, std::vector<std::string>{"Process Loader"});
  root().EndLoading();
  EXPECT_FALSE(root().StepLoading());
  journal.clear();
  root().FinishScreenSwitch();  // LoadIm once more: a frame, nothing else
  EXPECT_EQ(journal, std::vector<std::string>{"frame"});
}

TEST_F(ScreenSwitch, WithoutALoadingScreenTheStepFinishesIt) {
  startGame(99);  // no element has that key
  root().BeginScreenSwitch(level);
  EXPECT_EQ(root().imagesToLoad, 2);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(root().StepLoading());
  const std::vector<std::string> expected = {"frame", "LI 1/3",          "frame",     "LI 2/3",
                                             "frame", "SetScreen Level", "Show Level"};
  EXPECT_EQ(journal, expected);
  EXPECT_FALSE(root().loading);
  EXPECT_EQ(root().currentScreen, level);
  EXPECT_FALSE(root().StepLoading());
}

TEST_F(ScreenSwitch, OnlyScreensCanBeSwitchedTo) {
  startGame(3);
  TLUElement* picture = byId("Pic");
  root().BeginScreenSwitch(picture);
  root().FastSetScreen(picture, {}, true);
  root().BeginScreenSwitch(nullptr);
  EXPECT_FALSE(root().loading);
  EXPECT_EQ(root().currentScreen, menu);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ScreenSwitch, FastSwitchWithAndWithoutScripts) {
  startGame(3);
  for (const bool runScripts : {true, false}) {
    root().FastSetScreen(menu, {}, false);
    session->pictures().ReleaseAllReferences();
    session->pictures().UnloadUnreferenced();
    root().ClearMediaLoaded();
    TLUElement* text = root().CreateChild("TLUScreen")->CreateChild("TLUText");
    root().setFocus(text);
    root().AddStar({0, 10, 10, 1, 0, 0, 0, 0}, 0, std::nullopt, 1000, 260);
    journal.clear();
    root().FastSetScreen(level, {}, runScripts);
    EXPECT_EQ(root().currentScreen, level);
    EXPECT_EQ(root().focusedText(), nullptr);
    EXPECT_EQ(root().stars().activeCount(), 0u);
    EXPECT_TRUE(loaded("level.png"));  // loaded at once
    EXPECT_TRUE(loaded("a.png"));
    if (runScripts) {
      EXPECT_EQ(journal, (std::vector<std::string>{"SetScreen Level", "Show Level"}));
    } else {
      EXPECT_TRUE(journal.empty());
    }
  }
}

}  // namespace
}  // namespace lu::test
