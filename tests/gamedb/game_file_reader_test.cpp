// Reading element records into elements: the value count, setters in list order, children and the pairs
// that allow them, key numbering, and damaged records, each reported with its offset while what was read
// before the damage is kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/log.h"
#include "counting_anim.h"
#include "gamedb/elements.h"
#include "gamedb/record_format.h"
#include "record_builder.h"

namespace lu {
namespace {

using testing::base;
using testing::f64;
using testing::i32;
using testing::record;
using testing::str;

// Counts e and all its descendants recursively, so a lone root gives 1.
size_t countElements(const TLUElement& e) {
  size_t n = 1;
  for (const TLUElement* child : e.children()) n += countElements(*child);
  return n;
}

// Zero-value records run no setter, so the screen keeps its constructor's hxDrawFx 1 and Vis true;
// the two child records after an empty value list give two screens.
TEST(GamedbReader, RecordWithNoValuesKeepsConstructorDefaults) {
  TLUDB root;
  root.LoadFromData(record("TLUDB", 0, "", {record("TLUScreen", 0, ""), record("TLUScreen", 0, "")}), true);
  ASSERT_EQ(root.children().size(), 2u);
  auto* screen = static_cast<TLUScreen*>(root.children()[0]);
  EXPECT_EQ(screen->hxDrawFx, 1u);
  EXPECT_TRUE(screen->Vis);
  EXPECT_EQ(screen->Key, 0);
  EXPECT_EQ(root.Id, "");
}

// Five values are the base run that base() writes, here Key 7, Id "Cup", X 30, Y 40 and Vis false;
// the image's own properties keep their defaults, such as hxDrawFx 1284 and scale 1000
// thousandths.
TEST(GamedbReader, FiveValuesSetOnlyTheBaseProperties) {
  TLUDB root;
  const std::string image = record("TLUImage", 5, base(7, "Cup", 30, 40, false));
  root.LoadFromData(record("TLUDB", 0, "", {record("TLUScreen", 0, "", {image})}), true);
  auto* cup = static_cast<TLUImage*>(root.children()[0]->children()[0]);
  EXPECT_EQ(cup->Key, 7);
  EXPECT_EQ(cup->Id, "Cup");
  EXPECT_EQ(cup->rX, 30.0);
  EXPECT_EQ(cup->rY, 40.0);
  EXPECT_FALSE(cup->Vis);
  EXPECT_EQ(cup->hxDrawFx, 1284u);
  EXPECT_EQ(cup->scaleMilli, 1000);
}

TEST(GamedbReader, LaterRealPositionWinsOverTheWholeOne) {
  // An image up to rY (index 29): X = 10 and Y = 20 first, then rX = 3.5 and rY = -1.5.
  std::string values = base(1, "I", 10, 20) + str("pic") + i32(1284) + i32(0) + i32(0) + f64(1.0) + f64(0.0) +
                       i32(0xFFFFFF) + i32(255) + i32(0);
  // Ten empty texts fill the string values at indices 14 to 23.
  for (int i = 14; i <= 23; ++i) values += str("");
  // The last of these four integers is Order 4; rX and rY come later in the list, so they
  // overwrite the whole X and Y, and X() rounds 3.5 to 4 and -1.5 to -2, half to even.
  values += i32(1) + i32(0) + i32(0) + i32(4) + f64(3.5) + f64(-1.5);
  TLUDB root;
  root.LoadFromData(record("TLUDB", 0, "", {record("TLUScreen", 0, "", {record("TLUImage", 30, values)})}),
                    true);
  auto* image = static_cast<TLUImage*>(root.children()[0]->children()[0]);
  EXPECT_EQ(image->rX, 3.5);
  EXPECT_EQ(image->rY, -1.5);
  EXPECT_EQ(image->X(), 4);
  EXPECT_EQ(image->Y(), -2);
  EXPECT_EQ(image->Order, 4);
  EXPECT_EQ(root.maxLayer(), 4);  // setters run while reading
}

// The root's seven values run Key, Id, X, Y, Vis, CurKey, InitScreen; a zero-length Id takes only
// its length field, so X is read from the very next four bytes and comes out 5.
TEST(GamedbReader, EmptyTextIsFollowedByTheNextValue) {
  TLUDB root;
  root.LoadFromData(record("TLUDB", 7, i32(3) + str("") + i32(5) + i32(6) + i32(0) + i32(3) + i32(2)), true);
  EXPECT_EQ(root.Key, 3);
  EXPECT_EQ(root.Id, "");
  EXPECT_EQ(root.X(), 5);
  EXPECT_EQ(root.Y(), 6);
  EXPECT_EQ(root.CurKey, 3);
  EXPECT_EQ(root.InitScreen, 2);
}

// The screen under an image is rejected with its whole subtree, so keys 50 and 51 never enter the
// tree; "TLUTEXT" fails on case and the unknown "TLUWidget" is dropped too, leaving Label as the
// holder's only child.
TEST(GamedbReader, DisallowedChildIsSkippedWithItsSubtree) {
  LogCapture log;
  const std::string strayScreen =
      record("TLUScreen", 5, base(50, "Stray"), {record("TLUImage", 5, base(51, "Inside"))});
  const std::string image = record("TLUImage", 5, base(2, "Holder"),
                                   {strayScreen, record("TLUText", 5, base(3, "Label")),
                                    record("TLUTEXT", 5, base(4, "Shouted")), record("TLUWidget", 0, "")});
  TLUDB root;
  root.LoadFromData(record("TLUDB", 0, "", {record("TLUScreen", 5, base(1, "S"), {image})}), true);
  const TLUElement* holder = root.children()[0]->children()[0];
  ASSERT_EQ(holder->children().size(), 1u);
  EXPECT_EQ(holder->children()[0]->Id, "Label");
  EXPECT_EQ(root.FindByKey(50), nullptr);
  EXPECT_EQ(root.FindByKey(51), nullptr);
  EXPECT_TRUE(log.contains("\"TLUScreen\" child may not stand under TLUImage"));
  EXPECT_TRUE(log.contains("\"TLUTEXT\""));
}

// A shape under a shape and an image under the inner shape are both allowed pairs, so the image
// two shapes deep is found by key.
TEST(GamedbReader, ShapesNest) {
  TLUDB root;
  const std::string inner = record("TLUShape", 5, base(3, "Inner"), {record("TLUImage", 5, base(4, "Pic"))});
  root.LoadFromData(record("TLUDB", 0, "",
                           {record("TLUScreen", 0, "", {record("TLUShape", 5, base(2, "Outer"), {inner})})}),
                    true);
  TLUElement* found = root.FindByKey(4);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->parent()->Id, "Inner");
  EXPECT_EQ(found->parent()->parent()->Id, "Outer");
  EXPECT_EQ(found->parent()->className(), "TLUShape");
}

// Ten values end at hxTrans2: hxDrawFx takes the written 1 over the class default 1284, 0x00FF00
// with alpha 128 packs to 0x8000FF00 and 0x0000FF with 64 to 0x400000FF, while SizeX and Scale,
// past the cut, keep 100 and 1.0.
TEST(GamedbReader, FewerValuesLeaveTheRestAtDefaults) {
  TLUDB root;
  // A text with its values up to hxTrans2 (index 9).
  const std::string text =
      record("TLUText", 10, base(5, "T") + i32(1) + i32(0x00FF00) + i32(128) + i32(0x0000FF) + i32(64));
  root.LoadFromData(record("TLUDB", 0, "", {record("TLUScreen", 0, "", {text})}), true);
  auto* t = static_cast<TLUText*>(root.children()[0]->children()[0]);
  EXPECT_EQ(t->hxDrawFx, 1u);
  EXPECT_EQ(t->colour1, 0x8000FF00u);
  EXPECT_EQ(t->colour2, 0x400000FFu);
  EXPECT_EQ(t->SizeX, 100);
  EXPECT_EQ(t->Scale, 1.0);
}

// The five base values plus Count 5, Morph 1, a 0 and 12345 make nine; the eight listed ones are
// set, and the reader then stops this record, so the child after the values is never read.
TEST(GamedbReader, MoreValuesThanListedKeepTheListedOnesAndStopTheRecord) {
  LogCapture log;
  // A key lists 8 values; this one stores 9, then a child that cannot be found any more.
  const std::string key = record("TLUAnKey", 9, base(3, "K") + i32(5) + i32(1) + i32(0) + i32(12345),
                                 {record("TLUImage", 5, base(4, "Lost"))});
  TLUDB root;
  root.LoadFromData(record("TLUDB", 0, "", {record("TLUAnim", 5, base(2, "A"), {key})}), true);
  auto* k = static_cast<TLUAnKey*>(root.FindByKey(3));
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Count, 5);
  EXPECT_TRUE(k->Morph);
  EXPECT_TRUE(k->children().empty());
  EXPECT_EQ(root.FindByKey(4), nullptr);
  EXPECT_TRUE(log.contains("stores 9 values but its class lists 8")) << log.text();
}

