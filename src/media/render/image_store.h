// The image store: an ordered list of owned texture images, made on one device. The media store adds an
// image per loaded picture and removes it when the picture is unloaded. On the device's finalise event the
// store frees every image.
#pragma once

#include <memory>
#include <vector>

#include "media/render/render_device.h"
#include "media/render/texture_image.h"

namespace lu {

class ImageStore : public DeviceListener {
 public:
  explicit ImageStore(RenderDevice* device);
  ~ImageStore() override;

  // The mipmapping flag given to new images (spelled as the game editor's component spells it).
  bool MipMappping() const { return mipMapping_; }
  void SetMipMappping(bool value) { mipMapping_ = value; }

  // Appends a new image with the store's mipmapping flag and returns it (owned by the store).
  TextureImage* add();
  // Position of `image` (by identity), -1 when absent.
  int indexOf(const TextureImage* image) const;
  // Frees the image at `index` and closes the gap; an index out of range is ignored.
  void removeAt(int index);
  // Frees `image` when the store holds it; false otherwise.
  bool remove(const TextureImage* image);
  void clear();

  int count() const { return static_cast<int>(images_.size()); }
  TextureImage* at(int index) const;

  void onDeviceFinalize() override { clear(); }

 private:
  std::vector<std::unique_ptr<TextureImage>> images_;
  bool mipMapping_ = false;
};

}  // namespace lu
