// KeySpline over ALGLIB's spline1dbuildcubic with boundary type 0 (parabolically terminated) on both sides.
// Inputs are checked here first, so ALGLIB's own argument errors (which it throws) never happen; its
// exceptions are still caught, since a curve that cannot be built only means the values move linearly.
#include "elements/key_spline.h"

#include <interpolation.h>

#include <cmath>

namespace lu {

struct KeySpline::Impl {
  alglib::spline1dinterpolant curve;
};

KeySpline::KeySpline() = default;
KeySpline::~KeySpline() = default;
KeySpline::KeySpline(KeySpline&&) noexcept = default;
KeySpline& KeySpline::operator=(KeySpline&&) noexcept = default;

bool KeySpline::build(std::span<const double> positions, std::span<const double> values) {
  impl_.reset();
  const size_t n = positions.size();
  if (n < 2 || values.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(positions[i]) || !std::isfinite(values[i])) return false;
    if (i > 0 && !(positions[i] > positions[i - 1])) return false;
  }
  try {
    alglib::real_1d_array x, y;
    x.setcontent(static_cast<alglib::ae_int_t>(n), positions.data());
    y.setcontent(static_cast<alglib::ae_int_t>(n), values.data());
    auto impl = std::make_unique<Impl>();
    alglib::spline1dbuildcubic(x, y, static_cast<alglib::ae_int_t>(n), 0, 0.0, 0, 0.0, impl->curve);
    impl_ = std::move(impl);
  } catch (...) {
    return false;
  }
  return true;
}

double KeySpline::operator()(double position) const {
  if (!impl_) return 0;
  return alglib::spline1dcalc(impl_->curve, position);
}

}  // namespace lu
