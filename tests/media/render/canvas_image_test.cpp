// Image drawing through the headless device: one texel per pixel at integer positions, point and linear
// filtering, pattern selection and clamping, flip and mirror, source rectangles, scaling and rotation.
#include <cmath>
#include <numbers>

#include "render_test_support.h"

namespace lu::test {
namespace {

constexpr uint32_t kBlack = makeColor(0, 0, 0, 255);
constexpr uint32_t kRed = makeColor(255, 0, 0, 255);
constexpr uint32_t kGreen = makeColor(0, 255, 0, 255);
constexpr uint32_t kBlue = makeColor(0, 0, 255, 255);
constexpr uint32_t kWhite = makeColor(255, 255, 255, 255);

// A picture whose every texel differs: red = 10 * x + 1, green = 10 * y + 1.
Bitmap numbered(int width, int height) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.at(x, y) =
          makeColor(static_cast<uint8_t>(10 * x + 1), static_cast<uint8_t>(10 * y + 1), 77, 255);
    }
  }
  return picture;
}

class RenderImageTest : public RenderTest {};

TEST_F(RenderImageTest, UnscaledDrawAtIntegerPositionMapsOneTexelPerPixel) {
  const Bitmap source = numbered(5, 4);
  TextureImage* image = imageFrom(source);
  for (const bool linear : {false, true}) {
    const Bitmap picture = drawFrame(kBlack, [&] {
      canvas().SetAntialias(linear);
      canvas().DrawImage(image, 7, 3, 0, 0xFFFFFFFFu, kDrawFxCopy);
    });
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(picture.at(7 + x, 3 + y), source.at(x, y))
            << "texel " << x << "," << y << " linear " << linear;
      }
    }
    EXPECT_EQ(picture.at(6, 3), kBlack);
    EXPECT_EQ(picture.at(12, 3), kBlack);
    EXPECT_EQ(picture.at(7, 7), kBlack);
  }
}

