// One element's reference to a named picture of the session's media store (an image's `imImage`, a
// screen's `ImBack`): the entry acquired when the name is written, the picture fetched for drawing, its
// frame size. While the game file is being read the name is only kept: the entry is acquired by the
// element's first LoadMedia, so that reading a game does not load every picture it names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "elements/image_geometry.h"
#include "media/store/picture_store.h"

namespace lu {

class GameSession;
class TextureImage;

class PictureRef {
 public:
  // Takes `name`: acquires its entry from the session's store (one more use, loaded now unless the store
  // defers loading). An empty name, or no session (an element outside a running game), holds no entry.
  void assign(GameSession* session, std::string_view name);
  // The entry's key (the upper-cased name); the upper-cased pending name while the game file is read; ""
  // without either.
  std::string key() const;
  TLUIm* entry() const { return entry_; }
  // The picture to draw (null when not loaded or failed); marks the entry as used now.
  TextureImage* picture() const;
  // The frame size of an available picture, nullopt otherwise.
  std::optional<FrameSize> frame() const;
  PictureStore* store() const { return store_; }

 private:
  std::string pending_;  // a name written while the game file was read, not acquired yet
  TLUIm* entry_ = nullptr;
  PictureStore* store_ = nullptr;
};

// The visible size of one frame of a loaded picture.
FrameSize frameOf(const TextureImage& picture);

}  // namespace lu
