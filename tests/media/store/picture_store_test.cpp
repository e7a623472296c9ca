// The picture store: entries shared by name, the "*" variant, frames as textures, deferred loading,
// failures, references, trimming by last-use stamp against the budget, and the progress hook. Texture
// images live on the CPU here (an image store without a device), so every texel can be checked.
#include "media/store/picture_store.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "game_folder.h"
#include "media/archive/archive_writer.h"
#include "media/archive/resource_archive.h"
#include "media/render/image_store.h"
#include "media/render/texture_image.h"
#include "picture_writers.h"

namespace lu {
namespace {

class MediaPictureStore : public ::testing::Test {
 protected:
  MediaPictureStore() : images(nullptr), store(&images, &archive, folder.path()) {
    store.setStepCounter([this] { return step; });
  }

  testing::GameFolder folder;
  ResourceArchive archive;  // not opened: no fallback unless a test opens one
  ImageStore images;
  PictureStore store;
  uint32_t step = 1;
};

TEST_F(MediaPictureStore, NamesDifferingInCaseShareOneEntryAndStarMakesAnother) {
  std::vector<uint8_t> mask(6);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(40 * i);
  folder.write("Pics/Ghost.bmp", testing::writeGreyBmp(3, 2, mask));

  TLUIm* a = store.AcquireImage("pics\\ghost.bmp", false);
  TLUIm* b = store.AcquireImage("PICS\\GHOST.BMP", false);
  TLUIm* grey = store.AcquireImage("*Pics\\Ghost.bmp", false);
  ASSERT_EQ(a, b);
  EXPECT_NE(a, grey);
  EXPECT_EQ(a->key, "PICS\\GHOST.BMP");
  EXPECT_EQ(grey->key, "*PICS\\GHOST.BMP");
  EXPECT_EQ(a->references, 2);
  EXPECT_EQ(grey->references, 1);
  EXPECT_EQ(store.entries().size(), 2u);
  EXPECT_EQ(store.loadedCount, 2);  // the shared entry loaded once

  TextureImage* plain = store.GetImage(a);
  TextureImage* alphaGrey = store.GetImage(grey);
  ASSERT_TRUE(plain && alphaGrey);
  for (int i = 0; i < 6; ++i) {
    const uint8_t m = mask[static_cast<size_t>(i)];
    EXPECT_EQ(plain->GetPixel(i % 3, i / 3, 0), makeColor(m, m, m));
    EXPECT_EQ(alphaGrey->GetPixel(i % 3, i / 3, 0), makeColor(255, 255, 255));  // a plain bitmap is opaque
  }
}

TEST_F(MediaPictureStore, DescribedPictureBecomesOneTexturePerFrameWithEdgePadding) {
  const Bitmap picture = testing::makeTestPicture(256, 64, true);
  folder.write("strip.png", testing::writePngRgba(picture));
  folder.write("strip.an", "4\n2\n");
  folder.write("dot.png", testing::writePngRgba(testing::makeTestPicture(3, 3, false)));

  TextureImage* strip = store.GetImage(store.AcquireImage("strip.png", false));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->patternCount(), 8);
  EXPECT_EQ(strip->textureCount(), 8);
  EXPECT_EQ(strip->patternWidth(), 64);
  EXPECT_EQ(strip->patternHeight(), 32);
  EXPECT_EQ(strip->visibleWidth(), 64);
  EXPECT_EQ(strip->visibleHeight(), 32);
  EXPECT_EQ(strip->textureWidth(), 66);
  EXPECT_EQ(strip->textureHeight(), 34);
  for (int frame = 0; frame < 8; ++frame) {
    const int originX = (frame % 4) * 64, originY = (frame / 4) * 32;
    SCOPED_TRACE(frame);
    EXPECT_EQ(strip->GetPixel(0, 0, frame), picture.at(originX, originY));
    EXPECT_EQ(strip->GetPixel(63, 31, frame), picture.at(originX + 63, originY + 31));
    // Spare columns and rows repeat the frame's edge.
    EXPECT_EQ(strip->GetPixel(65, 10, frame), picture.at(originX + 63, originY + 10));
    EXPECT_EQ(strip->GetPixel(20, 33, frame), picture.at(originX + 20, originY + 31));
  }
  EXPECT_EQ(store.entries().front()->memorySize, 256 * 64 * 4);

  TextureImage* dot = store.GetImage(store.AcquireImage("dot.png", false));
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->textureCount(), 1);
  EXPECT_EQ(dot->patternCount(), 1);
  EXPECT_EQ(dot->textureWidth(), 6);
  EXPECT_EQ(dot->textureHeight(), 6);
}