// Texels black, black, white, white drawn half a pixel to the right: pixel 12's centre falls exactly
// between the second and the third texel.
TEST_F(RenderImageTest, HalfPixelOffsetBlendsWithLinearAndPicksWithPoint) {
  Bitmap source(4, 1, kBlack);
  source.at(2, 0) = kWhite;
  source.at(3, 0) = kWhite;
  TextureImage* image = imageFrom(source);
  const Bitmap linear = drawFrame(kBlack, [&] {
    canvas().SetAntialias(true);
    canvas().DrawImage(image, 10.5f, 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
  });
  EXPECT_LE(channelDistance(linear.at(12, 0), makeColor(128, 128, 128, 255)), 1) << hex(linear.at(12, 0));
  const Bitmap point = drawFrame(kBlack, [&] {
    canvas().SetAntialias(false);
    canvas().DrawImage(image, 10.5f, 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
  });
  const uint32_t picked = point.at(12, 0);
  EXPECT_TRUE(picked == kBlack || picked == kWhite) << "point filtering never mixes: " << hex(picked);
  // A quarter pixel puts pixel centres 0.25, 1.25, 2.25, 3.25 texels into the image: point filtering
  // picks each texel, linear filtering mixes texels 1 and 2 three to one for pixel 12.
  const Bitmap quarter = drawFrame(kBlack, [&] {
    canvas().SetAntialias(false);
    canvas().DrawImage(image, 10.25f, 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
  });
  EXPECT_EQ(quarter.at(11, 0), kBlack);
  EXPECT_EQ(quarter.at(12, 0), kWhite);
  const Bitmap quarterLinear = drawFrame(kBlack, [&] {
    canvas().SetAntialias(true);
    canvas().DrawImage(image, 10.25f, 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
  });
  EXPECT_LE(channelDistance(quarterLinear.at(12, 0), makeColor(191, 191, 191, 255)), 1)
      << hex(quarterLinear.at(12, 0));
}

// Texture coordinates wrap. A four-texel strip drawn at a half pixel: the first pixel's centre falls on the
// strip's left edge, where linear filtering mixes the first texel half and half with the last (the texel
// beyond the edge, wrapped round); the last pixel's centre falls between the third and fourth texels.
TEST_F(RenderImageTest, LinearSampleAtATextureEdgeWrapsToTheOppositeEdge) {
  const uint32_t strip[4] = {makeColor(200, 0, 0, 255), makeColor(0, 200, 0, 255), makeColor(0, 0, 200, 255),
                             makeColor(100, 100, 100, 255)};
  Bitmap row(4, 1), column(1, 4);
  for (int i = 0; i < 4; ++i) {
    row.at(i, 0) = strip[i];
    column.at(0, i) = strip[i];
  }
  TextureImage* across = imageFrom(row);
  TextureImage* down = imageFrom(column);
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().SetAntialias(true);
    canvas().DrawImage(across, 10.5f, 5, 0, 0xFFFFFFFFu, kDrawFxCopy);
    canvas().DrawImage(down, 30, 10.5f, 0, 0xFFFFFFFFu, kDrawFxCopy);
  });
  const uint32_t firstAndLast = makeColor(150, 50, 50, 255);  // (200,0,0) and (100,100,100) half and half
  const uint32_t thirdAndLast = makeColor(50, 50, 150, 255);  // (0,0,200) and (100,100,100)
  EXPECT_LE(channelDistance(picture.at(10, 5), firstAndLast), 1) << hex(picture.at(10, 5));
  EXPECT_LE(channelDistance(picture.at(13, 5), thirdAndLast), 1) << hex(picture.at(13, 5));
  EXPECT_EQ(picture.at(14, 5), kBlack);
  EXPECT_LE(channelDistance(picture.at(30, 10), firstAndLast), 1) << hex(picture.at(30, 10));
  EXPECT_LE(channelDistance(picture.at(30, 13), thirdAndLast), 1) << hex(picture.at(30, 13));
  EXPECT_EQ(picture.at(30, 14), kBlack);
}

struct PatternCase {
  int requested;
  uint32_t expected;
};

class RenderPatternTest : public RenderTest, public ::testing::WithParamInterface<PatternCase> {};

// Three 2x2 patterns (red, green, blue) side by side in one 6x2 texture.
TEST_P(RenderPatternTest, SelectsAndClampsThePattern) {
  Bitmap strip(6, 2);
  const uint32_t colors[3] = {kRed, kGreen, kBlue};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) strip.at(x, y) = colors[x / 2];
  }
  TextureImage* image = images().add();
  image->setTextureSize(6, 2);
  image->setPatternSize(2, 2);
  image->setVisibleSize(2, 2);
  ASSERT_TRUE(image->loadFromBitmap(strip));
  ASSERT_EQ(image->patternCount(), 3);
  const Bitmap picture = drawFrame(
      kBlack, [&] { canvas().DrawImage(image, 20, 20, GetParam().requested, 0xFFFFFFFFu, kDrawFxCopy); });
  EXPECT_EQ(picture.at(20, 20), GetParam().expected);
  EXPECT_EQ(picture.at(21, 21), GetParam().expected);
  EXPECT_EQ(picture.at(22, 20), kBlack) << "only the pattern's 2x2 is drawn";
}

INSTANTIATE_TEST_SUITE_P(Patterns, RenderPatternTest,
                         ::testing::Values(PatternCase{0, kRed}, PatternCase{1, kGreen},
                                           PatternCase{2, kBlue}, PatternCase{3, kBlue},
                                           PatternCase{1000, kBlue}, PatternCase{-1, kRed},
                                           PatternCase{-1000, kRed}));

TEST_F(RenderImageTest, PatternsBeyondTheFirstTextureUseTheNextTexture) {
  // Two 2x2 frames in a 4x2 picture, one frame per texture of 3x3 (one spare row and column).
  Bitmap frames(4, 2, kRed);
  for (int y = 0; y < 2; ++y) frames.at(2, y) = frames.at(3, y) = kGreen;
  TextureImage* image = images().add();
  image->setTextureSize(3, 3);
  image->setTextureCount(2);
  image->setPatternSize(2, 2);
  image->setVisibleSize(2, 2);
  ASSERT_TRUE(image->loadFromBitmap(frames));
  EXPECT_EQ(image->patternsPerTexture(), 1);
  EXPECT_EQ(image->patternCount(), 2);
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().DrawImage(image, 0, 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
    canvas().DrawImage(image, 10, 0, 1, 0xFFFFFFFFu, kDrawFxCopy);
  });
  EXPECT_EQ(picture.at(1, 1), kRed);
  EXPECT_EQ(picture.at(11, 1), kGreen);
  EXPECT_EQ(image->GetPixel(1, 1, 1), kGreen);
}

