// The device-free picture loader: frame descriptions, the archive fallback (with the picture's description
// and companions then looked for in the archive only), the companion-alpha rules and the "*" option.
#include "media/store/picture_loader.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "game_folder.h"
#include "media/archive/archive_writer.h"
#include "media/archive/resource_archive.h"
#include "media/store/frame_description.h"
#include "media/store/frame_layout.h"
#include "picture_writers.h"

namespace lu {
namespace {

// Each non-blank line gives one count from its leading number, the first line columns and the next
// rows; a missing or zero count becomes 1 silently, while text, a negative number or one too large
// for an int becomes 1 with a log line naming the file.
TEST(MediaFrameDescription, CountsAreReadLineByLineWithOneForWhatIsMissing) {
  struct Case {
    const char* text;
    int columns, rows;
    bool logged;
  };
  const Case cases[] = {
      {"4\n2\n", 4, 2, false},
      {"4\r\n2\r\n", 4, 2, false},
      {"  \n\n 4 \n\t\n  3", 4, 3, false},
      {"5", 5, 1, false},
      {"", 1, 1, false},
      {"0\n0\n", 1, 1, false},
      {"6 frames\n2 rows\n", 6, 2, false},
      {"4 7\n2\n", 4, 2, false},
      {"abc\n3\n", 1, 3, true},
      {"3\nrows\n", 3, 1, true},
      {"-2\n2\n", 1, 2, true},
      {"99999999999\n2", 1, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    // The second argument is only the name used in log lines.
    const FrameGrid grid = parseFrameDescription(c.text, "walk.an");
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.rows, c.rows);
    EXPECT_EQ(log.contains("walk.an"), c.logged) << log.text();
  }
}

// Frame size is picture size divided by the count, rounded down; the texture is frame size plus 2,
// rounded up to even: 100 / 3 = 33, 33 + 2 = 35, so 36.
TEST(MediaFrameLayout, FramesAndTexturesOfAPicture) {
  struct Case {
    int width, height, columns, rows;
    int frameWidth, frameHeight, textureWidth, textureHeight, frames;
  };
  const Case cases[] = {
      {256, 64, 4, 2, 64, 32, 66, 34, 8},  // eight frames of 64x32 in textures of 66x34
      {3, 3, 1, 1, 3, 3, 6, 6, 1},         // 3 + 2 = 5, rounded up to 6
      {100, 31, 3, 1, 33, 31, 36, 34, 3},  // leftover pixels are not part of any frame
      {5, 4, 9, 1, 1, 4, 4, 6, 5},         // more columns than pixels: cut to the width
  };
  for (const Case& c : cases) {
    LogCapture log;
    const FrameLayout layout = computeFrameLayout(c.width, c.height, {c.columns, c.rows}, "p.png");
    EXPECT_EQ(layout.patternWidth, c.frameWidth);
    EXPECT_EQ(layout.patternHeight, c.frameHeight);
    EXPECT_EQ(layout.textureWidth, c.textureWidth);
    EXPECT_EQ(layout.textureHeight, c.textureHeight);
    EXPECT_EQ(layout.frameCount(), c.frames);
    // Only the case with more columns than pixels logs; 9 columns over 5 pixels become 5 frames 1
    // pixel wide, texture 1 + 2 = 3, rounded up to 4.
    EXPECT_EQ(log.contains("p.png"), c.columns > c.width);
  }
}

// Every test gets a fresh folder and archive; the archive holds records only after makeArchive.
class MediaPictureLoader : public ::testing::Test {
 protected:
  // An archive file in the game folder holding `records` (name, bytes), opened read-only.
  void makeArchive(const std::vector<std::pair<std::string, std::string>>& records) {
    ArchiveWriter writer;
    for (const auto& [name, bytes] : records) writer.addRecord(name, 1, bytes);
    // ASSERT inside this void helper returns only from the helper, so a test calling it goes on
    // running after a failure here.
    ASSERT_TRUE(writer.writeFile(folder.path() / "media.pak"));
    ASSERT_TRUE(archive.openReadOnly((folder.path() / "media.pak").string()));
  }
  LoadedPicture load(std::string_view name, bool alphaToGrey = false) {
    // Pictures are looked for in `folder` first and then in the archive; the companion tests call
    // loadPicture with no archive instead.
    return loadPicture(name, alphaToGrey, &archive, folder.path());
  }

