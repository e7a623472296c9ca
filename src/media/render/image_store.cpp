// The image store's list operations (see image_store.h).
#include "media/render/image_store.h"

#include <algorithm>

namespace lu {

ImageStore::ImageStore(RenderDevice* device) : DeviceListener(device) {}

ImageStore::~ImageStore() { clear(); }

// The new image is built on the store's device and takes the current mipmapping flag; changing the
// flag later leaves existing images as they are.
TextureImage* ImageStore::add() {
  auto image = std::make_unique<TextureImage>(device());
  image->setMipmapping(mipMapping_);
  images_.push_back(std::move(image));
  return images_.back().get();
}

int ImageStore::indexOf(const TextureImage* image) const {
  for (size_t i = 0; i < images_.size(); ++i) {
    if (images_[i].get() == image) return static_cast<int>(i);
  }
  return -1;
}

// Erasing the owning pointer frees the image, and every later image moves down one index, so saved
// indices past `index` go stale.
void ImageStore::removeAt(int index) {
  if (index < 0 || index >= count()) return;
  images_.erase(images_.begin() + index);
}

bool ImageStore::remove(const TextureImage* image) {
  const int index = indexOf(image);
  if (index < 0) return false;
  removeAt(index);
  return true;
}

void ImageStore::clear() { images_.clear(); }

// Out-of-range indices give nullptr.
TextureImage* ImageStore::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return images_[static_cast<size_t>(index)].get();
}

}  // namespace lu