TEST_F(MediaPictureStore, DeferredLoadingCountsFirstReferencesAndResidentLoadsAnyway) {
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    folder.write(name, testing::writePngRgba(testing::makeTestPicture(4, 4, false)));
  }
  store.loadImmediately = false;
  TLUIm* a = store.AcquireImage("a.png", false);
  store.AcquireImage("A.PNG", false);
  TLUIm* b = store.AcquireImage("b.png", false);
  TLUIm* c = store.AcquireImage("c.png", true);
  EXPECT_EQ(store.deferredCount, 2);
  EXPECT_EQ(store.loadedCount, 1);
  EXPECT_FALSE(a->loaded());
  EXPECT_TRUE(c->loaded());
  EXPECT_TRUE(c->resident);

  EXPECT_EQ(store.GetImage(a), nullptr);  // AlwaysLoadIm off: drawing does not load
  store.AlwaysLoadIm = true;
  EXPECT_EQ(store.GetImage(a), nullptr);  // loading is still off for this non-resident entry
  EXPECT_EQ(a->references, 3);            // ... but the draw took a reference, as acquiring does

  store.loadImmediately = true;
  EXPECT_NE(store.GetImage(b), nullptr);
  EXPECT_EQ(store.loadedCount, 2);
}

TEST_F(MediaPictureStore, MissingOrDamagedPicturesFailOnceWithALogLine) {
  folder.write("bad.jpg", "\xFF\xD8\xFF\xE0 truncated");
  LogCapture log;
  TLUIm* missing = store.AcquireImage("missing.png", false);
  TLUIm* bad = store.AcquireImage("bad.jpg", false);
  EXPECT_TRUE(missing->failed);
  EXPECT_TRUE(bad->failed);
  EXPECT_TRUE(log.contains("missing.png")) << log.text();
  EXPECT_TRUE(log.contains("bad.jpg")) << log.text();
  EXPECT_EQ(images.count(), 0);  // the texture images made for them are gone again
  EXPECT_EQ(store.loadedCount, 2);

  store.AlwaysLoadIm = true;
  EXPECT_EQ(store.GetImage(bad), nullptr);
  store.AcquireImage("bad.jpg", false);
  EXPECT_EQ(store.loadedCount, 2);  // no second attempt
  EXPECT_EQ(store.GetImage(nullptr), nullptr);
}

TEST_F(MediaPictureStore, DescriptionAskingForTooManyFramesFailsWithALogLine) {
  folder.write("grid.png", testing::writePngRgba(Bitmap(200, 200, makeColor(5, 5, 5))));
  folder.write("grid.an", "100\n100\n");  // 10000 frames, each its own texture
  LogCapture log;
  TLUIm* grid = store.AcquireImage("grid.png", false);
  EXPECT_TRUE(grid->failed);
  EXPECT_EQ(images.count(), 0);
  EXPECT_TRUE(log.contains("grid.png")) << log.text();
}

TEST_F(MediaPictureStore, PicturesFallBackToTheArchive) {
  const Bitmap picture = testing::makeTestPicture(8, 4, true);
  ArchiveWriter writer;
  writer.addRecord("ITEMS\\KEY.PNG", 1, testing::writePngRgba(picture));
  writer.addRecord("items\\key.an", 1, "2\n");
  ASSERT_TRUE(writer.writeFile(folder.path() / "data.pak"));
  ASSERT_TRUE(archive.openReadOnly((folder.path() / "data.pak").string()));

  TextureImage* image = store.GetImage(store.AcquireImage("Items\\Key.png", false));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->patternCount(), 2);
  EXPECT_EQ(image->GetPixel(1, 1, 1), picture.at(5, 1));
}

TEST_F(MediaPictureStore, UnreferencedPicturesUnloadUnlessResidentAndReloadOnDemand) {
  for (const char* name : {"keep.png", "drop.png", "pin.png"}) {
    folder.write(name, testing::writePngRgba(testing::makeTestPicture(5, 5, false)));
  }
  TLUIm* keep = store.AcquireImage("keep.png", false);
  TLUIm* drop = store.AcquireImage("drop.png", false);
  TLUIm* pin = store.AcquireImage("pin.png", true);
  const int64_t total = store.memoryTotal;
  EXPECT_EQ(total, 3 * 5 * 5 * 4);

  store.ReleaseAllReferences();
  for (TLUIm* entry : {keep, drop, pin}) EXPECT_EQ(entry->references, 0);
  store.AcquireImage("KEEP.PNG", false);
  store.UnloadUnreferenced();
  EXPECT_TRUE(keep->loaded());
  EXPECT_FALSE(drop->loaded());
  EXPECT_TRUE(pin->loaded());
  EXPECT_EQ(images.count(), 2);
  EXPECT_EQ(store.memoryTotal, total);  // unchanged until the next trim recounts

  store.AcquireImage("drop.png", false);
  EXPECT_TRUE(drop->loaded());
  EXPECT_EQ(store.loadedCount, 4);
}

