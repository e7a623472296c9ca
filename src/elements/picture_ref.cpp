// Acquiring and fetching an element's picture.
#include "elements/picture_ref.h"

#include "base/text_encoding.h"
#include "elements/element_session.h"
#include "media/render/texture_image.h"

namespace lu {

void PictureRef::assign(GameSession* session, std::string_view name) {
  entry_ = nullptr;
  pending_.clear();
  if (session == nullptr || name.empty()) return;
  store_ = &session->pictures();
  if (session->root().loadingGame) {
    pending_ = name;
    return;
  }
  entry_ = store_->AcquireImage(name, false);
}

std::string PictureRef::key() const {
  if (entry_ != nullptr) return entry_->key;
  return cp1251UpperCase(pending_);
}

TextureImage* PictureRef::picture() const {
  if (entry_ == nullptr || store_ == nullptr) return nullptr;
  TextureImage* image = store_->GetImage(entry_);
  // An image whose textures were never made (a picture that decoded to nothing) has no frame to draw.
  return image != nullptr && image->ready() ? image : nullptr;
}

std::optional<FrameSize> PictureRef::frame() const {
  const TextureImage* image = picture();
  if (image == nullptr) return std::nullopt;
  return frameOf(*image);
}

FrameSize frameOf(const TextureImage& picture) { return {picture.visibleWidth(), picture.visibleHeight()}; }

}  // namespace lu