TEST_F(RenderImageTest, VisiblePartIsCentredInThePattern) {
  const Bitmap source = numbered(4, 4);
  TextureImage* image = images().add();
  image->setTextureSize(4, 4);
  image->setPatternSize(4, 4);
  image->setVisibleSize(2, 2);
  ASSERT_TRUE(image->loadFromBitmap(source));
  const Bitmap picture =
      drawFrame(kBlack, [&] { canvas().DrawImage(image, 0, 0, 0, 0xFFFFFFFFu, kDrawFxCopy); });
  EXPECT_EQ(picture.at(0, 0), source.at(1, 1));
  EXPECT_EQ(picture.at(1, 1), source.at(2, 2));
  EXPECT_EQ(picture.at(2, 0), kBlack);
}

struct FlipCase {
  bool flip;
  bool mirror;
  int sourceOfTopLeft;  // index into the 2x2 picture, row-major
};

class RenderFlipTest : public RenderTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(RenderFlipTest, FlipTurnsUpsideDownMirrorLeftToRight) {
  const Bitmap source = numbered(2, 2);
  TextureImage* image = imageFrom(source);
  PatternSelection selection;
  selection.flip = GetParam().flip;
  selection.mirror = GetParam().mirror;
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().DrawImageQuad(image, rectQuad(4, 4, 6, 6), selection, colorQuad(0xFFFFFFFFu), kDrawFxCopy);
  });
  const int s = GetParam().sourceOfTopLeft;
  EXPECT_EQ(picture.at(4, 4), source.at(s % 2, s / 2));
  EXPECT_EQ(picture.at(5, 5), source.at(1 - s % 2, 1 - s / 2));
}

INSTANTIATE_TEST_SUITE_P(Flips, RenderFlipTest,
                         ::testing::Values(FlipCase{false, false, 0}, FlipCase{false, true, 1},
                                           FlipCase{true, false, 2}, FlipCase{true, true, 3}));

TEST_F(RenderImageTest, SourceRectangleSelectsPartOfThePattern) {
  const Bitmap source = numbered(4, 4);
  TextureImage* image = imageFrom(source);
  PatternSelection selection;
  selection.srcX = 1;
  selection.srcY = 2;
  selection.srcWidth = 2;
  selection.srcHeight = 1;
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().DrawImageQuad(image, rectQuad(0, 0, 2, 1), selection, colorQuad(0xFFFFFFFFu), kDrawFxCopy);
  });
  EXPECT_EQ(picture.at(0, 0), source.at(1, 2));
  EXPECT_EQ(picture.at(1, 0), source.at(2, 2));
}

TEST_F(RenderImageTest, ScaledDrawRoundsItsSize) {
  const Bitmap source = numbered(3, 3);
  TextureImage* image = imageFrom(source);
  const Bitmap doubled =
      drawFrame(kBlack, [&] { canvas().DrawImageScaled(image, 10, 10, 2.0f, 0, 0xFFFFFFFFu, kDrawFxCopy); });
  EXPECT_EQ(doubled.at(10, 10), source.at(0, 0));
  EXPECT_EQ(doubled.at(11, 11), source.at(0, 0));
  EXPECT_EQ(doubled.at(12, 10), source.at(1, 0));
  EXPECT_EQ(doubled.at(15, 15), source.at(2, 2));
  EXPECT_EQ(doubled.at(16, 15), kBlack);
  // 3 * 1.3 = 3.9 rounds to 4 pixels.
  const Bitmap odd =
      drawFrame(kBlack, [&] { canvas().DrawImageScaled(image, 10, 10, 1.3f, 0, 0xFFFFFFFFu, kDrawFxCopy); });
  EXPECT_NE(odd.at(13, 13), kBlack);
  EXPECT_EQ(odd.at(14, 13), kBlack);
  EXPECT_EQ(odd.at(13, 14), kBlack);
}

struct ScaledSizeCase {
  int side;  // a square picture of this many pixels
  float scale;
  int expected;  // drawn side, worked by hand: nearest integer, halves to the even one
};

class RenderScaledSizeTest : public RenderTest, public ::testing::WithParamInterface<ScaledSizeCase> {};

TEST_P(RenderScaledSizeTest, HalvesRoundToEven) {
  const ScaledSizeCase c = GetParam();
  TextureImage* image = imageFrom(Bitmap(c.side, c.side, kWhite));
  const Bitmap picture = drawFrame(
      kBlack, [&] { canvas().DrawImageScaled(image, 10, 10, c.scale, 0, 0xFFFFFFFFu, kDrawFxCopy); });
  int width = 0, height = 0;
  for (int x = 0; x < 60; ++x) width += picture.at(x, 10) == kWhite ? 1 : 0;
  for (int y = 0; y < 60; ++y) height += picture.at(10, y) == kWhite ? 1 : 0;
  EXPECT_EQ(width, c.expected) << c.side << " at " << c.scale;
  EXPECT_EQ(height, c.expected) << c.side << " at " << c.scale;
  EXPECT_EQ(picture.at(10 + c.expected - 1, 10 + c.expected - 1), kWhite);
  EXPECT_EQ(picture.at(10 + c.expected, 10), kBlack);
}