TEST_F(MediaPictureStore, ProgressHookRunsAfterEachLoadWhenReporting) {
  for (const char* name : {"p1.png", "p2.png"}) {
    folder.write(name, testing::writePngRgba(testing::makeTestPicture(2, 2, false)));
  }
  int calls = 0;
  store.progressHook = [&] { ++calls; };
  store.AcquireImage("p1.png", false);
  EXPECT_EQ(calls, 0);
  store.reportProgress = true;
  store.AcquireImage("p2.png", false);
  store.AcquireImage("p2.png", false);    // already loaded
  store.AcquireImage("none.png", false);  // failed
  EXPECT_EQ(calls, 1);
}

// Trimming works on big pictures: the budget only counts above 25000000 bytes.
class MediaPictureTrimming : public MediaPictureStore {
 protected:
  static constexpr int kWidth = 2048, kHeight = 1024;
  static constexpr int64_t kSize = int64_t{kWidth} * kHeight * 4;  // 8388608 bytes each

  MediaPictureTrimming() {
    const std::string file = testing::writePngRgba(Bitmap(kWidth, kHeight, makeColor(1, 2, 3)));
    for (const char* name : {"first.png", "a.png", "b.png", "c.png"}) folder.write(name, file);
    store.MaxMem = 26000000;  // trims once the total passes 28600000, that is at the fourth picture
  }
  TLUIm* acquireAt(uint32_t atStep, const char* name, bool resident = false) {
    step = atStep;
    return store.AcquireImage(name, resident);
  }
};

TEST_F(MediaPictureTrimming, UnloadsTheLeastRecentlyUsedButNeverTheFirstEntry) {
  TLUIm* first = acquireAt(1, "first.png");
  TLUIm* a = acquireAt(2, "a.png");
  TLUIm* b = acquireAt(3, "b.png");
  step = 4;
  store.GetImage(b);
  step = 5;
  store.GetImage(a);  // a is now more recently used than b
  TLUIm* c = acquireAt(6, "c.png");

  EXPECT_TRUE(first->loaded());  // oldest stamp, but the first entry is never trimmed
  EXPECT_TRUE(a->loaded());
  EXPECT_FALSE(b->loaded());
  EXPECT_TRUE(c->loaded());
  EXPECT_EQ(store.memoryTotal, 2 * kSize);  // the pictures that may be trimmed and stayed
  EXPECT_EQ(b->references, 1);              // the entry keeps its references
  store.AlwaysLoadIm = true;
  EXPECT_NE(store.GetImage(b), nullptr);  // and comes back when drawn
}

TEST_F(MediaPictureTrimming, StopsAsSoonAsTheRestFitsEvenAmongEntriesOfTheSameStamp) {
  acquireAt(1, "first.png");
  TLUIm* a = acquireAt(2, "a.png");
  TLUIm* b = acquireAt(2, "b.png");
  store.MaxMem = 25000001;  // trims once the total passes 27500001, that is at the fourth picture
  TLUIm* c = acquireAt(3, "c.png");
  // a and b share the oldest stamp; without a, b and c make 16777216 bytes, below the budget: b stays.
  EXPECT_FALSE(a->loaded());
  EXPECT_TRUE(b->loaded());
  EXPECT_TRUE(c->loaded());
  EXPECT_EQ(store.memoryTotal, 2 * kSize);
}

TEST_F(MediaPictureTrimming, EndsWhenNothingCanBeUnloaded) {
  LogCapture log;
  TLUIm* first = acquireAt(1, "first.png");
  acquireAt(2, "a.png", true);
  acquireAt(3, "b.png", true);
  TLUIm* c = acquireAt(4, "c.png", true);  // over the budget, but every candidate is resident
  EXPECT_TRUE(first->loaded());
  EXPECT_TRUE(c->loaded());
  EXPECT_EQ(store.memoryTotal, 4 * kSize);
  store.TrimMemory();  // called again: still ends, and the warning is not repeated
  EXPECT_TRUE(log.contains("nothing more can be unloaded")) << log.text();
  EXPECT_EQ(log.text().find("nothing more"), log.text().rfind("nothing more"));
}

}  // namespace
}  // namespace lu
