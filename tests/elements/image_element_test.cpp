// The image element in a running game: where and how large it draws (anchors, scales, turn, tint, frame),
// what it shows its children, how the mouse finds it (alpha, margin, hidden images), how its picture is
// taken from the media store (use counts, reloading, deferred loading), and bad values.
#include "elements/image_element.h"

#include <cmath>

#include "visual_test_support.h"

namespace lu::test {
namespace {

// Each test gets a fresh game from VisualRenderTest; SetUp adds one screen under the root, and the
// tests draw and hit-test through it.
class ImageElementTest : public VisualRenderTest {
 protected:
  void SetUp() override {
    VisualRenderTest::SetUp();
    // When the base class skips the test, no screen is added and screen stays null.
    if (IsSkipped()) return;
    screen = game.add(game.root(), "TLUScreen", "screen");
  }
  // Adds a TLUImage under parent at relative position (x, y) and names its picture through the
  // imImage property. id defaults to empty.
  ImageElement* image(TLUElement& parent, const char* picture, double x, double y, const char* id = "") {
    auto* made = game.add<ImageElement>(parent, "TLUImage", id);
    made->rX = x;
    made->rY = y;
    made->setProperty("imImage", std::string(picture));
    return made;
  }
  TLUElement* screen = nullptr;
};

// A 5 by 4 picture at (10, 20) must cover x 10..14 and y 20..23 pixel for pixel. The pixels just
// past its left, right and bottom edges must stay black.
TEST_F(ImageElementTest, DrawsFrameZeroAtNaturalSizeWithItsTopLeftAtItsPosition) {
  const Bitmap source = numbered(5, 4);
  game.writePicture("pic.png", source);
  ImageElement* im = image(*screen, "pic.png", 10, 20);
  EXPECT_EQ(im->hxDrawFx, 1284u);
  const Bitmap frame = game.drawFrame(*screen);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(hexColour(frame.at(10 + x, 20 + y)), hexColour(source.at(x, y)));
  }
  EXPECT_EQ(frame.at(9, 20), kBlack);
  EXPECT_EQ(frame.at(15, 20), kBlack);
  EXPECT_EQ(frame.at(10, 24), kBlack);
  EXPECT_EQ(im->GetSizeX(), 5);
  EXPECT_EQ(im->GetSizeY(), 4);
}

// A 50 by 30 picture at (100, 200), Scale 2: 100 by 60 on screen, its corner chosen by the anchors.
TEST_F(ImageElementTest, TheNineAnchorsPlaceTheScaledPictureAndItsChildren) {
  game.writePicture("box.png", solid(50, 30, kGreen));
  game.writePicture("dot.png", solid(1, 1, kRed));
  struct Case {
    TLUPosHor hor;
    TLUPosVert vert;
    int left, top;
  };
  // With a scaled size of 100 by 60, centre anchors take half the size off (100 - 50 = 50, 200 -
  // 30 = 170). Right or bottom anchors take the whole size off (100 - 100 = 0, 200 - 60 = 140).
  const Case cases[] = {
      {TLUPosHor::phLeft, TLUPosVert::pvTop, 100, 200},
      {TLUPosHor::phCenter, TLUPosVert::pvTop, 50, 200},
      {TLUPosHor::phRight, TLUPosVert::pvTop, 0, 200},
      {TLUPosHor::phLeft, TLUPosVert::pvCenter, 100, 170},
      {TLUPosHor::phCenter, TLUPosVert::pvCenter, 50, 170},
      {TLUPosHor::phRight, TLUPosVert::pvCenter, 0, 170},
      {TLUPosHor::phLeft, TLUPosVert::pvBottom, 100, 140},
      {TLUPosHor::phCenter, TLUPosVert::pvBottom, 50, 140},
      {TLUPosHor::phRight, TLUPosVert::pvBottom, 0, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "anchors " << int(c.hor) << "," << int(c.vert));
    // Each case builds its own screen and deletes it at the end of the loop, so no earlier image
    // shows in the next case's frame.
    TLUElement* page = game.add(game.root(), "TLUScreen");
    ImageElement* im = image(*page, "box.png", 100, 200);
    im->setProperty("Scale", 2.0);
    im->PosHor = c.hor;
    im->PosVert = c.vert;
    // A child at (0, 0) must land on the drawn corner, not on the image's anchor point.
    ImageElement* child = image(*im, "dot.png", 0, 0);
    EXPECT_EQ(im->GetSizeX(), 100);
    EXPECT_EQ(im->GetSizeY(), 60);
    EXPECT_EQ(im->AbsX(), c.left);
    EXPECT_EQ(im->AbsY(), c.top);
    EXPECT_EQ(child->AbsX(), c.left);
    EXPECT_EQ(child->AbsY(), c.top);
    const Bitmap frame = game.drawFrame(*page);
    EXPECT_EQ(frame.at(c.left, c.top), kRed) << "the child sits on the drawn corner";
    EXPECT_EQ(frame.at(c.left + 1, c.top), kGreen);
    EXPECT_EQ(frame.at(c.left + 99, c.top + 59), kGreen);
    // With right anchoring the corner is at x 0, so there is no column left of it to check.
    if (c.left > 0) {
      EXPECT_EQ(frame.at(c.left - 1, c.top + 1), kBlack);
    }
    EXPECT_EQ(frame.at(c.left + 100, c.top + 1), kBlack);
    EXPECT_EQ(frame.at(c.left + 1, c.top - 1), kBlack);
    EXPECT_EQ(frame.at(c.left + 1, c.top + 60), kBlack);
    // Frees this case's screen before the next case is built.
    delete page;
  }
}

// ScaleX narrows the drawing to x 75..125 but the hit test still spans Scale × frame width about X, and
// reads the texel at the turned coordinate scaled back by Scale alone.
TEST_F(ImageElementTest, ScaleXNarrowsTheDrawingButNotTheHitArea) {
  game.writePicture("box.png", solid(50, 30, kGreen));
  ImageElement* im = image(*screen, "box.png", 100, 200, "box");
  im->setProperty("Scale", 2.0);
  im->setProperty("ScaleX", 0.5);
  im->PosHor = TLUPosHor::phCenter;
  // Scale 2 times ScaleX 0.5 gives a width of 50. Centred on 100, the image starts at 75 and draws
  // columns 75..124.
  EXPECT_EQ(im->GetSizeX(), 50);
  EXPECT_EQ(im->AbsX(), 75);
  const Bitmap frame = game.drawFrame(*screen);
  EXPECT_EQ(frame.at(74, 210), kBlack);
  EXPECT_EQ(frame.at(75, 210), kGreen);
  EXPECT_EQ(frame.at(124, 210), kGreen);
  EXPECT_EQ(frame.at(125, 210), kBlack);
  // Box 100 wide centred on 100: u = x - 50; texel round(u / 2) must lie below 50 (halves to even).
  struct Probe {
    int x;
    bool hit;
  };
  // x 50 gives u 0, texel 0: hit. x 148 gives u 98, texel 49: hit. x 149 gives u 99, and 49.5
  // rounds to the even 50, past the frame: miss. x 49 and x 150 lie outside the 100 wide box.
  for (const Probe p : {Probe{49, false}, Probe{50, true}, Probe{60, true}, Probe{148, true},
                        Probe{149, false}, Probe{150, false}}) {
    EXPECT_EQ(game.elementAt(*screen, p.x, 210) == im, p.hit) << "x " << p.x;
  }
}

// Scale and Angle are kept as whole thousandths, so 12.3456 rounds to 12346.
TEST_F(ImageElementTest, ScaleAndAngleKeepThousandthsAndRefuseWhatDoesNotFit) {
  game.writePicture("box.png", solid(10, 10, kGreen));
  ImageElement* im = image(*screen, "box.png", 10, 10);
  PropertyValue value;
  im->setProperty("Scale", 2.5);
  ASSERT_TRUE(im->getProperty("Scale", value));
  EXPECT_EQ(std::get<double>(value), 2.5);
  im->setProperty("Angle", 12.3456);
  EXPECT_EQ(im->angleMilli, 12346);
  {
    LogCapture log;
    // Values too large in either sign, NaN and infinity are refused with an "out of range" log.
    // The stored thousandths keep their last accepted values.
    for (const double bad : {3.0e6, -3.0e6, std::nan(""), HUGE_VAL}) {
      im->setProperty("Scale", bad);
      im->setProperty("Angle", bad);
    }
    EXPECT_EQ(im->scaleMilli, 2500);
    EXPECT_EQ(im->angleMilli, 12346);
    EXPECT_TRUE(log.contains("out of range")) << log.text();
  }
  im->setProperty("Angle", 0.0);
  // 0.0004 rounds to 0 thousandths. The image then has width 0, draws nothing and is not found by
  // the mouse.
  im->setProperty("Scale", 0.0004);
  EXPECT_EQ(im->scaleMilli, 0);
  ASSERT_TRUE(im->getProperty("Scale", value));
  EXPECT_EQ(std::get<double>(value), 0.0);
  EXPECT_EQ(im->GetSizeX(), 0);
  EXPECT_EQ(game.drawFrame(*screen).at(10, 10), kBlack);
  EXPECT_EQ(game.elementAt(*screen, 10, 10), nullptr);
}

TEST_F(ImageElementTest, ColourAndTransparencyTintAndFade) {
  game.writePicture("white.png", solid(4, 4, kWhite));
  ImageElement* im = image(*screen, "white.png", 0, 0);
  // colour packs the transparency into the top byte above the 24-bit colour: 128 is 0x80 over
  // 0x0000FF.
  im->setProperty("hxColor", int64_t{0x0000FF});
  im->setProperty("hxTrans", int64_t{128});
  EXPECT_EQ(im->colour, 0x800000FFu);
  im->setProperty("hxColor", int64_t{0x00FF00});
  EXPECT_EQ(im->colour, 0x8000FF00u) << "the alpha byte stays";
  im->setProperty("hxTrans", int64_t{255});
  // At full opacity, a green tint over white draws pure green.
  EXPECT_EQ(hexColour(game.drawFrame(*screen).at(1, 1)), hexColour(kGreen)) << "tinted green";
  im->setProperty("hxColor", int64_t{0xFFFFFF});
  im->setProperty("hxTrans", int64_t{128});
  // Half of white over black; the target's own alpha is the canvas's business.
  const uint32_t faded = game.drawFrame(*screen).at(1, 1) | 0xFF000000u;
  // Half of white over black comes out near 128 grey on each channel; a rounding difference of one
  // step is allowed.
  EXPECT_LE(channelDistance(faded, makeColor(128, 128, 128, 255)), 1) << hexColour(faded);
}

// A 4 by 2 picture, red left half, blue right half, at (10, 10): its centre is (12, 11). A quarter turn
// clockwise stands it 2 wide and 4 high on x 11..12, y 9..12, with the red half on top.
TEST_F(ImageElementTest, AngleTurnsClockwiseAboutTheCentreForDrawingAndHitting) {
  Bitmap halves(4, 2, kBlue);
  for (int y = 0; y < 2; ++y) halves.at(0, y) = halves.at(1, y) = kRed;
  game.writePicture("halves.png", halves);
  ImageElement* im = image(*screen, "halves.png", 10, 10);
  im->setProperty("Angle", 90.0);
  const Bitmap frame = game.drawFrame(*screen);
  for (int x = 11; x <= 12; ++x) {
    EXPECT_EQ(hexColour(frame.at(x, 9)), hexColour(kRed)) << x;
    EXPECT_EQ(hexColour(frame.at(x, 10)), hexColour(kRed)) << x;
    EXPECT_EQ(hexColour(frame.at(x, 11)), hexColour(kBlue)) << x;
    EXPECT_EQ(hexColour(frame.at(x, 12)), hexColour(kBlue)) << x;
  }
  // Points just outside the turned 2 by 4 box, one on each side, stay black.
  EXPECT_EQ(frame.at(10, 10), kBlack);
  EXPECT_EQ(frame.at(13, 11), kBlack);
  EXPECT_EQ(frame.at(11, 8), kBlack);
  EXPECT_EQ(frame.at(11, 13), kBlack);
  // (12, 9) lies in the turned box; (10, 11) lay in the unturned one only.
  EXPECT_EQ(game.elementAt(*screen, 12, 9), im);
  EXPECT_EQ(game.elementAt(*screen, 10, 11), nullptr);
}

// The upper picture's left four columns are clear, so points there fall through to the blue image
// beneath. Past x 27, neither 8 pixel wide image covers the point.
TEST_F(ImageElementTest, TransparentTexelsLetTheMouseThroughToTheImageBelow) {
  Bitmap half(8, 8, kGreen);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) half.at(x, y) = kClear;
  }
  game.writePicture("half.png", half);
  game.writePicture("full.png", solid(8, 8, kBlue));
  ImageElement* below = image(*screen, "full.png", 20, 20, "below");
  // Added after below, this image is the one found wherever its texels are opaque.
  ImageElement* above = image(*screen, "half.png", 20, 20, "above");
  EXPECT_EQ(game.elementAt(*screen, 21, 21), below);
  EXPECT_EQ(game.elementAt(*screen, 26, 21), above);
  EXPECT_EQ(game.elementAt(*screen, 29, 21), nullptr);
}