  testing::GameFolder folder;
  ResourceArchive archive;
};

TEST_F(MediaPictureLoader, DiskPicturesUseTheirDescriptionWhateverTheLetterCase) {
  const Bitmap picture = testing::makeTestPicture(8, 4, true);
  // File and description differ in letter case and separator from each other and from the name
  // loaded, yet they pair up.
  folder.write("Anims\\Walk.PNG", testing::writePngRgba(picture));
  folder.write("Anims/walk.an", "4\n2\n");
  LoadedPicture loaded = load("anims\\WALK.png");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_FALSE(loaded.fromArchive);
  EXPECT_EQ(loaded.bitmap.pixels, picture.pixels);
  EXPECT_EQ(loaded.grid.columns, 4);
  EXPECT_EQ(loaded.grid.rows, 2);
}

TEST_F(MediaPictureLoader, ArchivePicturesTakeDescriptionAndCompanionsFromTheArchiveOnly) {
  const Bitmap picture = testing::makeTestPicture(6, 2, false);
  std::vector<uint8_t> mask(12);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 20);
  // Type 2, 24 bits, descriptor 0x20: the top-to-bottom bit of the Targa descriptor, matching the
  // rows written top row first from picture.pixels.
  makeArchive({{"PICS\\ROLL.TGA", testing::writeTarga(2, 6, 2, 24, 0x20,
                                                      [&] {
                                                        std::string data;
                                                        for (uint32_t c : picture.pixels)
                                                          data += {static_cast<char>(colorBlue(c)),
                                                                   static_cast<char>(colorGreen(c)),
                                                                   static_cast<char>(colorRed(c))};
                                                        return data;
                                                      }())},
               {"pics\\roll.an", "3\n"},
               {"pics\\tree_a.bmp", testing::writeGreyBmp(6, 2, mask)},
               {"PICS\\TREE.JPG", testing::writeJpeg(picture)}});
  // A description on disk does not apply to a picture from the archive.
  folder.write("pics/roll.an", "2\n2\n");

  LoadedPicture roll = load("pics\\roll.tga");
  ASSERT_TRUE(roll.ok()) << roll.error;
  EXPECT_TRUE(roll.fromArchive);
  EXPECT_EQ(roll.bitmap.pixels, picture.pixels);
  EXPECT_EQ(roll.grid.columns, 3);
  EXPECT_EQ(roll.grid.rows, 1);

  // Both the mask and its companion TREE.JPG exist only in the archive, so alpha from the mask
  // proves the companion came from there too.
  LoadedPicture tree = load("pics\\tree_a.bmp");
  ASSERT_TRUE(tree.ok()) << tree.error;
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(colorAlpha(tree.bitmap.pixels[static_cast<size_t>(i)]), mask[static_cast<size_t>(i)]);

  // A disk picture does not look into the archive for its companions.
  folder.write("pics/tree_a.bmp", testing::writeGreyBmp(6, 2, mask));
  // The disk copy now wins, and no tree.jpg exists on disk, so the result is the lone mask as
  // opaque grey: mask[1] = 20.
  LoadedPicture diskTree = load("pics\\tree_a.bmp");
  ASSERT_TRUE(diskTree.ok());
  EXPECT_EQ(diskTree.bitmap.at(1, 0), makeColor(20, 20, 20));
}

TEST_F(MediaPictureLoader, MissingAndUndecodablePicturesGiveAReason) {
  folder.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
  LoadedPicture missing = load("nothing.png");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("not found"), std::string::npos);
  LoadedPicture broken = load("broken.png");
  EXPECT_FALSE(broken.ok());
  // The reason names the format that failed to decode.
  EXPECT_NE(broken.error.find("PNG"), std::string::npos) << broken.error;
  EXPECT_TRUE(broken.bitmap.empty());
}