// 2.5 -> 2, 1.5 -> 2, 3.5 -> 4, 4.5 -> 4, 7.5 -> 8, 12.5 -> 12, 3.9 -> 4, 2.25 -> 2.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderScaledSizeTest,
                         ::testing::Values(ScaledSizeCase{5, 0.5f, 2}, ScaledSizeCase{3, 0.5f, 2},
                                           ScaledSizeCase{7, 0.5f, 4}, ScaledSizeCase{9, 0.5f, 4},
                                           ScaledSizeCase{5, 1.5f, 8}, ScaledSizeCase{10, 1.25f, 12},
                                           ScaledSizeCase{3, 1.3f, 4}, ScaledSizeCase{9, 0.25f, 2}));

// A 20x10 image, left half red, right half green.
class RenderRotatedTest : public RenderTest {
 protected:
  TextureImage* halves() {
    Bitmap source(20, 10, kRed);
    for (int y = 0; y < 10; ++y) {
      for (int x = 10; x < 20; ++x) source.at(x, y) = kGreen;
    }
    return imageFrom(source);
  }
};

TEST_F(RenderRotatedTest, ZeroAngleCentresTheImageOnThePoint) {
  TextureImage* image = halves();
  const Bitmap picture = drawFrame(
      kBlack, [&] { canvas().DrawImageRotated(image, 100, 100, 0.0f, 2.0f, 0, 0xFFFFFFFFu, kDrawFxCopy); });
  // 40x20 centred on (100, 100): columns 80..119, rows 90..109.
  EXPECT_EQ(picture.at(80, 90), kRed);
  EXPECT_EQ(picture.at(119, 109), kGreen);
  EXPECT_EQ(picture.at(79, 100), kBlack);
  EXPECT_EQ(picture.at(120, 100), kBlack);
  EXPECT_EQ(picture.at(100, 89), kBlack);
  EXPECT_EQ(picture.at(100, 110), kBlack);
}

TEST_F(RenderRotatedTest, PositiveAngleTurnsClockwiseOnScreen) {
  TextureImage* image = halves();
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().DrawImageRotated(image, 100, 100, std::numbers::pi_v<float> / 2, 1.0f, 0, 0xFFFFFFFFu,
                              kDrawFxCopy);
  });
  // Turned a quarter clockwise the 20x10 image stands 10 wide and 20 high, its left half on top.
  EXPECT_EQ(picture.at(100, 92), kRed);
  EXPECT_EQ(picture.at(100, 107), kGreen);
  EXPECT_EQ(picture.at(96, 100 - 8), kRed);
  EXPECT_EQ(picture.at(93, 100), kBlack);
  EXPECT_EQ(picture.at(106, 100), kBlack);
  EXPECT_EQ(picture.at(100, 88), kBlack);
  EXPECT_EQ(picture.at(100, 111), kBlack);
}

struct OddSpriteCase {
  float x, y;          // centre
  int firstX, firstY;  // top-left pixel the 5x3 picture lands on (from the fill rule, worked by hand)
};

class RenderOddSpriteTest : public RenderTest, public ::testing::WithParamInterface<OddSpriteCase> {};

// A 5x3 picture centred on a point: at whole numbers its edges lie on half pixels, exactly through pixel
// centres, and the top-left rule decides which pixels it covers. Where the centres fall on texel centres
// (a centre coordinate at a half) point filtering shows each texel on exactly one pixel; where they fall
// on texel borders the texel picked is the rasteriser's rounding, so only coverage is checked on that axis.
TEST_P(RenderOddSpriteTest, CentredOddPictureLandsOnTheTopLeftRulePixels) {
  const OddSpriteCase c = GetParam();
  const Bitmap source = numbered(5, 3);
  TextureImage* image = imageFrom(source);
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().SetAntialias(false);
    canvas().DrawImageRotated(image, c.x, c.y, 0.0f, 1.0f, 0, 0xFFFFFFFFu, kDrawFxCopy);
  });
  const bool texelCentresX = c.x != std::floor(c.x);
  const bool texelCentresY = c.y != std::floor(c.y);
  for (int y = c.firstY - 2; y < c.firstY + 5; ++y) {
    for (int x = c.firstX - 2; x < c.firstX + 7; ++x) {
      const bool inside = x >= c.firstX && x < c.firstX + 5 && y >= c.firstY && y < c.firstY + 3;
      const uint32_t got = picture.at(x, y);
      ASSERT_EQ(got != kBlack, inside) << "pixel " << x << "," << y << " got " << hex(got);
      if (!inside) continue;
      const uint32_t want = source.at(x - c.firstX, y - c.firstY);
      if (texelCentresX) {
        EXPECT_EQ(colorRed(got), colorRed(want)) << "pixel " << x << "," << y;
      }
      if (texelCentresY) {
        EXPECT_EQ(colorGreen(got), colorGreen(want)) << "pixel " << x << "," << y;
      }
    }
  }
}