// Eight frames of 2 by 2 in a 4 by 2 grid: frame 0 transparent, frame 3 green, the rest blue.
TEST_F(ImageElementTest, AnimDrawsItsFrameButTheMouseTestsFrameZero) {
  Bitmap frames(8, 4, kBlue);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      frames.at(x, y) = kClear;
      frames.at(6 + x, y) = kGreen;
    }
  }
  // The 4 and 2 give the grid, so each frame is 8 / 4 by 4 / 2, that is 2 by 2. Frame 3 is the
  // top-right cell, x 6..7.
  game.writePicture("frames.png", frames, 4, 2);
  ImageElement* im = image(*screen, "frames.png", 20, 20);
  im->Anim = 3;
  EXPECT_EQ(im->GetSizeX(), 2);
  const Bitmap frame = game.drawFrame(*screen);
  EXPECT_EQ(hexColour(frame.at(20, 20)), hexColour(kGreen));
  EXPECT_EQ(hexColour(frame.at(21, 21)), hexColour(kGreen));
  EXPECT_EQ(frame.at(22, 20), kBlack);
  // The hit test reads frame 0, which is clear, so the green frame 3 on screen is not found at
  // (20, 20).
  EXPECT_EQ(game.elementAt(*screen, 20, 20), nullptr);
  im->Anim = 99;  // beyond the last frame: the canvas takes the last one, nothing breaks
  // The last of the eight frames, number 7, lies in the blue part.
  EXPECT_EQ(hexColour(game.drawFrame(*screen).at(20, 20)), hexColour(kBlue));
}

