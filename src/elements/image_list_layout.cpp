// The image list's grid arithmetic, in 64 bits where a damaged file's counts could overflow.
#include "elements/image_list_layout.h"

#include <algorithm>

namespace lu {

// Stateless helpers that turn grid settings, an item count, a point or a zoom into a scroll row,
// an item index, the next zoom or a fit scale; they share no state, so calls can come in any
// order.
int32_t scrollRowFor(int64_t position, const ImageListGrid& grid, size_t itemCount) {
  if (grid.colCount <= 0) return 0;
  const auto items = static_cast<int64_t>(std::min<size_t>(itemCount, INT32_MAX));
  // Rows are rounded up, so 7 items in 3 columns make 3 rows.
  const int64_t rows = items / grid.colCount + (items % grid.colCount != 0 ? 1 : 0);
  int64_t row = position / grid.colCount;
  // Stops short of scrolling past a full last page: position 6 with 3 columns gives row 2, but
  // with 3 rows and rowCount 2 it is pulled back to row 1.
  if (rows - row < grid.rowCount) row = rows - grid.rowCount;
  if (row < 0) row = 0;
  return static_cast<int32_t>(std::min<int64_t>(row, INT32_MAX));
}

int64_t itemIndexAt(int64_t dx, int64_t dy, const ImageListGrid& grid, int32_t scrollRow, size_t itemCount) {
  const int64_t periodX = int64_t{grid.cellWidth} + grid.space;
  const int64_t periodY = int64_t{grid.cellHeight} + grid.space;
  if (grid.colCount <= 0 || grid.rowCount <= 0 || periodX <= 0 || periodY <= 0 || dx < 0 || dy < 0) return -1;
  const int64_t column = dx / periodX;
  const int64_t row = dy / periodY;
  if (column >= grid.colCount || row >= grid.rowCount) return -1;
  const int64_t index = column + (int64_t{scrollRow} + row) * grid.colCount;
  return index < static_cast<int64_t>(itemCount) ? index : -1;
}

double stepItemZoom(double zoom, bool hovered, double maxZoom) {
  // The check comes before the step, so the zoom can pass maxZoom by less than 0.05.
  if (hovered) return zoom < maxZoom ? zoom + 0.05 : zoom;
  if (zoom > 1) {
    zoom -= 0.1;
    if (zoom < 1) zoom = 1;
  }
  return zoom;
}

double cellFitScale(const ImageListGrid& grid, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  double fit = static_cast<double>(grid.cellWidth) / width;
  // A 100 by 50 cell and a 200 by 200 picture give a width fit of 0.5, which makes the picture 100
  // high, so the fit becomes 0.25.
  if (height * fit > grid.cellHeight) fit = static_cast<double>(grid.cellHeight) / height;
  return fit;
}

}  // namespace lu
