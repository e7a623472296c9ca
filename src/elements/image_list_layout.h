// The arithmetic of the image list's grid, free of elements and drawing: the scroll row a requested scroll
// position settles on, the item under a point, the hover zoom step, and the scale and centre an item is
// drawn with in its cell.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lu {

struct ImageListGrid {
  int32_t colCount = 0;
  int32_t rowCount = 0;
  int32_t space = 0;
  int32_t cellWidth = 0;  // ElWidth
  int32_t cellHeight = 0;
};

// The scroll row for a requested scroll position (an item index): the row of that item, but no further
// down than leaves `rowCount` rows showing, and never above row 0. Row 0 while there are no columns.
int32_t scrollRowFor(int64_t position, const ImageListGrid& grid, size_t itemCount);

// The item index under (dx, dy), measured from the list's top-left corner inside its box, with the grid
// scrolled to `scrollRow`; -1 when the point is not over a cell (the gap after the last column or row, a
// grid without cells) or no item sits there.
int64_t itemIndexAt(int64_t dx, int64_t dy, const ImageListGrid& grid, int32_t scrollRow, size_t itemCount);

// One process step of an item's zoom: the hovered item grows by 0.05 while below `maxZoom`, the others
// shrink by 0.1 back to 1.
double stepItemZoom(double zoom, bool hovered, double maxZoom);

// The scale that fits a picture of `width` by `height` into a cell: the cell width over the picture width,
// or the cell height over the picture height when the height would then not fit. 0 for an empty picture.
double cellFitScale(const ImageListGrid& grid, int width, int height);

}  // namespace lu
