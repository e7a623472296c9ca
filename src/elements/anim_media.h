// How the animation and image-list behaviours reach the running game from an element (the session through
// element_session.h; none in the file tools, whose root is a plain TLUDB), whether the tree is being read
// from a game file or a saved state, and the picture entries of image elements in the session's picture
// store, looked up by the image's picture name.
#pragma once

#include <optional>

#include "elements/anim_rebuild.h"
#include "elements/element_session.h"
#include "gamedb/image.h"

namespace lu {

class GameSession;
class PictureStore;
class TextureImage;
struct TLUIm;

// True while the element's game root reads its game file or applies a saved state.
bool treeIsBeingRead(const TLUElement& element);

// The store's entry for the image's picture name (not acquired: null when nobody acquired it yet, or the
// name is empty).
TLUIm* findImagePicture(const PictureStore& store, const TLUImage& image);
// Acquires the image's picture (one more reference; loaded now when the store loads immediately). Null for
// an empty name.
TLUIm* acquireImagePicture(PictureStore& store, const TLUImage& image);
// The loaded picture of an entry, or null (also for a null entry).
TextureImage* loadedPicture(const TLUIm* entry);

// Key-image pictures for the frame-table builder, from the session's picture store: an image is usable when
// its entry exists and its picture is loaded with frames of positive size.
class StoreKeyImagePictures final : public KeyImagePictures {
 public:
  explicit StoreKeyImagePictures(const PictureStore& store) : store_(store) {}
  std::optional<KeyImagePicture> picture(const TLUImage& image) const override;

 private:
  const PictureStore& store_;
};

}  // namespace lu