TEST_F(ImageElementTest, AHiddenImageWithMousedNotVisIsNotDrawnButFound) {
  game.writePicture("box.png", solid(4, 4, kGreen));
  ImageElement* im = image(*screen, "box.png", 5, 5);
  // Hidden alone, the image is neither drawn nor found. Adding MousedNotVis keeps it undrawn but
  // lets the hit test find it.
  im->SetVis(false);
  EXPECT_EQ(game.elementAt(*screen, 6, 6), nullptr);
  im->MousedNotVis = true;
  EXPECT_EQ(game.drawFrame(*screen).at(6, 6), kBlack);
  EXPECT_EQ(game.elementAt(*screen, 6, 6), im);
}

// A 2000 pixel wide picture whose drawn left edge lies at -1500: the guard cuts 475 frame pixels, and what
// is on screen is still column 1500 onwards.
TEST_F(ImageElementTest, AFarOffPictureIsCutYetShowsTheRightColumns) {
  // Each column's index is written into its red and green bytes, so every screen column can be
  // matched to exactly one picture column.
  Bitmap wide(2000, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2000; ++x)
      wide.at(x, y) = makeColor(static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(x >> 8), 9, 255);
  }
  game.writePicture("wide.png", wide);
  ImageElement* im = image(*screen, "wide.png", -1500, 0);
  const Bitmap frame = game.drawFrame(*screen);
  // Screen columns 0..499 must show picture columns 1500..1999; from column 500 on, the picture
  // has ended.
  for (const int x : {0, 1, 250, 499})
    EXPECT_EQ(hexColour(frame.at(x, 1)), hexColour(wide.at(1500 + x, 1))) << x;
  EXPECT_EQ(frame.at(500, 1), kBlack);
  // Cutting the drawing leaves the reported size at the full 2000.
  EXPECT_EQ(im->GetSizeX(), 2000);
}

