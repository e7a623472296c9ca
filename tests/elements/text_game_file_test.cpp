// Text elements read from a game file: the values' setters run in file order (TextId before Text, Font
// before the font store has the font), and the font is found when the element's media load. The game is
// the bundled sample with its two texts changed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game_folder.h"
#include "gamedb/luf_json.h"
#include "text_test_support.h"

namespace lu {
namespace {

using namespace std::string_literals;

// The sample game's element with `id`, searched depth first.
LufJson* findRecord(LufJson& record, const std::string& id) {
  if (record.contains("properties") && record["properties"].value("Id", "") == id) return &record;
  if (!record.contains("children")) return nullptr;
  for (LufJson& child : record["children"]) {
    if (LufJson* found = findRecord(child, id)) return found;
  }
  return nullptr;
}

TEST(TextGameFile, SettersRunInFileOrderAndTheFontIsFoundWhenMediaLoad) {
  std::ifstream in(std::string(LU_SOURCE_DIR) + "/games/sample/sample.json");
  ASSERT_TRUE(in) << "the bundled sample game";
  std::stringstream json;
  json << in.rdbuf();
  LufJson game = LufJson::parse(json.str());
  LufJson* caption = findRecord(game, "Caption");
  LufJson* hint = findRecord(game, "Hint");
  ASSERT_TRUE(caption && hint);
  auto& c = (*caption)["properties"];
  c["Font"] = "Blocks";
  c["TextId"] = "Menu.Title";
  c["Text"] = "what the editor showed";
  c["EnEnter"] = true;
  c["exInit"] = "";
  auto& h = (*hint)["properties"];
  h["Font"] = "LateFont";
  h["TextId"] = "";
  h["Text"] = "AB\\nC";
  h["EnEnter"] = true;
  std::string bytes, error;
  ASSERT_TRUE(jsonToGameFile(game, bytes, error)) << error;
  testing::GameFolder folder;
  folder.write("text.luf", bytes);
  // The sample game's language file, which the root opens while the game is read.
  folder.write("eng.lng", "[Menu]\r\nTitle=AB\\nCD\r\n");

  test::TextSession session(false, folder.path());
  ASSERT_TRUE(session.session->loadGame(folder.path() / "text.luf"));
  auto* loadedCaption = dynamic_cast<TextElement*>(
      TLUElement::FindChildById(TLUElement::FindChildById(&session.root(), "Menu"), "Caption"));
  ASSERT_NE(loadedCaption, nullptr) << "the game's texts are text elements";
  EXPECT_EQ(loadedCaption->Text, "AB\\nCD") << "TextId comes before Text in the file";
  EXPECT_EQ(loadedCaption->displayText(), "AB\0CD\0"s);

  TextElement* loadedHint = nullptr;
  for (TLUElement* screen : session.root().children()) {
    if (auto* found = dynamic_cast<TextElement*>(TLUElement::FindChildById(screen, "Hint")))
      loadedHint = found;
  }
  ASSERT_NE(loadedHint, nullptr);
  EXPECT_EQ(loadedHint->displayText(), "AB\\nC") << "no font yet: the raw text";
  session.session->fonts().addFontFromRecord(test::textBlockFontRecord(), "LateFont");
  session.root().LoadMedia();
  EXPECT_EQ(loadedHint->displayText(), "AB\0C\0"s);
}

}  // namespace
}  // namespace lu
