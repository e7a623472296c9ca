// The running game behind an element, and image pictures looked up in the session's picture store.
#include "elements/anim_media.h"

#include "base/text_encoding.h"
#include "elements/element_session.h"
#include "media/render/texture_image.h"
#include "media/store/picture_store.h"
#include "runtime/game_root.h"
#include "runtime/game_session.h"

namespace lu {

// A tree with no game root, as in the file tools, counts as not being read.
bool treeIsBeingRead(const TLUElement& element) {
  const GameRoot* root = gameRootOf(element);
  return root != nullptr && (root->loadingGame || root->loadingState);
}

TLUIm* findImagePicture(const PictureStore& store, const TLUImage& image) {
  if (image.imImage.empty()) return nullptr;
  // The lookup key is the name upper-cased in CP1251, while acquireImagePicture passes the name
  // unchanged.
  return store.findEntry(cp1251UpperCase(image.imImage));
}

TLUIm* acquireImagePicture(PictureStore& store, const TLUImage& image) {
  if (image.imImage.empty()) return nullptr;
  return store.AcquireImage(image.imImage, false);
}

TextureImage* loadedPicture(const TLUIm* entry) {
  // An entry that is loaded but marked failed also yields null.
  return entry != nullptr && entry->loaded() && !entry->failed ? entry->image : nullptr;
}

std::optional<KeyImagePicture> StoreKeyImagePictures::picture(const TLUImage& image) const {
  TLUIm* entry = findImagePicture(store_, image);
  const TextureImage* picture = loadedPicture(entry);
  // A visible width or height of 0 or less counts as no picture, so buildAnimFrames leaves the
  // image out of every frame and every spline track.
  if (picture == nullptr || picture->visibleWidth() <= 0 || picture->visibleHeight() <= 0)
    return std::nullopt;
  return KeyImagePicture{entry, FrameSize{picture->visibleWidth(), picture->visibleHeight()}};
}

}  // namespace lu