// Scaled 100 by 60 and centred on (100, 200), the drawn corner is (50, 170), so the child at (3,
// 4) lands at (53, 174). The 30 degree turn and the scale do not apply to it.
TEST_F(ImageElementTest, ChildrenStartAtTheDrawnCornerUnscaledAndUnturned) {
  game.writePicture("box.png", solid(50, 30, kGreen));
  game.writePicture("dot.png", solid(4, 4, kRed));
  ImageElement* parent = image(*screen, "box.png", 100, 200);
  parent->setProperty("Scale", 2.0);
  parent->setProperty("Angle", 30.0);
  parent->PosHor = TLUPosHor::phCenter;
  parent->PosVert = TLUPosVert::pvCenter;
  ImageElement* child = image(*parent, "dot.png", 3, 4);
  // Order 1 keeps the child drawn over its parent's green, so the red at (53, 174) is the child's.
  child->SetOrder(1);
  EXPECT_EQ(child->AbsX(), 53);
  EXPECT_EQ(child->AbsY(), 174);
  const Bitmap frame = game.drawFrame(*screen);
  EXPECT_EQ(frame.at(53, 174), kRed);
  EXPECT_EQ(frame.at(56, 177), kRed);
  EXPECT_EQ(frame.at(57, 177), kGreen) << "4 by 4, not scaled with its parent";
  EXPECT_EQ(game.elementAt(*screen, 54, 175), child);
}