// Centred on (100, 100) the picture spans 97.5..102.5 by 98.5..101.5: the centres of columns 97..101 and
// rows 98..100 lie inside or on its top-left edges. Centred on (100.5, 100.5) no centre lies on an edge.
INSTANTIATE_TEST_SUITE_P(Centres, RenderOddSpriteTest,
                         ::testing::Values(OddSpriteCase{100.0f, 100.0f, 97, 98},
                                           OddSpriteCase{100.5f, 100.5f, 98, 99},
                                           OddSpriteCase{100.0f, 100.5f, 97, 99},
                                           OddSpriteCase{100.5f, 100.0f, 98, 98}));

// Turned a quarter, a 5x3 picture centred on a whole-number point covers 3 columns and 5 rows whose
// edges again lie on pixel centres.
TEST_F(RenderRotatedTest, OddPictureTurnedAQuarterFollowsTheTopLeftRule) {
  TextureImage* image = imageFrom(numbered(5, 3));
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().SetAntialias(false);
    canvas().DrawImageRotated(image, 100, 100, std::numbers::pi_v<float> / 2, 1.0f, 0, 0xFFFFFFFFu,
                              kDrawFxCopy);
  });
  // Columns 98.5..101.5 and rows 97.5..102.5: columns 98..100, rows 97..101.
  for (int y = 95; y < 104; ++y) {
    for (int x = 96; x < 103; ++x) {
      const bool inside = x >= 98 && x <= 100 && y >= 97 && y <= 101;
      EXPECT_EQ(picture.at(x, y) != kBlack, inside) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(RenderImageTest, ImagesThatCannotBeDrawnDrawNothing) {
  TextureImage notCreated(&device());
  TextureImage released(&device());
  released.setTextureSize(2, 2);
  ASSERT_TRUE(released.loadFromBitmap(Bitmap(2, 2, kRed)));
  released.release();
  TextureImage noTextures(&device());
  noTextures.setTextureSize(2, 2);
  noTextures.setTextureCount(0);
  ASSERT_TRUE(noTextures.create());
  const Bitmap picture = drawFrame(kBlack, [&] {
    canvas().DrawImage(nullptr, 0, 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
    canvas().DrawImage(&notCreated, 0, 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
    canvas().DrawImage(&released, 0, 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
    canvas().DrawImage(&noTextures, 0, 0, 0, 0xFFFFFFFFu, kDrawFxCopy);
  });
  EXPECT_EQ(picture.at(0, 0), kBlack);
  EXPECT_EQ(canvas().frameStats().batches, 0);
}

TEST_F(RenderImageTest, ImageWithoutDeviceIsUploadedWhenFirstDrawn) {
  TextureImage image(nullptr);
  image.setTextureSize(2, 2);
  ASSERT_TRUE(image.loadFromBitmap(Bitmap(2, 2, kGreen)));
  EXPECT_EQ(image.device(), nullptr);
  const Bitmap picture =
      drawFrame(kBlack, [&] { canvas().DrawImage(&image, 3, 3, 0, 0xFFFFFFFFu, kDrawFxCopy); });
  EXPECT_EQ(picture.at(4, 4), kGreen);
  EXPECT_EQ(image.device(), &device());
}

TEST_F(RenderImageTest, ChangedTexelsAreDrawn) {
  TextureImage* image = imageFrom(Bitmap(2, 1, kRed));
  const std::vector<uint32_t> blue(2, kBlue);
  ASSERT_TRUE(image->setTexels(0, blue.data()));
  const Bitmap picture =
      drawFrame(kBlack, [&] { canvas().DrawImage(image, 0, 0, 0, 0xFFFFFFFFu, kDrawFxCopy); });
  EXPECT_EQ(picture.at(1, 0), kBlue);
  EXPECT_EQ(image->GetPixel(1, 0, 0), kBlue);
}

}  // namespace
}  // namespace lu::test
