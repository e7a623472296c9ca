// TLUImList: a scrollable grid of image elements that live elsewhere in the tree. Here: fields, defaults,
// property list and the cell size derived from the grid settings; the items, hover zoom and drawing come
// with the image-list behaviour.
#pragma once

#include "gamedb/element.h"

namespace lu {

class TLUImList : public TLUElement {
 public:
  explicit TLUImList(TLUElement* parent);
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUImList"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  void SetSizeX(int32_t size) override;
  void SetSizeY(int32_t size) override;
  int32_t GetSizeX() const override { return SizeX; }
  int32_t GetSizeY() const override { return SizeY; }
  // ElWidth and ElHeight from SizeX, SizeY, ColCount, RowCount and Space; 0 while a count is 0.
  // Then sets the scroll position again to its current value.
  void recomputeCellSize();
  // Writing `ScrollPos`: the image-list behaviour keeps it a whole row within its items; the model stores it.
  virtual void SetScrollPos(int32_t position) { ScrollPos = position; }

  int32_t RowCount = 0;
  int32_t ColCount = 0;
  int32_t Space = 0;
  int32_t ScrollPos = 0;
  int32_t SizeX = 0;
  int32_t SizeY = 0;
  int32_t ElWidth = 0;   // derived; writing it has no effect
  int32_t ElHeight = 0;  // derived; writing it has no effect
  double Scale = 0.0;
};

}  // namespace lu