TEST_F(ImageElementTest, AMissingPictureDrawsNothingAndLeavesChildrenAtTheUnmovedOrigin) {
  game.writePicture("dot.png", solid(2, 2, kRed));
  LogCapture log;
  ImageElement* im = image(*screen, "nothere.png", 10, 10);
  im->PosHor = TLUPosHor::phCenter;
  ImageElement* child = image(*im, "dot.png", 5, 0);
  EXPECT_EQ(im->GetSizeX(), 0);
  // With size 0, the centre anchor moves nothing and AbsX stays 10.
  EXPECT_EQ(im->AbsX(), 10);
  // Two draws are made so that the log check below proves the missing name is reported once, not
  // once per frame.
  game.drawFrame(*screen);
  const Bitmap frame = game.drawFrame(*screen);
  EXPECT_EQ(frame.at(15, 10), kRed) << "parent origin + 10 + 5";
  EXPECT_EQ(game.elementAt(*screen, 10, 10), nullptr);
  EXPECT_EQ(game.elementAt(*screen, 16, 11), child);
  // Counts every occurrence of the missing name in the captured log.
  size_t lines = 0;
  for (size_t at = log.text().find("nothere"); at != std::string::npos;
       at = log.text().find("nothere", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << log.text();
  PropertyValue name;
  im->getProperty("imImage", name);
  // The stored name is the upper-cased key, not the text that was set.
  EXPECT_EQ(std::get<std::string>(name), "NOTHERE.PNG");
}

// Each bad value goes first into ScaleX and ScaleY, then into rX. Drawing and hit testing only
// have to finish without breaking, and every non-finite scale must give width 0.
TEST_F(ImageElementTest, NonFiniteAndExtremeValuesDrawWhatTheyCanAndNeverBreak) {
  game.writePicture("box.png", solid(4, 4, kGreen));
  ImageElement* im = image(*screen, "box.png", 5, 5);
  image(*im, "box.png", 1, 1);
  for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, 0.0, -2.0}) {
    SCOPED_TRACE(bad);
    im->ScaleX = bad;
    im->ScaleY = bad;
    const int32_t sx = im->GetSizeX();
    if (!std::isfinite(bad)) {
      EXPECT_EQ(sx, 0);
    }
    game.drawFrame(*screen);
    game.elementAt(*screen, 6, 6);
    im->rX = bad;
    game.drawFrame(*screen);
    game.elementAt(*screen, 6, 6);
    // rX is put back so that the next value starts from the same place.
    im->rX = 5;
  }
  im->ScaleX = im->ScaleY = 1;
  // Whether this scale is accepted or refused, (6, 6) stays inside the image, so the image must
  // still be found there.
  im->setProperty("Scale", 2000000.0);
  game.drawFrame(*screen);
  EXPECT_EQ(game.elementAt(*screen, 6, 6), im);
}

