// The image list's behaviour. Items hold their images by handle: the list never owns them, and an image
// that went away is passed over instead of followed.
#include "elements/image_list_element.h"

#include <algorithm>
#include <charconv>
#include <numbers>

#include "base/log.h"
#include "elements/anim_media.h"
#include "media/render/canvas2d.h"
#include "media/render/texture_image.h"
#include "runtime/game_session.h"

namespace lu {

namespace {

// Spaces, tabs, CR and LF are stripped from both ends; an all-blank piece gives an empty view.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

ImageListGrid ImageListElement::grid() const {
  return ImageListGrid{ColCount, RowCount, Space, ElWidth, ElHeight};
}

// New items start at zoom 1.0, and the list scrolls to the new last index, capped at INT32_MAX.
void ImageListElement::addItem(TLUImage& image) {
  items_.push_back(Item{image.handle(), 1.0});
  SetScrollPos(static_cast<int32_t>(std::min<size_t>(items_.size() - 1, INT32_MAX)));
}

// Only the first item with that handle is removed; the scroll position and the hovered index are
// left as they were.
bool ImageListElement::removeItem(const TLUElement& image) {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [&](const Item& item) { return item.image == image.handle(); });
  if (found == items_.end()) return false;
  items_.erase(found);
  return true;
}

bool ImageListElement::removeItemById(std::string_view id) {
  // Items whose image no longer exists are passed over; the first live match is removed.
  for (size_t i = 0; i < items_.size(); ++i) {
    const TLUImage* image = itemImage(i);
    if (image != nullptr && image->Id == id) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void ImageListElement::SetScrollPos(int32_t position) {
  scrollRow_ = scrollRowFor(position, grid(), items_.size());
  // ScrollPos holds the first index of the scrolled-to row: with 4 columns and row 2 it is 8.
  ScrollPos = static_cast<int32_t>(std::clamp<int64_t>(int64_t{scrollRow_} * ColCount, INT32_MIN, INT32_MAX));
}

TLUImage* ImageListElement::itemImage(size_t index) const {
  if (index >= items_.size()) return nullptr;
  // Null for an index past the end, a handle whose element is gone, or an element that is not a
  // TLUImage.
  return dynamic_cast<TLUImage*>(elementFromHandle(items_[index].image));
}

TLUImage* ImageListElement::hoveredImage() const {
  return hovered_ >= 0 ? itemImage(static_cast<size_t>(hovered_)) : nullptr;
}

// For example, live images with keys 3 and 7 give "3;7;"; an empty list gives an empty string.
std::string ImageListElement::itemKeys() const {
  std::string keys;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (const TLUImage* image = itemImage(i)) keys += std::to_string(image->Key) + ";";
  }
  return keys;
}

void ImageListElement::setItemKeys(std::string_view text) {
  // The old items are dropped and the scroll reset before parsing, so an all-invalid text leaves
  // the list empty.
  items_.clear();
  SetScrollPos(0);
  TLUElement* top = root();
  while (!text.empty()) {
    const size_t end = text.find(';');
    const std::string_view piece = trimmed(text.substr(0, end));
    // Without a further ';' the rest of the text is the last piece.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (piece.empty()) continue;
    int32_t key = 0;
    const auto [last, error] = std::from_chars(piece.data(), piece.data() + piece.size(), key);
    // Pieces such as "12a" or "x" are skipped, because from_chars must consume the whole trimmed
    // piece.
    if (error != std::errc() || last != piece.data() + piece.size()) continue;
    TLUElement* found = top != nullptr ? top->FindByKey(key) : nullptr;
    // Only elements that are exactly TLUImage are added; a key listed twice adds the image twice,
    // and each add scrolls to the end.
    if (found != nullptr && found->className() == "TLUImage") addItem(static_cast<TLUImage&>(*found));
  }
}

void ImageListElement::setHovered(int32_t index) {
  // MouseOut runs with the old index still set and MouseIn with the new one, so each reaches the
  // base handler only for a real item.
  if (index == hovered_) return;
  MouseOut();
  hovered_ = index;
  MouseIn();
}

TLUElement* ImageListElement::ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t, int32_t) {
  // An invisible list (without MousedNotVis) takes no presses, like every other element.
  if (Vis ? !MousedVis : !MousedNotVis) return nullptr;
  if (layer != Order) return nullptr;
  // The list's box starts at X, Y relative to the parent; the alpha threshold and margin play no
  // part.
  const int64_t dx = int64_t{x} - X();
  const int64_t dy = int64_t{y} - Y();
  if (dx < 0 || dy < 0 || dx >= SizeX || dy >= SizeY) {
    // A point outside the list clears the hover, which runs MouseOut for the item that was hovered
    // before.
    setHovered(-1);
    return nullptr;
  }
  setHovered(static_cast<int32_t>(itemIndexAt(dx, dy, grid(), scrollRow_, items_.size())));
  return this;
}

void ImageListElement::drawItem(size_t index, int32_t row, int32_t column, double listX, double listY) {
  GameSession* session = sessionOf(*this);
  const TLUImage* image = itemImage(index);
  // An item is skipped when there is no session or canvas, its image is gone, or its picture is
  // not available.
  if (session == nullptr || session->canvas() == nullptr || image == nullptr) return;
  TLUIm* entry = findImagePicture(session->pictures(), *image);
  TextureImage* picture = entry != nullptr ? session->pictures().GetImage(entry) : nullptr;
  if (picture == nullptr) return;
  const double fit = cellFitScale(grid(), picture->visibleWidth(), picture->visibleHeight());
  // Each item is centred in its cell: with ElWidth 40 and Space 5, column 2 is centred 110 from
  // the list's left edge.
  const double centreX = listX + column * (static_cast<double>(ElWidth) + Space) + ElWidth / 2.0;
  const double centreY = listY + row * (static_cast<double>(ElHeight) + Space) + ElHeight / 2.0;
  const double angle = image->angleMilli / 1000.0 * std::numbers::pi / 180;
  Canvas2D& canvas = *session->canvas();
  canvas.SetAntialias(true);
  canvas.DrawImageRotated(picture, static_cast<float>(centreX), static_cast<float>(centreY),
                          static_cast<float>(angle), static_cast<float>(fit * items_[index].zoom),
                          image->Anim, image->colour, image->hxDrawFx);
}

// Drawn in every layer pass it is handed, without children of its own.
void ImageListElement::Render(int32_t, uint32_t, int32_t, double originX, double originY) {
  if (!mediaLoaded()) LoadMedia();
  // A grid with zero cell size, or no rows or no columns, draws nothing.
  if (ElWidth == 0 || ElHeight == 0 || ColCount <= 0 || RowCount <= 0) return;
  const double listX = originX + rX;
  const double listY = originY + rY;
  const int64_t count = static_cast<int64_t>(items_.size());
  // Items but the hovered one, then the hovered one on top.
  for (int64_t row = 0; row < RowCount; ++row) {
    // Rows are counted from the scrolled row: with 3 columns and scroll row 2, the top visible row
    // starts at index 6.
    const int64_t rowStart = (row + scrollRow_) * ColCount;
    if (rowStart >= count) break;
    for (int64_t column = 0; column < ColCount && rowStart + column < count; ++column) {
      const int64_t index = rowStart + column;
      if (index != hovered_) {
        drawItem(static_cast<size_t>(index), static_cast<int32_t>(row), static_cast<int32_t>(column), listX,
                 listY);
      }
    }
  }
  if (hovered_ >= 0 && hovered_ < count) {
    // The hovered item is drawn only if its row is among the visible ones, and it is drawn last so
    // that it sits on top of the others.
    const int64_t row = hovered_ / ColCount - scrollRow_;
    if (row >= 0 && row < RowCount) {
      drawItem(static_cast<size_t>(hovered_), static_cast<int32_t>(row), hovered_ % ColCount, listX, listY);
    }
  }
}

void ImageListElement::Process() {
  for (size_t i = 0; i < items_.size(); ++i) {
    // The hovered item's zoom and the others' zoom are stepped each tick by stepItemZoom with the
    // list's Scale.
    items_[i].zoom = stepItemZoom(items_[i].zoom, static_cast<int64_t>(i) == hovered_, Scale);
  }
  TLUElement::Process();
}

void ImageListElement::MouseIn() {
  if (hovered_ >= 0) TLUElement::MouseIn();
}

void ImageListElement::MouseOut() {
  if (hovered_ >= 0) TLUElement::MouseOut();
}

// Without a hovered live image a press does nothing; otherwise the image's MouseDown runs before
// the list's own.
void ImageListElement::MouseDown() {
  TLUImage* image = hoveredImage();
  if (image == nullptr) return;
  image->MouseDown();
  TLUElement::MouseDown();
}

void ImageListElement::LoadMedia() {
  // Media loads once; after the list's own, each live item image loads its media and acquires its
  // picture in the session's store.
  if (mediaLoaded()) return;
  TLUElement::LoadMedia();
  GameSession* session = sessionOf(*this);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (TLUImage* image = itemImage(i)) {
      image->LoadMedia();
      if (session != nullptr) acquireImagePicture(session->pictures(), *image);
    }
  }
}

void ImageListElement::ReloadMedia() {
  // Reloading always runs, for the list and for every live item image.
  TLUElement::ReloadMedia();
  GameSession* session = sessionOf(*this);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (TLUImage* image = itemImage(i)) {
      image->ReloadMedia();
      if (session != nullptr) acquireImagePicture(session->pictures(), *image);
    }
  }
}

// ELEMENTS gives the key list and SELEL the hovered image's handle (0 with none); other names
// return false and are left to the caller.
bool ImageListElement::getScriptName(std::string_view name, ScriptValue& value) {
  if (name == "ELEMENTS") {
    value = ScriptValue::string(itemKeys());
  } else if (name == "SELEL") {
    const TLUImage* image = hoveredImage();
    value = ScriptValue::element(image != nullptr ? image->handle() : 0);
  } else {
    return false;
  }
  return true;
}

bool ImageListElement::setScriptName(std::string_view name, const ScriptValue& value) {
  // Only ELEMENTS can be written, and writing it replaces every item.
  if (name != "ELEMENTS") return false;
  setItemKeys(value.toText());
  return true;
}

}  // namespace lu
