// What the canvas is asked to draw for one scaled and turned picture frame: the point quad, the part of the
// frame, the colours and the draw effect, after the guard that keeps huge or far-off quads within a band
// around the screen by cutting whole frame pixels off the source. Shared by the image element and the
// sprites of the animation frame table, which differ only in how they fill the request.
#pragma once

#include <cstdint>

#include "elements/image_geometry.h"
#include "media/render/render_types.h"

namespace lu {

// The guard band on both axes: vertices stay roughly within it.
constexpr double kQuadGuardLow = -1024;
constexpr double kQuadGuardHigh = 2048;

struct PictureQuadRequest {
  FrameSize frame;     // visible size of one frame
  int pattern = 0;     // frame to draw
  double centreX = 0;  // where the frame's centre goes (the turning point)
  double centreY = 0;
  double width = 0;  // drawn size, before cuts
  double height = 0;
  // Screen pixels per frame pixel, as two factors (the element's extra scale first, then its uniform
  // scale): the cuts divide by them in that order.
  double unitX1 = 1, unitX2 = 1;
  double unitY1 = 1, unitY2 = 1;
  double angleRadians = 0;
  bool turnAlways = false;  // false: an angle of exactly 0 gives the plain rectangle
  uint32_t colour = 0xFFFFFFFFu;
  uint32_t drawFx = 1284;
};

struct PictureQuad {
  bool visible = false;  // false: draw nothing (no frame, zero or non-finite size, everything cut away)
  PointF position;       // P: the turning point, moved by the left and top cuts
  PointF size;           // S: the drawn size after cuts
  PointF pivot;          // O: half the uncut size
  double angleRadians = 0;
  int cutLeft = 0, cutRight = 0, cutTop = 0, cutBottom = 0;  // in frame pixels
  PointQuad quad{};                                          // top-left, top-right, bottom-right, bottom-left
  PatternSelection selection;
  ColorQuad colours{};
  uint32_t drawFx = 0;
};

// Plans one picture draw: position, size and pivot as 32-bit floats, the guard cuts, the source part and
// the quad (turned about P: clockwise on screen for positive angles).
PictureQuad planPictureQuad(const PictureQuadRequest& request);

}  // namespace lu
