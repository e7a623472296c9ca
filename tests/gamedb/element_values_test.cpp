// Values through the property tables: class defaults, low-bit assignment, X/Y against rX/rY, the combined
// colour accessors, conversions between value kinds, and the script and media hooks that setters call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counting_anim.h"
#include "gamedb/elements.h"

namespace lu {
namespace {

// Reads one property through the element's property table; an unknown name fails the current test
// here, and the following comparison still runs on whatever value the call left.
PropertyValue read(const TLUElement& element, const char* name) {
  PropertyValue value;
  EXPECT_TRUE(element.getProperty(name, value)) << name;
  return value;
}

// Gives the root itself for "TLUDB" and otherwise builds the class straight from its class-table
// entry under the root, so no allowed-pair rule is consulted; the name must be one
// findElementClass knows.
TLUElement* make(TLUDB& root, const char* className) {
  if (std::string_view(className) == "TLUDB") return &root;
  return findElementClass(className)->create(&root);
}

// Each case reads a freshly made element, so no setter has run and the value is the constructor's;
// each expected entry carries its kind, integer or floating.
TEST(GamedbElementValues, ClassDefaults) {
  struct Case {
    const char* className;
    const char* property;
    PropertyValue expected;
  };
  const Case cases[] = {
      {"TLUImage", "hxDrawFx", int64_t{1284}},
      {"TLUImage", "Scale", 1.0},
      {"TLUImage", "ScaleX", 1.0},
      {"TLUImage", "ScaleY", 1.0},
      {"TLUImage", "hxColor", int64_t{0xFFFFFF}},
      {"TLUImage", "hxTrans", int64_t{255}},
      {"TLUImage", "Interpol", int64_t{1}},
      {"TLUImage", "InterpolSc", int64_t{1}},
      {"TLUImage", "Vis", int64_t{1}},
      {"TLUImage", "Angle", 0.0},
      {"TLUScreen", "hxDrawFx", int64_t{1}},
      {"TLUScreen", "AutoInit", int64_t{1}},
      {"TLUAnim", "hxDrawFx", int64_t{1}},
      {"TLUExScreen", "Processing", int64_t{1}},
      {"TLUText", "hxDrawFx", int64_t{1284}},
      {"TLUText", "hxColor1", int64_t{0xFFFFFF}},
      {"TLUText", "hxTrans1", int64_t{255}},
      {"TLUText", "hxColor2", int64_t{0}},
      {"TLUText", "hxTrans2", int64_t{0}},
      {"TLUText", "SizeX", int64_t{100}},
      {"TLUText", "SizeY", int64_t{100}},
      {"TLUText", "Scale", 1.0},
      {"TLUText", "PosHor", int64_t{0}},
      {"TLUShape", "hxTrans", int64_t{255}},
      {"TLUShape", "SizeX", int64_t{100}},
      {"TLUShape", "ShapeType", int64_t{0}},
      {"TLUImList", "Scale", 0.0},
      {"TLUEffect", "hxColor", int64_t{0xFFFFFF}},
      {"TLUEffect", "Vis", int64_t{1}},
      {"TLUAnKey", "Count", int64_t{0}},
      {"TLUDB", "Vis", int64_t{0}},
      {"TLUDB", "CurKey", int64_t{0}},
  };
  for (const Case& c : cases) {
    TLUDB root;
    EXPECT_EQ(read(*make(root, c.className), c.property), c.expected) << c.className << "." << c.property;
  }
  // These flags are checked as fields, not through the property table.
  TLUDB root;
  EXPECT_TRUE(static_cast<TLUScreen*>(make(root, "TLUScreen"))->MousedNotVis);
  EXPECT_TRUE(static_cast<TLUAnim*>(make(root, "TLUAnim"))->MousedNotVis);
  EXPECT_TRUE(static_cast<TLUImList*>(make(root, "TLUImList"))->NoMsDURA);
  EXPECT_FALSE(static_cast<TLUImage*>(make(root, "TLUImage"))->MousedNotVis);
}

// A write keeps only the bits the field holds and reads them back in its kind: hxTransLev keeps 8
// bits (0x1FF to 0xFF, -1 to 255), Count 16 (0x12345 to 0x2345), hxDrawFx 32 unsigned, and Key 32
// signed (0xFFFFFFFF to -1). Vis and PosHor take the low byte, so Vis 2 reads 1 while 256 reads 0.
TEST(GamedbElementValues, IntegerKindsKeepTheirLowBits) {
  struct Case {
    const char* className;
    const char* property;
    int64_t written;
    int64_t read;
  };
  const Case cases[] = {
      {"TLUDB", "hxTransLev", 0x1FF, 0xFF},
      {"TLUDB", "hxTransLev", 256, 0},
      {"TLUDB", "hxTransLev", -1, 255},
      {"TLUAnKey", "Count", 0x12345, 0x2345},
      {"TLUAnKey", "Count", -1, 65535},
      {"TLUImage", "hxDrawFx", -1, 4294967295},
      {"TLUImage", "hxDrawFx", 0x1FFFFFFFF, 0xFFFFFFFF},
      {"TLUImage", "Key", 0xFFFFFFFF, -1},
      {"TLUImage", "Anim", 0x100000005, 5},
      {"TLUImage", "Vis", 2, 1},
      {"TLUImage", "Vis", 256, 0},
      {"TLUImage", "PosHor", 2, 2},
      {"TLUImage", "PosHor", 0x102, 2},
      {"TLUShape", "ShapeType", 1, 1},
      {"TLUText", "hxTrans2", 0x380, 0x80},
  };
  // A fresh tree per case keeps one case's writes from showing in the next.
  for (const Case& c : cases) {
    TLUDB root;
    TLUElement* element = make(root, c.className);
    ASSERT_TRUE(element->setProperty(c.property, c.written));
    EXPECT_EQ(read(*element, c.property), PropertyValue{c.read})
        << c.className << "." << c.property << " := " << c.written;
  }
}

// rX and rY hold the real position, and X is it rounded half to even (2.5 to 2, 3.5 to 4, -2.5 to
// -2), saturating at the int32 maximum for 1e12, while rX reads back exactly as written.
TEST(GamedbElementValues, XAndYRoundTheRealPositionHalvesToEven) {
  struct Case {
    double real;
    int64_t whole;
  };
  const Case cases[] = {{2.5, 2},    {3.5, 4}, {-2.5, -2},        {-3.5, -4},
                        {2.4999, 2}, {0.5, 0}, {1e12, 2147483647}};
  TLUDB root;
  auto* image = new TLUImage(new TLUScreen(&root));
  for (const Case& c : cases) {
    image->rX = c.real;
    image->rY = -c.real;
    EXPECT_EQ(read(*image, "X"), PropertyValue{c.whole}) << c.real;
    EXPECT_EQ(read(*image, "rX"), PropertyValue{c.real});
  }
  // Writing the whole X replaces rX; a text is parsed as a number, and one that does not parse,
  // such as "abc", gives 0.
  image->setProperty("X", int64_t{7});
  EXPECT_EQ(image->rX, 7.0);
  image->setProperty("Y", std::string("12"));
  EXPECT_EQ(image->rY, 12.0);
  image->setProperty("Y", std::string("abc"));
  EXPECT_EQ(image->rY, 0.0);
  image->setProperty("Y", 2.5);  // a float given to an integer property rounds half to even
  EXPECT_EQ(image->rY, 2.0);
}

// Colour and transparency share one 32-bit word with alpha in the top byte: hxTrans 128 puts 0x80
// there and hxColor fills only the low 24 bits, so 0xAB123456 leaves 0x80123456 and hxColor reads
// back 0x123456.
TEST(GamedbElementValues, ColourAndAlphaShareOneValue) {
  TLUDB root;
  auto* image = new TLUImage(new TLUScreen(&root));
  image->setProperty("hxTrans", int64_t{128});
  image->setProperty("hxColor", int64_t{0xAB123456});  // the alpha byte of a colour is not taken
  EXPECT_EQ(image->colour, 0x80123456u);
  EXPECT_EQ(read(*image, "hxColor"), PropertyValue{int64_t{0x123456}});
  EXPECT_EQ(read(*image, "hxTrans"), PropertyValue{int64_t{128}});
  // The text's two colours pack the same way: blue 0x0000FF under colour1's default alpha 255
  // becomes 0xFF0000FF, and hxTrans2 255 over colour2's default black gives 0xFF000000.
  auto* text = new TLUText(image);
  text->setProperty("hxTrans2", int64_t{255});
  text->setProperty("hxColor1", int64_t{0x0000FF});
  EXPECT_EQ(text->colour1, 0xFF0000FFu);
  EXPECT_EQ(text->colour2, 0xFF000000u);
}

// Scale and angle are stored as integer thousandths: 0.75 becomes 750 and 1.23456 rounds to 1235,
// so Angle reads back 1.235, not what was written.
TEST(GamedbElementValues, ImageScaleAndAngleKeepThousandths) {
  TLUDB root;
  auto* image = new TLUImage(new TLUScreen(&root));
  image->setProperty("Scale", 0.75);
  image->setProperty("Angle", 1.23456);
  EXPECT_EQ(image->scaleMilli, 750);
  EXPECT_EQ(image->angleMilli, 1235);
  EXPECT_EQ(read(*image, "Angle"), PropertyValue{1.235});
}

// The cell size derives from the grid: 100 less two gaps of 5 between three columns leaves 90, a
// third of which is 30; 50 less one gap between two rows leaves 45, halved and truncated to 22.
// While RowCount is unset the width stays 0.
TEST(GamedbElementValues, ImageListCellSizeFollowsTheGrid) {
  TLUDB root;
  auto* list = new TLUImList(new TLUScreen(&root));
  list->setProperty("SizeX", int64_t{100});
  list->setProperty("SizeY", int64_t{50});
  list->setProperty("Space", int64_t{5});
  list->setProperty("ColCount", int64_t{3});
  EXPECT_EQ(list->ElWidth, 0);  // no rows yet
  list->setProperty("RowCount", int64_t{2});
  EXPECT_EQ(read(*list, "ElWidth"), PropertyValue{int64_t{30}});
  EXPECT_EQ(read(*list, "ElHeight"), PropertyValue{int64_t{22}});
  list->setProperty("ElWidth", int64_t{77});  // derived: the write is dropped
  EXPECT_EQ(list->ElWidth, 30);
  list->setProperty("Space", int64_t{0x7FFFFFFF});  // never negative, never overflowing
  EXPECT_EQ(list->ElWidth, 0);
}

// A prepared script of the test's own: the text it was made from.
struct TextScript : PreparedScript {
  // Keeps a copy of the raw text so the test can see what the preparer was handed.
  explicit TextScript(std::string_view raw) : text(raw) {}
  std::string text;
};

std::string preparedText(const ScriptText& script) {
  const auto* prepared = dynamic_cast<const TextScript*>(script.prepared.get());
  return prepared != nullptr ? prepared->text : std::string("<none>");
}

class GamedbHooks : public ::testing::Test {
 protected:
  // Both hooks go on this fixture's root only: the preparer records each raw text and returns a
  // TextScript of it, and the media hook records each call as "Id.property=name".
  void SetUp() override {
    root.services().setScriptPreparer([this](std::string_view raw) {
      prepared.emplace_back(raw);
      return std::make_shared<TextScript>(raw);
    });
    root.services().setMediaNameHook([this](TLUElement& e, std::string_view property, std::string_view name) {
      media.push_back(e.Id + "." + std::string(property) + "=" + std::string(name));
    });
  }
  TLUDB root;
  std::vector<std::string> prepared;
  std::vector<std::string> media;
};

// One setProperty call prepares the script exactly once; raw keeps the text, prepared holds the
// TextScript, and reading the property gives the raw text back.
TEST_F(GamedbHooks, SettingAScriptPreparesItOnce) {
  auto* image = new TLUImage(new TLUScreen(&root));
  image->setProperty("exMouseDown", std::string("X := 1;"));
  EXPECT_EQ(prepared, std::vector<std::string>{"X := 1;"});
  EXPECT_EQ(image->exMouseDown.raw, "X := 1;");
  EXPECT_EQ(preparedText(image->exMouseDown), "X := 1;");
  EXPECT_EQ(read(*image, "exMouseDown"), PropertyValue{std::string("X := 1;")});
  root.setProperty("exCheat", std::string("A;"));
  EXPECT_EQ(preparedText(root.exCheat), "A;");
  EXPECT_EQ(prepared.size(), 2u);
  root.setProperty("exCheat", std::string());  // an empty text has nothing to run
  // Clearing the text also drops the earlier preparation of "A;" without calling the preparer
  // again, so the count stays at 2.
  EXPECT_EQ(root.exCheat.prepared, nullptr);
  EXPECT_EQ(prepared.size(), 2u);
}

// Elements of the other tree reach that tree's services, which have no hooks, so neither list
// grows and the script stays unprepared.
TEST_F(GamedbHooks, HooksBelongToOneTree) {
  TLUDB other;
  auto* image = new TLUImage(new TLUScreen(&other));
  image->setProperty("exShow", std::string("A := 1"));
  image->setProperty("imImage", std::string("cup.png"));
  EXPECT_TRUE(prepared.empty());
  EXPECT_TRUE(media.empty());
  EXPECT_EQ(image->exShow.prepared, nullptr);
}

// With no preparer set, the raw text is still stored.
TEST(GamedbElementValues, WithoutAPreparerNothingIsPrepared) {
  TLUDB root;
  auto* anim = new TLUAnim(&root);
  anim->setProperty("exStart", std::string("Pos := 0;"));
  EXPECT_EQ(anim->exStart.raw, "Pos := 0;");
  EXPECT_EQ(anim->exStart.prepared, nullptr);
}

// The hook fires on each media-name setter; LoadMedia then walks the tree in pre-order and calls
// it again for each, and a second LoadMedia finds every element loaded.
TEST_F(GamedbHooks, MediaNamesAreResolvedOnSetAndOnLoadMedia) {
  auto* screen = new TLUScreen(&root);
  screen->Id = "S";
  auto* image = new TLUImage(screen);
  image->Id = "I";
  auto* text = new TLUText(image);
  text->Id = "T";
  screen->setProperty("ImBack", std::string("back.jpg"));
  image->setProperty("imImage", std::string("cup.png"));
  text->setProperty("Font", std::string("Arial"));
  EXPECT_EQ(media, (std::vector<std::string>{"S.ImBack=back.jpg", "I.imImage=cup.png", "T.Font=Arial"}));
  media.clear();
  root.LoadMedia();
  EXPECT_EQ(media, (std::vector<std::string>{"S.ImBack=back.jpg", "I.imImage=cup.png", "T.Font=Arial"}));
  media.clear();
  root.LoadMedia();  // already loaded: nothing
  EXPECT_TRUE(media.empty());
  // Clearing the image's flag also leaves its child text unloaded, as asserted below, so of the
  // three only the screen still has the flag for ReloadMedia to act on.
  image->ClearMediaLoaded();
  root.ReloadMedia();  // only where the flag is still set
  EXPECT_EQ(media, std::vector<std::string>{"S.ImBack=back.jpg"});
  EXPECT_FALSE(text->mediaLoaded());
}

// The animation is built directly rather than through the factory; the Count setter on a key and
// the Morph setter on the animation each ask for one rebuild, hence before + 2.
TEST(GamedbElementValues, AnimationKeysRebuildTheirAnimation) {
  TLUDB root;
  auto* anim = new CountingAnim(&root);
  auto* key = new TLUAnKey(anim);
  const int32_t before = anim->rebuilds;
  key->setProperty("Count", int64_t{4});
  anim->setProperty("Morph", int64_t{1});
  EXPECT_EQ(anim->rebuilds, before + 2);
  // A key has no size of its own: it reports its animation's, and none without an animation.
  anim->setProperty("SizeX", int64_t{120});
  anim->setProperty("SizeY", int64_t{45});
  EXPECT_EQ(key->GetSizeX(), 120);
  EXPECT_EQ(key->GetSizeY(), 45);
  TLUAnKey orphan(nullptr);
  EXPECT_EQ(orphan.GetSizeX(), 0);
  EXPECT_EQ(orphan.GetSizeY(), 0);
}

}  // namespace
}  // namespace lu
