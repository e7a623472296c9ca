// A smooth curve of one value over the frame axis, through an animation track's key nodes: the cubic spline
// with parabolically terminated ends (the first and last pieces are parabolas; two nodes give the straight
// line). Evaluated outside the nodes it continues the first or last piece. Used by the frame table builder;
// the numerical work is ALGLIB's, kept out of this header.
#pragma once

#include <memory>
#include <span>

namespace lu {

class KeySpline {
 public:
  KeySpline();
  ~KeySpline();
  KeySpline(KeySpline&&) noexcept;
  KeySpline& operator=(KeySpline&&) noexcept;

  // Builds the curve through (positions[i], values[i]). False, leaving no curve, when there are fewer than
  // two nodes, the counts differ, the positions are not finite and strictly increasing, or a value is not
  // finite.
  bool build(std::span<const double> positions, std::span<const double> values);
  bool valid() const { return impl_ != nullptr; }
  // The curve's value at `position`; 0 when there is no curve.
  double operator()(double position) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lu
