// A small animation builder for the frame-table tests and benchmark: an animation with keys and key images
// made directly, and a picture source that knows a few named pictures by frame size.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "elements/anim_rebuild.h"
#include "media/store/picture_store.h"

namespace lu::testing {

class NamedPictures : public KeyImagePictures {
 public:
  // Makes `name` a loaded picture whose frames are `width` by `height`.
  TLUIm* add(const std::string& name, int width, int height) {
    auto& slot = entries_[name];
    slot.entry = std::make_unique<TLUIm>();
    slot.entry->key = name;
    slot.frame = {width, height};
    return slot.entry.get();
  }
  TLUIm* entry(const std::string& name) const { return entries_.at(name).entry.get(); }
  std::optional<KeyImagePicture> picture(const TLUImage& image) const override {
    auto found = entries_.find(image.imImage);
    if (found == entries_.end()) return std::nullopt;
    return KeyImagePicture{found->second.entry.get(), found->second.frame};
  }

 private:
  struct Slot {
    std::unique_ptr<TLUIm> entry;
    FrameSize frame;
  };
  std::map<std::string, Slot> entries_;
};

inline TLUAnKey* addKey(TLUAnim& anim, uint16_t count, bool morph = false) {
  auto* key = new TLUAnKey(&anim);
  key->Count = count;
  key->Morph = morph;
  return key;
}

inline TLUImage* addImage(TLUElement* key, const std::string& id, const std::string& picture, double x,
                          double y = 0) {
  auto* image = new TLUImage(key);
  image->Id = id;
  image->imImage = picture;
  image->rX = x;
  image->rY = y;
  return image;
}

}  // namespace lu::testing
