// The JSON form of game files: the sample survives dump and pack byte for byte and reads back as its source;
// values JSON cannot carry plainly (texts outside Windows-1251's round trip, non-finite floats, ordinals
// outside their names, surplus values) are kept exactly; the packer names the place of each fault.
#include "gamedb/luf_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/text_encoding.h"
#include "gamedb/elements.h"
#include "record_builder.h"
#include "sample_game.h"

namespace lu {
namespace {

using testing::base;
using testing::f64;
using testing::i32;
using testing::record;
using testing::str;

// Packs JSON into game-file bytes. A failed pack is recorded as a test failure with the packer's
// message, and whatever `out` holds is still returned, so the caller's byte comparison runs as
// well.
std::string pack(const LufJson& json) {
  std::string out;
  std::string error;
  EXPECT_TRUE(jsonToGameFile(json, out, error)) << error;
  return out;
}

// The sample's JSON is the reference in both directions. Packed bytes dumped back must equal it
// with no problems reported. The dump is then printed as indented text and parsed again before
// packing, so the packer sees JSON that came from text and not only an in-memory value.
TEST(LufJson, SampleDumpsToItsSourceAndPacksBackByteForByte) {
  const LufJson source = testing::sampleGameJson();
  const std::string bytes = pack(source);
  std::vector<std::string> problems;
  const LufJson dumped = gameFileToJson(bytes, &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(dumped, source);
  EXPECT_EQ(pack(LufJson::parse(dumped.dump(2))), bytes);  // through text too
}

// Loads the sample bytes straight into the element tree, without JSON. The root's InitScreen key
// must resolve to its first child. The caption's Text is held in Windows-1251 and only compares
// equal after conversion to UTF-8.
TEST(LufJson, SampleLoadsIntoTheTree) {
  TLUDB root;
  root.LoadFromData(testing::sampleGameBytes(), true);
  EXPECT_EQ(root.Id, "Sample Game");
  ASSERT_EQ(root.children().size(), 2u);
  TLUElement* first = root.FindByKey(root.InitScreen);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, root.children()[0]);
  EXPECT_EQ(first->className(), "TLUScreen");
  auto* caption = static_cast<TLUText*>(TLUElement::FindChildById(first, "caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(cp1251ToUtf8(caption->Text), "Добро пожаловать");
  EXPECT_FALSE(caption->exInit.raw.empty());
  EXPECT_GT(root.maxLayer(), 0);
}

// The image's values follow TLUImage's layout: Key, Id, X, Y and Vis from base, then imImage,
// hxDrawFx, PosHor, PosVert, Scale and Angle. The hxDrawFx of -1 comes out as 4294967295, its
// unsigned 32-bit reading. PosHor 7 has no name and stays a number, while PosVert 1 is shown by
// its name. A NaN Scale becomes an object, and the Id with an unassigned byte becomes {"hex"}.
TEST(LufJson, ValuesThatJsonCannotCarryPlainlyRoundTrip) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  double infinity = -std::numeric_limits<double>::infinity();
  // A text value with the one byte Windows-1251 leaves unassigned, a class name in Cyrillic.
  std::string image =
      base(3, std::string("a\x98z", 3)) + str("") + i32(-1) + i32(7) + i32(1) + f64(nan) + f64(infinity);
  // The shape's three values after base fill hxDrawFx, hxColor and hxTrans. An hxTrans of 300 must
  // come out as the plain number 300, not cut to a smaller range.
  std::string shape = base(4, "Sh") + i32(1) + i32(2) + i32(300);
  // The third child's class name, converted to Windows-1251, names no registered class. The dump
  // therefore keeps that whole record as hex under "raw" instead of "properties".
  const std::string data = record("TLUDB", 5, base(1, "G", 0, 0, false),
                                  {record("TLUScreen", 5, base(2, "S"),
                                          {record("TLUImage", 11, image), record("TLUShape", 8, shape),
                                           record(utf8ToCp1251("Экран"), 0, "")})});
  std::vector<std::string> problems;
  const LufJson json = gameFileToJson(data, &problems);
  EXPECT_TRUE(problems.empty());
  const LufJson& screen = json["children"][0];
  const LufJson& props = screen["children"][0]["properties"];
  EXPECT_EQ(props["Id"], (LufJson{{"hex", "61987a"}}));
  EXPECT_EQ(props["hxDrawFx"], 4294967295u);
  EXPECT_EQ(props["PosHor"], 7);
  EXPECT_EQ(props["PosVert"], "pvCenter");
  EXPECT_TRUE(props["Scale"].is_object());
  EXPECT_EQ(screen["children"][1]["properties"]["hxTrans"], 300);
  EXPECT_EQ(screen["children"][2]["raw"].get<std::string>().substr(0, 8),
            "05000000");  // five Windows-1251 bytes
  // Packing after a text round trip must rebuild the hand-made bytes exactly. This holds only if
  // NaN, -infinity, the unassigned byte and the unknown record all survive printing and parsing.
  EXPECT_EQ(pack(LufJson::parse(json.dump())), data);
}

// The value lands after ten 4-byte zero blocks, which sit where the ten script texts fall in
// TLUShape's layout. Comparing packed bytes rather than doubles catches a lost sign on -0.0, which
// compares equal to 0.0. It also catches too few printed digits for 1e-310 and
// 123456789.123456789.
TEST(LufJson, FloatsReadBackToTheSameDouble) {
  const double values[] = {0.1, -0.0, 1e-310, 123456789.123456789, 5e300, 3.5};
  for (double value : values) {
    const std::string data =
        record("TLUDB", 0, "",
               {record("TLUScreen", 0, "",
                       {record("TLUShape", 31,
                               base(1, "S") + i32(0) + i32(0) + i32(0) + i32(0) + std::string(10 * 4, '\0') +
                                   i32(1) + i32(0) + i32(0) + f64(value))})});
    const std::string again = pack(LufJson::parse(gameFileToJson(data).dump()));
    EXPECT_EQ(again, data) << value;
  }
}

// The TLUAnKey record declares 10 values, but its table has 8, so 99 and 98 are left over. They
// appear as little-endian hex in the record's "tail": 99 is 0x63, giving "63000000". The two bytes
// after the root record go to the file's "tail". Two problems are reported, and packing restores
// both leftovers in place.
TEST(LufJson, SurplusValuesAndDamageAreKeptAsHex) {
  const std::string data =
      record(
          "TLUDB", 0, "",
          {record("TLUAnim", 0, "",
                  {record("TLUAnKey", 10, base(1, "K") + i32(1) + i32(0) + i32(0) + i32(99) + i32(98))})}) +
      "\x01\x02";
  std::vector<std::string> problems;
  const LufJson json = gameFileToJson(data, &problems);
  ASSERT_EQ(problems.size(), 2u);
  const LufJson& key = json["children"][0]["children"][0];
  EXPECT_EQ(key["count"], 10);
  EXPECT_EQ(key["properties"].size(), 8u);
  EXPECT_EQ(key["tail"], "6300000062000000");
  EXPECT_EQ(json["tail"], "0102");
  EXPECT_EQ(pack(json), data);
}

// keysOnlyJson keeps only class, Key, Id and children at each level. The screen therefore has
// exactly those four members and no properties.
TEST(LufJson, KeysOnlyKeepsClassKeyAndId) {
  const LufJson keys = keysOnlyJson(gameFileToJson(testing::sampleGameBytes()));
  EXPECT_EQ(keys["class"], "TLUDB");
  EXPECT_EQ(keys["Id"], "Sample Game");
  const LufJson& screen = keys["children"][0];
  EXPECT_EQ(screen.size(), 4u);  // class, Key, Id, children
  EXPECT_EQ(screen["Id"], "Menu");
  EXPECT_FALSE(screen.contains("properties"));
}

// A message is the path, "root" then ".children[i]" per level, then the property name. The "Id"
// case fails on "expected Key", so the packer reads values in table order, Key first. 4294967296
// is 2^32, one past the largest unsigned 32-bit value.
TEST(LufJson, PackerNamesThePlaceOfEachFault) {
  struct Case {
    const char* json;
    const char* error;  // part of the message
  };
  const Case cases[] = {
      {R"({"class":"TLUDB","properties":{"Id":"x"}})", "root.Id: expected Key"},
      {R"({"class":"TLUDB","properties":{"Key":"x"}})", "root.Key: expected a whole number"},
      {R"({"class":"TLUDB","properties":{"Key":4294967296}})", "out of the 32-bit range"},
      {R"({"class":"TLUDB","properties":{"Key":1,"Id":"x","X":0,"Y":0,"Vis":"maybe"}})", "not a value of B"},
      {R"({"class":"TLUDB","children":[{"class":"TLUScreen","properties":{"Key":1.5}}]})",
       "root.children[0].Key: expected a whole number"},
      {R"({"class":"TLUDB","children":[{"raw":"abc"}]})", "root.children[0]: bad raw hex"},
      {R"({"class":"TLUDB","children":[{"class":"TLUWidget","properties":{"Key":1}}]})", "cannot be a child"},
      {R"({"class":"TLUDB","properties":{"Key":1,"Id":"Ǆ"}})", "outside Windows-1251"},
      {R"({"properties":{"Key":1}})", "values without a class name"},
      {R"({"class":"TLUDB","tail":"zz"})", "root.tail: bad hex"},
      {R"([1,2])", "root: expected an object"},
  };
  for (const Case& c : cases) {
    std::string out;
    std::string error;
    EXPECT_FALSE(jsonToGameFile(LufJson::parse(c.json), out, error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
  }
}

}  // namespace
}  // namespace lu