// The companion rules: which files make up a picture, and whose colour and alpha the result has.
TEST_F(MediaPictureLoader, CompanionAlphaRules) {
  // Colours from a flat JPEG are within JPEG's rounding of this; alpha comes from mask values exactly.
  const uint32_t jpegColour = makeColor(200, 40, 90);
  const Bitmap flat(4, 3, jpegColour);
  std::vector<uint8_t> mask(12);
  // Values run 255, 234, down to 24 for i = 0..11, all different, so each pixel's alpha can be
  // matched to its own mask value.
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(255 - i * 21);
  const std::string maskFile = testing::writeGreyBmp(4, 3, mask);
  const std::string jpegFile = testing::writeJpeg(flat, 100);

  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const std::string*>> files;
    const char* load;
    bool alphaToGrey;
    // Expected pixels: JPEG colour with mask alpha; opaque white; opaque mask grey; mask grey with
    // the mask as alpha too.
    enum { JpegColourMaskAlpha, MaskAsGrey, MaskGreyOpaque, GreyOfMaskAlpha } expect;
  };
  // Pairings: name_a.bmp with name.jpg, name.bmp with name_.jpg, name_c.jpg with name.bmp, each
  // only within one folder and only with a non-empty prefix; "*" turns the first pairing into
  // grey-of-alpha and leaves the second alone.
  const Case cases[] = {
      {"bmp with prefix jpg",
       {{"g/tree_a.bmp", &maskFile}, {"g/tree.jpg", &jpegFile}},
       "g\\tree_a.bmp",
       false,
       Case::JpegColourMaskAlpha},
      {"bmp with name_ jpg",
       {{"g/leaf.bmp", &maskFile}, {"g/leaf_.jpg", &jpegFile}},
       "g\\leaf.bmp",
       false,
       Case::JpegColourMaskAlpha},
      {"jpg with prefix bmp",
       {{"g/rock_c.jpg", &jpegFile}, {"g/rock.bmp", &maskFile}},
       "g\\rock_c.jpg",
       false,
       Case::JpegColourMaskAlpha},
      {"bmp alone", {{"g/sky.bmp", &maskFile}}, "g\\sky.bmp", false, Case::MaskGreyOpaque},
      {"companion in another folder",
       {{"g/bush_a.bmp", &maskFile}, {"bush.jpg", &jpegFile}},
       "g\\bush_a.bmp",
       false,
       Case::MaskGreyOpaque},
      {"leading underscore has no prefix",
       {{"g/_x.bmp", &maskFile}, {"g/.jpg", &jpegFile}},
       "g\\_x.bmp",
       false,
       Case::MaskGreyOpaque},
      {"star after the first rule",
       {{"g/fern_a.bmp", &maskFile}, {"g/fern.jpg", &jpegFile}},
       "g\\fern_a.bmp",
       true,
       Case::GreyOfMaskAlpha},
      {"star before the second rule",
       {{"g/moss.bmp", &maskFile}, {"g/moss_.jpg", &jpegFile}},
       "g\\moss.bmp",
       true,
       Case::JpegColourMaskAlpha},
      {"star on a lone bmp", {{"g/cloud.bmp", &maskFile}}, "g\\cloud.bmp", true, Case::MaskAsGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder per case keeps files of one case from becoming companions in another.
    testing::GameFolder game;
    for (const auto& [name, bytes] : c.files) game.write(name, *bytes);
    LoadedPicture loaded = loadPicture(c.load, c.alphaToGrey, nullptr, game.path());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    ASSERT_EQ(loaded.bitmap.width, 4);
    ASSERT_EQ(loaded.bitmap.height, 3);
    for (size_t i = 0; i < mask.size(); ++i) {
      const uint32_t got = loaded.bitmap.pixels[i];
      const uint8_t m = mask[i];
      switch (c.expect) {
        case Case::JpegColourMaskAlpha:
          EXPECT_EQ(colorAlpha(got), m);
          // JPEG rounding on a flat quality-100 picture stays within 4 per channel here.
          EXPECT_NEAR(colorRed(got), colorRed(jpegColour), 4);
          EXPECT_NEAR(colorGreen(got), colorGreen(jpegColour), 4);
          EXPECT_NEAR(colorBlue(got), colorBlue(jpegColour), 4);
          break;
        case Case::MaskGreyOpaque:
          EXPECT_EQ(got, makeColor(m, m, m));
          break;
        case Case::GreyOfMaskAlpha:
          EXPECT_EQ(got, makeColor(m, m, m, m));
          break;
        // A lone bitmap is opaque, so with "*" its alpha of 255 shows as white, whatever the mask
        // holds.
        case Case::MaskAsGrey:
          EXPECT_EQ(got, makeColor(255, 255, 255));
          break;
      }
    }
  }
}

TEST_F(MediaPictureLoader, StarOptionLeavesOtherKindsAlone) {
  const Bitmap picture = testing::makeTestPicture(5, 5, true);
  folder.write("p.png", testing::writePngRgba(picture));
  // The "*" option changes nothing for a PNG with its own alpha.
  EXPECT_EQ(load("p.png", true).bitmap.pixels, picture.pixels);
}

TEST_F(MediaPictureLoader, CompanionOfAnotherSizeGivesAlphaToTheCommonPartAndALogLine) {
  std::vector<uint8_t> mask(4, 7);
  folder.write("wide.jpg", testing::writeJpeg(Bitmap(4, 2, makeColor(10, 20, 30)), 100));
  // The 2x2 mask covers only the left half of the 4x2 picture: x < 2 get alpha 7, the rest stay at
  // 255.
  folder.write("wide_a.bmp", testing::writeGreyBmp(2, 2, mask));
  LogCapture log;
  LoadedPicture loaded = load("wide_a.bmp");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(loaded.bitmap.width, 4);
  EXPECT_EQ(colorAlpha(loaded.bitmap.at(1, 1)), 7);
  EXPECT_EQ(colorAlpha(loaded.bitmap.at(3, 1)), 255);
  EXPECT_TRUE(log.contains("wide_a.bmp")) << log.text();
}

}  // namespace
}  // namespace lu