// With keys not kept, the stored keys 900 to 904 are ignored and numbering starts after the root's
// sixth value, CurKey 100; children are numbered before their parent (A 101, B 102, S1 103, S2
// 104, root 105), and CurKey is left at the last number given.
TEST(GamedbReader, KeysAreNumberedAfterTheSubtreeWhenNotKept) {
  TLUDB root;
  const std::string screen1 =
      record("TLUScreen", 5, base(900, "S1"),
             {record("TLUImage", 5, base(901, "A")), record("TLUImage", 5, base(902, "B"))});
  const std::string screen2 = record("TLUScreen", 5, base(903, "S2"));
  root.LoadFromData(record("TLUDB", 6, base(904, "Game") + i32(100), {screen1, screen2}), false);
  EXPECT_EQ(root.FindByKey(101)->Id, "A");
  EXPECT_EQ(root.FindByKey(102)->Id, "B");
  EXPECT_EQ(root.FindByKey(103)->Id, "S1");
  EXPECT_EQ(root.FindByKey(104)->Id, "S2");
  EXPECT_EQ(root.Key, 105);
  EXPECT_EQ(root.CurKey, 105);
}

TEST(GamedbReader, AnimationKeysRebuildAfterTheirRecord) {
  TLUDB root;
  // The factory is installed before loading so the reader's TLUAnim record makes a CountingAnim.
  CountingAnim::installIn(root.services());
  const std::string key = record("TLUAnKey", 6, base(3, "K") + i32(2), {record("TLUImage", 5, base(4, "P"))});
  root.LoadFromData(record("TLUDB", 0, "", {record("TLUAnim", 5, base(2, "A"), {key, key})}), true);
  auto* anim = dynamic_cast<CountingAnim*>(root.children()[0]);
  ASSERT_NE(anim, nullptr);  // made by the tree's factory
  // Count's setter and the finished record each rebuild, for both keys.
  EXPECT_EQ(anim->rebuilds, 4);
}

