// The picture side of the media store: one entry (TLUIm) per distinct picture name, counted by the elements
// that use it, loaded into a texture image (one texture per frame) on first use or later behind a loading
// screen, unloaded when no screen uses it any more or when the memory budget is exceeded. The game root,
// the elements and scripts use it; it relies on the image store (textures), the resource archive (the
// fallback for missing files) and the device-free picture loader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lu {

class ImageStore;
class ResourceArchive;
class TextureImage;

// One named picture. Elements hold a pointer to it for the life of the store.
struct TLUIm {
  uint32_t lastUse = 0;           // step counter when last drawn or loaded
  int64_t memorySize = 0;         // width * height * 4 of the decoded picture
  TextureImage* image = nullptr;  // owned by the image store; null while not loaded
  std::string key;                // the name as first given, upper-cased (a leading "*" stays)
  int references = 0;             // elements currently using it
  bool failed = false;            // loading was tried and failed; never tried again
  bool resident = false;          // never unloaded; set by the first caller

  bool loaded() const { return image != nullptr; }
};

class PictureStore {
 public:
  // `images` receives the texture images; `archive` (may be null) is the fallback for files not on disk;
  // `gameFolder` is where game-relative names are resolved (the working directory when empty).
  PictureStore(ImageStore* images, const ResourceArchive* archive, std::filesystem::path gameFolder = {});
  ~PictureStore();
  PictureStore(const PictureStore&) = delete;
  PictureStore& operator=(const PictureStore&) = delete;

  // Finds or creates the entry of `name` (case-insensitively), adds a reference and loads the picture when
  // loading is on or `resident` is asked; otherwise counts it as deferred. A leading "*" makes a separate
  // entry whose bitmap pictures show their alpha as grey. Never null.
  TLUIm* AcquireImage(std::string_view name, bool resident);
  // The entry's picture for drawing (null when not loaded or failed); with AlwaysLoadIm on, an entry that
  // has not been loaded is acquired again first. Stamps the entry as used now.
  TextureImage* GetImage(TLUIm* entry);
  // Every entry's reference count becomes 0 (before a screen is built again).
  void ReleaseAllReferences();
  // Unloads every loaded, non-resident entry without references (after a screen is built). The memory
  // total is left as it is; the next trim recounts it.
  void UnloadUnreferenced();
  // Unloads the least recently used pictures (never the first entry or a resident one) until those that
  // stay loaded fit in MaxMem. Ends when nothing more can be unloaded, logging once that the budget cannot
  // be met.
  void TrimMemory();

  // The image store freed every image (its device was finalised): every entry counts as not loaded, to
  // be loaded again when next acquired. The picture store must not outlive the image store.
  void forgetImages();

  // --- switches and counts the game root sets and reads ---
  bool loadImmediately = true;  // off while the root prepares a screen behind the loading screen
  bool reportProgress = false;  // call progressHook after each picture loaded
  std::function<void()> progressHook;
  int64_t MaxMem = 0;  // memory budget in bytes; trimming happens only above 25000000
  bool AlwaysLoadIm = false;
  int loadedCount = 0;      // pictures loaded (or tried) since the root last cleared it
  int deferredCount = 0;    // entries whose loading was put off since the root last cleared it
  int64_t memoryTotal = 0;  // running estimate of loaded picture memory

  // The process-step counter used to stamp entries; by default always 0.
  void setStepCounter(std::function<uint32_t()> counter) { stepCounter_ = std::move(counter); }

  // --- inspection ---
  const std::vector<std::unique_ptr<TLUIm>>& entries() const { return entries_; }
  // The entry with exactly this key (already upper-cased), or null.
  TLUIm* findEntry(std::string_view key) const;

 private:
  void load(TLUIm& entry, std::string_view name, bool alphaToGrey);
  void unload(TLUIm& entry);
  uint32_t currentStep() const { return stepCounter_ ? stepCounter_() : 0; }

  ImageStore* images_;
  const ResourceArchive* archive_;
  std::filesystem::path gameFolder_;
  std::function<uint32_t()> stepCounter_;
  std::vector<std::unique_ptr<TLUIm>> entries_;  // in order of first use
  std::unordered_map<std::string, TLUIm*> byKey_;
  bool reportedBudgetUnreachable_ = false;
};

// Trimming only happens with a budget above this many bytes.
constexpr int64_t kTrimBudgetFloor = 25000000;

}  // namespace lu