// Names that differ only in case resolve to one upper-cased entry. Each image naming it takes one
// use, and LoadMedia takes one more per image, so 2 becomes 4.
TEST_F(ImageElementTest, EveryLoadMediaTakesOneUseAndAnUnloadedPictureComesBackForTheNextDraw) {
  game.writePicture("pic.png", solid(3, 3, kGreen));
  ImageElement* first = image(*screen, "pic.png", 0, 0);
  image(*screen, "PIC.png", 5, 0);
  TLUIm* entry = first->picture().entry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->key, "PIC.PNG");
  EXPECT_EQ(entry, game.pictures().findEntry("PIC.PNG")) << "names differing in case share one entry";
  EXPECT_EQ(entry->references, 2);
  screen->LoadMedia();
  EXPECT_EQ(entry->references, 4) << "LoadMedia writes each name back";
  // A screen switch: every use forgotten, the pictures unused since then unloaded.
  game.pictures().ReleaseAllReferences();
  game.root().ClearMediaLoaded();
  game.pictures().UnloadUnreferenced();
  EXPECT_FALSE(entry->loaded());
  EXPECT_EQ(game.drawFrame(*screen).at(1, 1), kGreen);
  EXPECT_TRUE(entry->loaded());
  EXPECT_EQ(entry->references, 2);
  // Unloaded behind the element's back (media flag still set): the draw forces the load.
  game.pictures().ReleaseAllReferences();
  game.pictures().UnloadUnreferenced();
  game.pictures().loadImmediately = false;
  EXPECT_EQ(game.drawFrame(*screen).at(6, 1), kGreen);
  EXPECT_FALSE(game.pictures().loadImmediately) << "the switch is put back";
}

// Naming the picture while loadImmediately is off queues it as deferred, and it counts as absent:
// size 0 and not found. With AlwaysLoadIm on, the same size query reports 8 by 6.
TEST_F(ImageElementTest, DeferredPicturesCountAsAbsentUnlessAlwaysLoadImIsOn) {
  game.writePicture("pic.png", solid(8, 6, kGreen));
  game.pictures().loadImmediately = false;
  ImageElement* im = image(*screen, "pic.png", 0, 0);
  game.pictures().loadImmediately = true;
  EXPECT_EQ(game.pictures().deferredCount, 1);
  EXPECT_EQ(im->GetSizeX(), 0);
  EXPECT_EQ(game.elementAt(*screen, 1, 1), nullptr);
  game.pictures().AlwaysLoadIm = true;
  EXPECT_EQ(im->GetSizeX(), 8);
  EXPECT_EQ(im->GetSizeY(), 6);
}

// While loadingGame is set, the name is only stored upper-cased and no entry is created. The first
// LoadMedia then acquires the picture.
TEST_F(ImageElementTest, NamesReadWhileTheGameFileIsReadAreAcquiredByTheFirstLoadMedia) {
  game.writePicture("pic.png", solid(8, 6, kGreen));
  game.root().loadingGame = true;
  ImageElement* im = image(*screen, "Pic.png", 0, 0);
  game.root().loadingGame = false;
  EXPECT_EQ(im->picture().entry(), nullptr);
  EXPECT_EQ(game.pictures().findEntry("PIC.PNG"), nullptr) << "reading a game takes no picture";
  PropertyValue name;
  im->getProperty("imImage", name);
  EXPECT_EQ(std::get<std::string>(name), "PIC.PNG");
  screen->LoadMedia();
  ASSERT_NE(im->picture().entry(), nullptr);
  EXPECT_EQ(im->GetSizeX(), 8);
}

// Scale 1.5 gives SZX 10 × 1.5 = 15 and SZY 6 × 1.5 = 9. Right anchoring puts ABSX at 40 - 15 =
// 25. imImage reads back the key, and the assignment Scale := 2 stores 2000 thousandths.
TEST_F(ImageElementTest, ScriptsSeeSizePositionAndTheEntryKey) {
  game.writePicture("pic.png", solid(10, 6, kGreen));
  ImageElement* im = image(*screen, "pic.png", 40, 30);
  im->setProperty("Scale", 1.5);
  im->PosHor = TLUPosHor::phRight;
  const std::string text =
      "A := SELF.SZX; B := SELF.SZY; C := SELF.ABSX; D := SELF.imImage; SELF.Scale := 2;";
  ScriptText script{text, game.session->runner().prepare(text)};
  TVarList variables;
  game.session->runner().RunScript(im, "Test", script, &variables);
  EXPECT_EQ(variables.FindLocal("A")->value.toInteger(), 15);
  EXPECT_EQ(variables.FindLocal("B")->value.toInteger(), 9);
  EXPECT_EQ(variables.FindLocal("C")->value.toInteger(), 25);
  EXPECT_EQ(variables.FindLocal("D")->value.toText(), "PIC.PNG");
  EXPECT_EQ(im->scaleMilli, 2000);
}

}  // namespace
}  // namespace lu::test
