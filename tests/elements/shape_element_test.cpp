// Shapes in a running game: the box fill, the pie from our own rasteriser, the crop of children (nested
// crops intersect) in drawing and in mouse hits, the shape's own hit box, and bad sizes.
#include "elements/shape_element.h"

#include <cmath>

#include "elements/image_element.h"
#include "elements/pie_sector.h"
#include "visual_test_support.h"

namespace lu::test {
namespace {

class ShapeElementTest : public VisualRenderTest {
 protected:
  void SetUp() override {
    VisualRenderTest::SetUp();
    if (IsSkipped()) return;
    screen = game.add(game.root(), "TLUScreen", "screen");
  }
  ShapeElement* shape(TLUElement& parent, double x, double y, int32_t w, int32_t h, uint32_t colour24) {
    auto* made = game.add<ShapeElement>(parent, "TLUShape");
    made->rX = x;
    made->rY = y;
    made->setProperty("SizeX", int64_t{w});
    made->setProperty("SizeY", int64_t{h});
    made->setProperty("hxColor", int64_t{colour24});
    return made;
  }
  ImageElement* image(TLUElement& parent, const char* picture, double x, double y) {
    auto* made = game.add<ImageElement>(parent, "TLUImage");
    made->rX = x;
    made->rY = y;
    made->setProperty("imImage", std::string(picture));
    return made;
  }
  TLUElement* screen = nullptr;
};

TEST_F(ShapeElementTest, ABoxFillsExactlyItsRectangle) {
  ShapeElement* box = shape(*screen, 10, 20, 5, 3, 0x00FF00);
  EXPECT_EQ(box->hxDrawFx, 1284u);
  const Bitmap frame = game.drawFrame(*screen);
  for (int y = 18; y < 25; ++y) {
    for (int x = 8; x < 17; ++x) {
      const bool inside = x >= 10 && x < 15 && y >= 20 && y < 23;
      EXPECT_EQ(frame.at(x, y), inside ? kGreen : kBlack) << x << "," << y;
    }
  }
  box->setProperty("hxTrans", int64_t{0});
  EXPECT_EQ(game.drawFrame(*screen).at(11, 21), kBlack) << "fully transparent";
}

// A 100 by 100 shape at (0, 0) with Par1 0 and Par2 90: radials to twelve and three o'clock; the sector
// swept counter-clockwise from twelve to three is three quarters of the circle, all but the top-right.
TEST_F(ShapeElementTest, APieFillsThreeQuartersFromTwelveCounterClockwiseToThree) {
  ShapeElement* pie = shape(*screen, 0, 0, 100, 100, 0x0000FF);
  pie->ShapeType = TLUShapeType::stCircle;
  pie->Par1 = 0;
  pie->Par2 = 90;
  pie->Par3 = 1;
  const PieRadials radials = pieRadials(100, 100, 0, 90);
  EXPECT_EQ(radials.first, (PiePoint{50, 0}));
  EXPECT_EQ(radials.second, (PiePoint{100, 50}));
  const Bitmap frame = game.drawFrame(*screen);
  // Quadrant centres and points near the circle, each well inside or outside.
  EXPECT_EQ(frame.at(75, 25), kBlack) << "top right is not in the sector";
  EXPECT_EQ(frame.at(25, 25), kRed);
  EXPECT_EQ(frame.at(25, 75), kRed);
  EXPECT_EQ(frame.at(75, 75), kRed);
  EXPECT_EQ(frame.at(3, 3), kBlack) << "outside the circle";
  EXPECT_EQ(frame.at(96, 96), kBlack);
  EXPECT_EQ(frame.at(1, 50), kRed) << "on the left of the circle";
  EXPECT_EQ(frame.at(50, 98), kRed);
  EXPECT_EQ(frame.at(100, 50), kBlack) << "the box ends at 99";
  // Every pixel: filled ones opaque in the shape's colour, the rest untouched.
  const Bitmap sector = rasterizePie(100, 100, 0, 90);
  int filled = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool in = (sector.at(x, y) >> 24) != 0;
      filled += in;
      ASSERT_EQ(frame.at(x, y), in ? kRed : kBlack) << x << "," << y;
    }
  }
  // Three quarters of a circle of radius 50: about 0.75 * pi * 2500 = 5890 pixels.
  EXPECT_NEAR(filled, 5890, 120);
}

TEST_F(ShapeElementTest, Par3ScalesThePieFromTheShapesCorner) {
  ShapeElement* pie = shape(*screen, 20, 30, 100, 100, 0xFFFFFF);
  pie->ShapeType = TLUShapeType::stCircle;
  pie->Par1 = 0;
  pie->Par2 = 0;  // both radials the same way: the whole ellipse
  pie->Par3 = 0.5;
  const Bitmap frame = game.drawFrame(*screen);
  EXPECT_EQ(frame.at(45, 55), kWhite) << "centre of the half-size circle";
  EXPECT_EQ(frame.at(21, 55), kWhite);
  EXPECT_EQ(frame.at(69, 55), kWhite);
  EXPECT_EQ(frame.at(71, 55), kBlack);
  EXPECT_EQ(frame.at(45, 81), kBlack);
  for (const double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    pie->Par3 = bad;
    EXPECT_EQ(game.drawFrame(*screen).at(45, 55), kBlack) << bad;
  }
}