// One damaged input, with the offset and message the reader must log and how many elements
// survive.
struct DamageCase {
  const char* what;
  std::string data;
  size_t offset;        // where the log line must point
  const char* message;  // part of the log line
  size_t elements;      // elements in the tree afterwards, the root included
};

// Lets gtest print a case by its description instead of its bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

class GamedbReaderDamage : public ::testing::TestWithParam<DamageCase> {};

// loadRecord is given an explicit context so the log line carries the file name and the context's
// problem count can be checked.
TEST_P(GamedbReaderDamage, IsReportedWithItsOffsetAndTheRestIsKept) {
  const DamageCase& c = GetParam();
  LogCapture log;
  TLUDB root;
  GameFileContext context;
  context.fileName = "damaged.luf";
  root.loadRecord(c.data, true, context);
  EXPECT_TRUE(log.contains("damaged.luf: offset " + std::to_string(c.offset) + ": ")) << log.text();
  EXPECT_TRUE(log.contains(c.message)) << log.text();
  EXPECT_GE(context.problems, 1u);
  EXPECT_EQ(countElements(root), c.elements);
}

// Traces for the cases below: in "value cut off" Key fills 13 to 17 and str("G") 17 to 22, so X is
// cut at 22; in "damage inside a child" the child at 17 spends 13 bytes on str("TLUScreen"), 4 on
// its count and 4 on Key, so its Id starts at 17 + 21. A negative count is logged at offset 0, yet
// the child after it still loads, giving 2 elements.
const std::string kGoodScreen = record("TLUScreen", 5, base(1, "S"));
// Root header: str("TLUDB") is 9 bytes, V is 4: the first child string starts at 13, its record at 17.
INSTANTIATE_TEST_SUITE_P(
    Cases, GamedbReaderDamage,
    ::testing::Values(
        DamageCase{"negative text length", record("TLUDB", 2, i32(5) + i32(-3) + "xyz"), 17, "text of Id", 1},
        DamageCase{"text past the end", record("TLUDB", 2, i32(5) + i32(100) + "xyz"), 17, "text of Id", 1},
        DamageCase{"value cut off", record("TLUDB", 3, i32(5) + str("G") + "\x01\x02"), 22, "value of X", 1},
        DamageCase{"class name cut off", std::string("\x09\x00\x00\x00TLU", 7), 0, "class name", 1},
        DamageCase{"value count cut off", str("TLUDB") + "\x01", 9, "value count", 1},
        DamageCase{"negative value count", record("TLUDB", -4, "", {kGoodScreen}), 0, "negative value count",
                   2},
        DamageCase{"child past the end", record("TLUDB", 0, "", {kGoodScreen}) + i32(50) + "TLU",
                   13 + 4 + kGoodScreen.size(), "child record is cut off", 2},
        DamageCase{"child too short for its tag",
                   record("TLUDB", 0, "", {std::string("\x09\x00\x00\x00TLU", 7)}), 17,
                   "too short to name its class", 1},
        DamageCase{"damage inside a child",
                   record("TLUDB", 0, "", {record("TLUScreen", 2, i32(1) + i32(-1)), kGoodScreen}), 17 + 21,
                   "text of Id", 3}),
    [](const ::testing::TestParamInfo<DamageCase>& param) {
      // Builds the instance name from the description with spaces turned to underscores, since
      // gtest names may hold only letters, digits and underscores.
      std::string name = param.param.what;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

// Records nested `levels` deep: a screen holding an image holding an image ... (images may hold images).
std::string nestedImages(int levels) {
  // Built from the inside out as one header per level followed by the innermost record.
  std::vector<std::string> headers;
  // The innermost image gets key levels + 1, after keys 1 to levels on the wrapping images.
  std::string inner = record("TLUImage", 5, base(levels + 1, "Deepest"));
  size_t size = inner.size();
  // Each header is a whole image record up to its child: class, count 5, base values, then the
  // size of the child, which is everything already built; size grows by each header so the next
  // level out counts it.
  for (int i = 0; i < levels; ++i) {
    const std::string header =
        str("TLUImage") + i32(5) + base(i + 1, "Level") + i32(static_cast<int32_t>(size));
    headers.push_back(header);
    size += header.size();
  }
  std::string out;
  out.reserve(size);
  // Headers were made inside out, so they are appended in reverse to put the outermost first.
  for (size_t i = headers.size(); i-- > 0;) out += headers[i];
  out += inner;
  return record("TLUDB", 0, "", {record("TLUScreen", 0, "", {out})});
}

// depth counts links from the root along first children, the screen among them, and reading stops
// at kMaxElementDepth however deep the data goes.
TEST(GamedbReader, TenThousandNestedLevelsAreCutAtTheDepthLimit) {
  LogCapture log;
  TLUDB root;
  root.LoadFromData(nestedImages(10000), true);
  int depth = 0;
  for (const TLUElement* e = &root; !e->children().empty(); e = e->children()[0]) ++depth;
  EXPECT_EQ(depth, kMaxElementDepth);
  EXPECT_TRUE(log.contains("nest deeper than")) << log.text().substr(0, 500);
}

// The inner block closes the stream before loading; once the file is removed, loading the same
// path returns false, logs, and leaves the fresh tree with no children.
TEST(GamedbReader, LoadGameFileReadsAWholeFileOrReportsItMissing) {
  const std::string path = ::testing::TempDir() + "gamedb_reader_test.luf";
  {
    std::ofstream out(path, std::ios::binary);
    out << record("TLUDB", 2, i32(9) + str("From disk"), {kGoodScreen});
  }
  TLUDB root;
  EXPECT_TRUE(loadGameFile(path, root));
  EXPECT_EQ(root.Id, "From disk");
  EXPECT_EQ(root.children().size(), 1u);
  std::remove(path.c_str());
  LogCapture log;
  TLUDB empty;
  EXPECT_FALSE(loadGameFile(path, empty));
  EXPECT_TRUE(log.contains("cannot open the game file"));
  EXPECT_TRUE(empty.children().empty());
}

}  // namespace
}  // namespace lu
