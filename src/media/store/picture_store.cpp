// The picture side of the media store; see picture_store.h. Pictures are decoded by the device-free loader
// and handed to a texture image of the image store; the decoded bitmap is dropped once the textures hold it.
#include "media/store/picture_store.h"

#include <algorithm>
#include <limits>

#include "base/log.h"
#include "base/text_encoding.h"
#include "media/render/image_store.h"
#include "media/render/texture_image.h"
#include "media/store/frame_layout.h"
#include "media/store/picture_loader.h"

namespace lu {

// Only the pointers are stored. The destructor never deletes the image store or the archive.
PictureStore::PictureStore(ImageStore* images, const ResourceArchive* archive,
                           std::filesystem::path gameFolder)
    : images_(images), archive_(archive), gameFolder_(std::move(gameFolder)) {}

// Each loaded texture image goes back to the image store. The entries themselves are freed with
// entries_.
PictureStore::~PictureStore() {
  for (auto& entry : entries_) unload(*entry);
}

// The lookup is exact, so the caller must pass a key already upper-cased the way AcquireImage does
// with cp1251UpperCase.
TLUIm* PictureStore::findEntry(std::string_view key) const {
  auto found = byKey_.find(std::string(key));
  return found == byKey_.end() ? nullptr : found->second;
}

// The key is made before the '*' is stripped, so "*a.bmp" and "a.bmp" get separate entries. Only
// the name handed to the loader loses the '*'.
TLUIm* PictureStore::AcquireImage(std::string_view name, bool resident) {
  const std::string key = cp1251UpperCase(name);
  TLUIm* entry = findEntry(key);
  // resident is recorded only when the entry is created, so later callers cannot change it.
  if (!entry) {
    auto created = std::make_unique<TLUIm>();
    created->key = key;
    created->resident = resident;
    entry = created.get();
    entries_.push_back(std::move(created));
    byKey_.emplace(key, entry);
  }
  const bool alphaToGrey = !name.empty() && name.front() == '*';
  if (alphaToGrey) name.remove_prefix(1);

  // Every call adds a reference, even for failed entries, and a failed entry is never loaded
  // again. With loading off, deferredCount rises only when the count goes from 0 to 1, so three
  // elements sharing a picture count once per screen.
  ++entry->references;
  if (!entry->loaded() && !entry->failed) {
    if (loadImmediately || resident) {
      load(*entry, name, alphaToGrey);
    } else if (entry->references == 1) {
      ++deferredCount;
    }
  }
  return entry;
}

TextureImage* PictureStore::GetImage(TLUIm* entry) {
  if (!entry) return nullptr;
  // Acquiring again adds one more reference. AlwaysLoadIm alone does not force a load:
  // AcquireImage still loads only when loadImmediately is on or the entry is resident.
  if (AlwaysLoadIm && !entry->loaded() && !entry->failed) {
    // The key is the name upper-cased; names are resolved without regard to case, and a "*" is kept.
    const std::string name = entry->key;
    AcquireImage(name, entry->resident);
  }
  // The stamp is set even for failed or unloaded entries. TrimMemory ranks only loaded ones by it.
  entry->lastUse = currentStep();
  return entry->image;
}

void PictureStore::ReleaseAllReferences() {
  for (auto& entry : entries_) entry->references = 0;
}

void PictureStore::UnloadUnreferenced() {
  for (auto& entry : entries_) {
    if (entry->references == 0 && entry->loaded() && !entry->resident) unload(*entry);
  }
}

void PictureStore::TrimMemory() {
  // Each pass finds the oldest stamp among loaded, non-resident entries after index 0 and sums
  // their sizes. It then unloads the entries with that stamp, in order, until the sum drops below
  // MaxMem. Example: MaxMem 30 MB with 12 MB and 10 MB at step 5 and 15 MB at step 9 sums to 37
  // MB. Unloading the first leaves 25 MB and stops. If the oldest ones are all gone and the sum is
  // still too high, the next pass takes the next oldest stamp.
  while (true) {
    uint32_t oldest = std::numeric_limits<uint32_t>::max();
    int64_t sum = 0;
    bool anyCandidate = false;
    for (size_t i = 1; i < entries_.size(); ++i) {
      const TLUIm& entry = *entries_[i];
      if (!entry.loaded() || entry.resident) continue;
      anyCandidate = true;
      oldest = std::min(oldest, entry.lastUse);
      sum += entry.memorySize;
    }
    if (!anyCandidate) {
      // Only the first entry and resident pictures are left: the budget cannot be met, and trying again
      // would never end.
      if (!reportedBudgetUnreachable_) {
        logWarning(
            strFormat("pictures: %lld bytes loaded exceed the memory budget of %lld bytes and nothing more "
                      "can be unloaded",
                      static_cast<long long>(memoryTotal), static_cast<long long>(MaxMem)));
        reportedBudgetUnreachable_ = true;
      }
      return;
    }
    for (size_t i = 1; i < entries_.size(); ++i) {
      TLUIm& entry = *entries_[i];
      if (!entry.loaded() || entry.resident || entry.lastUse != oldest) continue;
      sum -= entry.memorySize;
      unload(entry);
      // memoryTotal takes the recount only on this path. Giving up leaves it unchanged.
      if (sum < MaxMem) {
        memoryTotal = sum;
        return;
      }
    }
  }
}

// loadedCount rises for failed attempts too. The texture image is taken before decoding and
// returned on any failure. The entry is then marked failed so it is never tried again; no warning
// is logged for an empty name.
void PictureStore::load(TLUIm& entry, std::string_view name, bool alphaToGrey) {
  ++loadedCount;
  TextureImage* image = images_ ? images_->add() : nullptr;
  LoadedPicture picture = loadPicture(name, alphaToGrey, archive_, gameFolder_);
  const std::string shownName(name);
  bool ok = image != nullptr && picture.ok();
  if (!picture.ok() && !name.empty()) {
    logWarning(strFormat("picture %s: %s", shownName.c_str(), picture.error.c_str()));
  }
  if (ok) {
    const FrameLayout layout =
        computeFrameLayout(picture.bitmap.width, picture.bitmap.height, picture.grid, shownName);
    image->setName(entry.key);
    image->setQuality(2);
    image->setAlphaLevel(2);
    image->setTextureSize(layout.textureWidth, layout.textureHeight);
    image->setTextureCount(layout.frameCount());
    image->setPatternSize(layout.patternWidth, layout.patternHeight);
    image->setVisibleSize(layout.patternWidth, layout.patternHeight);
    image->setPatternCount(layout.frameCount());
    ok = image->loadFromBitmap(picture.bitmap);
    if (!ok) logWarning(strFormat("picture %s: its frames cannot be made into textures", shownName.c_str()));
  }
  if (!ok) {
    if (image) images_->remove(image);
    entry.failed = true;
    return;
  }
  entry.image = image;
  // Example: a 256x128 picture counts 256*128*4 = 131072 bytes, however many frames it has.
  entry.memorySize = static_cast<int64_t>(picture.bitmap.width) * picture.bitmap.height * 4;
  memoryTotal += entry.memorySize;
  entry.lastUse = currentStep();
  picture.bitmap = Bitmap();  // the textures hold the picture now
  // Trimming starts only when the total passes the budget by more than 10%. With MaxMem 30000000
  // the first trim runs above 33000000 bytes and brings the total under 30000000.
  if (MaxMem > kTrimBudgetFloor && static_cast<double>(memoryTotal) / static_cast<double>(MaxMem) > 1.1) {
    TrimMemory();
  }
  if (reportProgress && progressHook) progressHook();
}

// Only the pointers are cleared, and remove is not called for images the image store already
// freed. failed flags stay set.
void PictureStore::forgetImages() {
  for (auto& entry : entries_) entry->image = nullptr;
}

// memoryTotal and lastUse stay as they are. The entry stays in entries_ and byKey_, so element
// pointers remain valid and the next AcquireImage with loading on loads it again.
void PictureStore::unload(TLUIm& entry) {
  if (!entry.image) return;
  if (images_) images_->remove(entry.image);
  entry.image = nullptr;
}

}  // namespace lu
