// The guard cuts and the quad of one picture draw. The left and top cuts keep one frame pixel more than
// needed, so they never reach into the band. The right and bottom cuts take one more than needed, which for
// ordinary scales only removes a pixel beyond the screen; for frame pixels wider than about 680 screen
// pixels that extra pixel would be on screen, so those cuts are capped to never reach the visible screen.
#include "elements/picture_quad.h"

#include <algorithm>
#include <cmath>

namespace lu {
namespace {

// A cut of round(excess / a / b) + adjust frame pixels, kept within 0 .. limit.
int cutPixels(double excess, double a, double b, int adjust, int limit) {
  const double pixels = std::nearbyint(excess / a / b) + adjust;
  if (!(pixels > 0)) return 0;  // also NaN
  return pixels >= limit ? limit : static_cast<int>(pixels);
}

// At most the frame pixels that lie wholly right of (below) the visible screen edge `screenEdge`.
int capToOffScreen(int cut, double farEdge, double screenEdge, double unit) {
  const double offScreen = std::floor((farEdge - screenEdge) / unit);
  if (!(offScreen >= 0)) return 0;
  return offScreen < cut ? static_cast<int>(offScreen) : cut;
}

bool finite(PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

PictureQuad planPictureQuad(const PictureQuadRequest& r) {
  PictureQuad out;
  out.colours = colorQuad(r.colour);
  out.drawFx = r.drawFx;
  out.angleRadians = r.angleRadians;
  if (r.frame.width <= 0 || r.frame.height <= 0) return out;

  PointF p{static_cast<float>(r.centreX), static_cast<float>(r.centreY)};
  PointF s{static_cast<float>(r.width), static_cast<float>(r.height)};
  const PointF o{s.x * 0.5f, s.y * 0.5f};
  if (!finite(p) || !finite(s) || s.x == 0 || s.y == 0 || !std::isfinite(r.angleRadians)) return out;

  const double unitX = r.unitX1 * r.unitX2;
  const double unitY = r.unitY1 * r.unitY2;
  const double left = double{p.x} - o.x, right = double{p.x} + o.x;
  const double top = double{p.y} - o.y, bottom = double{p.y} + o.y;
  if (left < kQuadGuardLow)
    out.cutLeft = cutPixels(kQuadGuardLow - left, r.unitX1, r.unitX2, -1, r.frame.width);
  if (right > kQuadGuardHigh) {
    out.cutRight = cutPixels(right - kQuadGuardHigh, r.unitX1, r.unitX2, 1, r.frame.width);
    out.cutRight = capToOffScreen(out.cutRight, right, kBackBufferWidth, unitX);
  }
  if (top < kQuadGuardLow)
    out.cutTop = cutPixels(kQuadGuardLow - top, r.unitY1, r.unitY2, -1, r.frame.height);
  if (bottom > kQuadGuardHigh) {
    out.cutBottom = cutPixels(bottom - kQuadGuardHigh, r.unitY1, r.unitY2, 1, r.frame.height);
    out.cutBottom = capToOffScreen(out.cutBottom, bottom, kBackBufferHeight, unitY);
  }

  const int srcWidth = r.frame.width - out.cutLeft - out.cutRight;
  const int srcHeight = r.frame.height - out.cutTop - out.cutBottom;
  if (srcWidth <= 0 || srcHeight <= 0) return out;  // the whole frame lies beyond the band

  p.x = static_cast<float>(p.x + out.cutLeft * r.unitX1 * r.unitX2);
  s.x = static_cast<float>(s.x - (out.cutLeft + out.cutRight) * r.unitX1 * r.unitX2);
  p.y = static_cast<float>(p.y + out.cutTop * r.unitY1 * r.unitY2);
  s.y = static_cast<float>(s.y - (out.cutTop + out.cutBottom) * r.unitY1 * r.unitY2);
  out.position = p;
  out.size = s;
  out.pivot = o;
  out.selection = PatternSelection{r.pattern, out.cutLeft, out.cutTop, srcWidth, srcHeight, false, false};

  if (r.angleRadians == 0 && !r.turnAlways) {
    const float l = p.x - o.x, t = p.y - o.y;
    out.quad = rectQuad(l, t, l + s.x, t + s.y);
  } else {
    const double c = std::cos(r.angleRadians), n = std::sin(r.angleRadians);
    const double xs[4] = {-o.x, double{s.x} - o.x, double{s.x} - o.x, -o.x};
    const double ys[4] = {-o.y, -o.y, double{s.y} - o.y, double{s.y} - o.y};
    for (int i = 0; i < 4; ++i) {
      out.quad[i] = PointF{static_cast<float>(xs[i] * c - ys[i] * n + p.x),
                           static_cast<float>(ys[i] * c + xs[i] * n + p.y)};
    }
  }
  out.visible = finite(out.quad[0]) && finite(out.quad[1]) && finite(out.quad[2]) && finite(out.quad[3]);
  return out;
}

}  // namespace lu
