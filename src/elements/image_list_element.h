// The image list's behaviour: a scrollable grid of image elements that live elsewhere in the tree, each
// fitted into its cell, the hovered one growing toward `Scale` and drawn on top, presses passed on to the
// hovered image. Scripts fill it through "ELEMENTS" and read the hovered image through "SELEL"; the game
// built-ins add and remove items through addItem and removeItem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "elements/image_list_layout.h"
#include "gamedb/image.h"
#include "gamedb/imlist.h"
#include "runtime/script_names.h"

namespace lu {

class ImageListElement : public TLUImList, public ScriptNames {
 public:
  explicit ImageListElement(TLUElement* parent) : TLUImList(parent) {}

  // --- what the game built-ins call
  // Appends the image with zoom 1 and scrolls so that it shows.
  void addItem(TLUImage& image);
  // Removes the first item holding `image` (or whose image's Id equals `id` exactly); later items close up.
  // False when no item matched.
  bool removeItem(const TLUElement& image);
  bool removeItemById(std::string_view id);
  // Scrolls to the row of item `position`, kept within the items (see scrollRowFor).
  void SetScrollPos(int32_t position) override;

  // --- state
  size_t itemCount() const { return items_.size(); }
  // The image of item `index` (null when out of range or the image went away).
  TLUImage* itemImage(size_t index) const;
  double itemZoom(size_t index) const { return index < items_.size() ? items_[index].zoom : 0; }
  int32_t scrollRow() const { return scrollRow_; }
  // The hovered item (-1 for none) and its image (null for none).
  int32_t hoveredIndex() const { return hovered_; }
  TLUImage* hoveredImage() const;
  // "ELEMENTS": every item's Key followed by ";".
  std::string itemKeys() const;
  // Writing "ELEMENTS": empties the list, then adds each image named by Key in the ";"-separated text.
  void setItemKeys(std::string_view text);

  // --- element operations
  TLUElement* ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold, int32_t margin) override;
  void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) override;
  void Process() override;
  void MouseIn() override;
  void MouseOut() override;
  void MouseDown() override;
  void LoadMedia() override;
  void ReloadMedia() override;

  bool getScriptName(std::string_view name, ScriptValue& value) override;
  bool setScriptName(std::string_view name, const ScriptValue& value) override;

 private:
  struct Item {
    uint32_t image = 0;  // handle: an image that went away is skipped, never followed
    double zoom = 1.0;
  };
  ImageListGrid grid() const;
  void setHovered(int32_t index);
  void drawItem(size_t index, int32_t row, int32_t column, double listX, double listY);

  std::vector<Item> items_;
  int32_t scrollRow_ = 0;
  int32_t hovered_ = -1;
};

}  // namespace lu
