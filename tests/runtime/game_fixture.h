// Small games on disk for the runtime suites: a game file packed with lufpack's writer from a JSON tree
// whose elements name only the values a test cares about (the others keep the class's defaults), written
// into a temporary game folder beside the real files the test adds (language files, settings, pictures,
// saved states); a shell fake that records the frames it draws into the same journal as the scripts' NOTE
// calls, so a test sees the order of frames and events.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "game_folder.h"
#include "gamedb/class_registry.h"
#include "gamedb/elements.h"
#include "gamedb/luf_json.h"
#include "runtime/game_session.h"

namespace lu::test {

// One element of the JSON form: `values` in any order; every value before the last one named is written,
// those not named with the class's default.
inline LufJson element(std::string_view className, const LufJson& values,
                       LufJson children = LufJson::array()) {
  TLUDB scratch;
  const TLUElement* defaults = &scratch;
  const PropertyTable* table = &TLUDB::propertyTable();
  if (className != "TLUDB") {
    const ElementClass* cls = findElementClass(className);
    EXPECT_NE(cls, nullptr) << className;
    table = cls->properties;
    defaults = cls->create(&scratch);
  }
  for (const auto& [name, value] : values.items())
    EXPECT_NE(table->find(name), nullptr) << className << " lists no " << name;
  size_t last = 0;
  for (size_t i = 0; i < table->size(); ++i) {
    if (values.contains((*table)[i].name)) last = i + 1;
  }
  LufJson properties = LufJson::object();
  for (size_t i = 0; i < last; ++i) {
    const PropertyDef& row = (*table)[i];
    if (values.contains(row.name)) {
      properties[row.name] = values[row.name];
      continue;
    }
    const PropertyValue value = row.get(*defaults);
    if (const auto* whole = std::get_if<int64_t>(&value)) {
      properties[row.name] = *whole;
    } else if (const auto* real = std::get_if<double>(&value)) {
      properties[row.name] = *real;
    } else {
      properties[row.name] = std::get<std::string>(value);
    }
  }
  LufJson json = {{"class", className}, {"properties", properties}};
  if (!children.empty()) json["children"] = std::move(children);
  return json;
}

// Records frames drawn and the window mode; the pointer and hovered element are set by the test.
class JournalShell final : public ShellLink {
 public:
  explicit JournalShell(std::vector<std::string>& journal) : journal_(journal) {}
  void drawFrame() override {
    ++frames;
    journal_.push_back("frame");
  }
  void setFullScreenWanted(bool wanted) override { fullScreenWanted = wanted; }
  void applyWindowMode(bool wanted) override { appliedModes.push_back(wanted); }
  bool testMode() const override { return inTestMode; }
  TLUElement* hoveredElement() const override { return hovered; }
  void forgetHovered() override {
    hovered = nullptr;
    state.buttonDown = false;
  }
  PointerState pointer() const override { return state; }
  void requestExit() override {}

  int frames = 0;
  bool fullScreenWanted = false;
  std::vector<bool> appliedModes;
  bool inTestMode = false;
  TLUElement* hovered = nullptr;
  PointerState state;

 private:
  std::vector<std::string>& journal_;
};

class GameFixture : public ::testing::Test {
 protected:
  // Packs `root` into "game.luf" in the game folder.
  void writeGame(const LufJson& root) {
    std::string bytes, error;
    ASSERT_TRUE(jsonToGameFile(root, bytes, error)) << error;
    folder.write("game.luf", bytes);
  }
  // A session on the game folder (portable unless `folders` is given) that loads "game.luf"; scripts can
  // call NOTE(text) to add a line to the journal.
  GameSession& start(std::optional<GameFolders> folders = std::nullopt) {
    GameSessionSetup setup;
    setup.gameFolder = folder.path();
    setup.folders = std::move(folders);
    setup.shell = &shell;
    session = std::make_unique<GameSession>(std::move(setup));
    session->registerNative("NOTE", [this](TScriptor&, TVarList& args, VarRecord&) {
      journal.push_back(args.Count() > 0 ? args[0].value.toText() : std::string());
      return true;
    });
    EXPECT_TRUE(session->loadGame(folder.path() / "game.luf"));
    return *session;
  }
  GameRoot& root() { return session->root(); }
  TLUElement* byId(std::string_view id) {
    TLUElement* found = nullptr;
    walk(root(), [&](TLUElement& e) {
      if (found == nullptr && e.Id == id) found = &e;
    });
    return found;
  }
  template <class F>
  static void walk(TLUElement& e, F&& visit) {
    visit(e);
    for (TLUElement* child : e.children()) walk(*child, visit);
  }
  // Runs a script as an event of `element`.
  void run(TLUElement& element, const std::string& text) {
    ScriptText script{text, session->runner().prepare(text)};
    session->runner().RunScript(&element, "Test", script);
  }
  std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  lu::testing::GameFolder folder;
  std::vector<std::string> journal;
  JournalShell shell{journal};
  std::unique_ptr<GameSession> session;
};

}  // namespace lu::test