// A cropping box at (10, 10) of 20 by 20 holding an image that reaches from (0, 0) to (40, 40); inside it a
// second cropping shape at (5, 5) relative, 30 by 10, holding a second image: its crop is the
// intersection (15 .. 30, 15 .. 25).
TEST_F(ShapeElementTest, CropClipsChildrenInDrawingAndHitsAndNestedCropsIntersect) {
  game.writePicture("big.png", solid(40, 40, kGreen));
  game.writePicture("red.png", solid(40, 40, kRed));
  ShapeElement* outer = shape(*screen, 10, 10, 20, 20, 0);
  outer->setProperty("hxTrans", int64_t{0});
  outer->Crop = true;
  ImageElement* big = image(*outer, "big.png", -10, -10);
  ShapeElement* inner = shape(*outer, 5, 5, 30, 10, 0);
  inner->setProperty("hxTrans", int64_t{0});
  inner->Crop = true;
  ImageElement* red = image(*inner, "red.png", -5, -5);
  const Bitmap frame = game.drawFrame(*screen);
  for (int y = 0; y < 45; ++y) {
    for (int x = 0; x < 45; ++x) {
      uint32_t expected = kBlack;
      if (x >= 10 && x < 30 && y >= 10 && y < 30) expected = kGreen;
      if (x >= 15 && x < 30 && y >= 15 && y < 25) expected = kRed;
      ASSERT_EQ(frame.at(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(game.elementAt(*screen, 12, 12), big);
  EXPECT_EQ(game.elementAt(*screen, 20, 20), red);
  EXPECT_EQ(game.elementAt(*screen, 5, 5), nullptr) << "the image is there, but cropped away";
  EXPECT_EQ(game.elementAt(*screen, 35, 35), nullptr);
  EXPECT_EQ(game.elementAt(*screen, 20, 28), big) << "inside the outer box, outside the inner one";
  outer->Crop = false;
  EXPECT_EQ(game.elementAt(*screen, 5, 5), big);
  EXPECT_EQ(game.drawFrame(*screen).at(5, 5), kGreen);
}

TEST_F(ShapeElementTest, TheShapeIsHitInsideItsBoxEdgesIncludedUnlessTheMouseMayNotFindIt) {
  game.writePicture("dot.png", solid(4, 4, kRed));
  ShapeElement* box = shape(*screen, 10, 10, 20, 20, 0xFFFFFF);
  ImageElement* dot = image(*box, "dot.png", 2, 2);
  EXPECT_EQ(game.elementAt(*screen, 10, 10), box);
  EXPECT_EQ(game.elementAt(*screen, 30, 30), box);
  EXPECT_EQ(game.elementAt(*screen, 31, 30), nullptr);
  EXPECT_EQ(game.elementAt(*screen, 13, 13), dot);
  box->MousedVis = false;
  EXPECT_EQ(game.elementAt(*screen, 13, 13), nullptr) << "its children are hidden too";
  EXPECT_EQ(game.elementAt(*screen, 20, 20), nullptr);
  box->MousedVis = true;
  box->SetVis(false);
  EXPECT_EQ(game.elementAt(*screen, 20, 20), nullptr);
  box->MousedNotVis = true;
  EXPECT_EQ(game.elementAt(*screen, 20, 20), box);
}

TEST_F(ShapeElementTest, ZeroNegativeAndHugeSizesDrawNothingAndCropEverything) {
  game.writePicture("big.png", solid(20, 20, kGreen));
  ShapeElement* box = shape(*screen, 10, 10, 0, 5, 0xFFFFFF);
  box->Crop = true;
  image(*box, "big.png", 0, 0);
  for (const auto& size :
       {std::pair{0, 5}, std::pair{-5, 5}, std::pair{5, -5}, std::pair{-100000, -100000}}) {
    box->SizeX = size.first;
    box->SizeY = size.second;
    const Bitmap frame = game.drawFrame(*screen);
    EXPECT_EQ(frame.at(12, 12), kBlack) << size.first << "x" << size.second;
    EXPECT_EQ(game.elementAt(*screen, 12, 12), nullptr);
  }
  box->ShapeType = TLUShapeType::stCircle;
  box->Par3 = 1;
  for (const int side : {0, -3, 100000}) {
    box->SizeX = box->SizeY = side;
    game.drawFrame(*screen);
  }
  EXPECT_EQ(box->pieImage(), nullptr);
  box->Par1 = std::nan("");
  box->SizeX = box->SizeY = 10;
  EXPECT_EQ(game.drawFrame(*screen).at(15, 15), kGreen) << "a pie of no angle fills nothing; the child shows";
}

}  // namespace
}  // namespace lu::test
