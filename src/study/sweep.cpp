// Sweeps of one or two inputs over a grid of values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "study/study_inputs.h"
#include "tarvex/lug_study.h"

namespace {

using namespace Tarvex::study_detail;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The helpers below rely on this: a count of at least 1 keeps count - 1 and the modulo by count
// valid, and a usable input has a non-null member. lo may exceed hi, in which case the axis runs
// downwards.
bool AxisValid(const tarvex_lug_inputs& lug,
               const tarvex_lug_sweep_axis& axis) noexcept {
  return InputUsable(lug, axis.input) && std::isfinite(axis.lo) &&
         std::isfinite(axis.hi) && axis.count >= 1;
}

// Value i of the axis: lo and hi exact at the ends, evenly between.
double AxisValue(const tarvex_lug_sweep_axis& axis, std::size_t i) noexcept {
  // Tested before the last index, so an axis with one value gives lo and never reaches the
  // division by m = 0.
  if (i == 0) return axis.lo;
  const auto last = static_cast<std::size_t>(axis.count) - 1;
  if (i == last) return axis.hi;
  // Weighted ends rather than lo plus steps: 0.1 .. 0.5 in 3 gives 0.3, not
  // 0.30000000000000004.
  const auto k = static_cast<double>(i);
  // The weights m - k and k add up to m. For 0 to 10 in 5 values, i = 1 gives (0 x 3 + 10 x 1) / 4
  // = 2.5.
  const auto m = static_cast<double>(last);
  return (axis.lo * (m - k) + axis.hi * k) / m;
}

// Zero always means a refused grid, since a valid axis has at least one value. The callers use it
// as their only validity check.
std::size_t Size(const tarvex_lug_inputs* lug, const tarvex_lug_sweep_axis* x,
                 const tarvex_lug_sweep_axis* y) noexcept {
  if (lug == nullptr || x == nullptr || !AxisValid(*lug, *x)) return 0;
  if (y == nullptr) return static_cast<std::size_t>(x->count);
  // Two axes on the same input are refused: the y value would overwrite the x value at every
  // point.
  if (!AxisValid(*lug, *y) || y->input == x->input) return 0;
  return static_cast<std::size_t>(x->count) * static_cast<std::size_t>(y->count);
}

// The inputs at one point of a valid grid; y_value NaN in a 1-D sweep.
tarvex_lug_inputs PointInputs(const tarvex_lug_inputs& lug,
                              const tarvex_lug_sweep_axis& x,
                              const tarvex_lug_sweep_axis* y,
                              std::size_t index, double& x_value,
                              double& y_value) noexcept {
  // Changes go to a copy, so each point starts from the lug as given and nothing carries over from
  // the point before.
  tarvex_lug_inputs in = lug;
  const auto nx = static_cast<std::size_t>(x.count);
  // x runs fastest. With 4 x values, index 6 is x value 2 (6 % 4) of y value 1 (6 / 4).
  x_value = AxisValue(x, index % nx);
  in.*StudiedMember(x.input) = x_value;
  y_value = kNaN;
  if (y != nullptr) {
    y_value = AxisValue(*y, index / nx);
    in.*StudiedMember(y->input) = y_value;
  }
  return in;
}

}  // namespace

extern "C" {

size_t tarvex_lug_sweep_size(const tarvex_lug_inputs* lug,
                             const tarvex_lug_sweep_axis* x,
                             const tarvex_lug_sweep_axis* y) {
  return Size(lug, x, y);
}

int tarvex_lug_sweep_inputs(const tarvex_lug_inputs* lug,
                            const tarvex_lug_sweep_axis* x,
                            const tarvex_lug_sweep_axis* y, size_t index,
                            tarvex_lug_inputs* out) {
  // A refused grid has size 0, so this one comparison also turns away null or invalid arguments
  // before they are dereferenced below.
  if (out == nullptr || index >= Size(lug, x, y)) return 0;
  double xv = 0.0;
  double yv = 0.0;
  *out = PointInputs(*lug, *x, y, index, xv, yv);
  return 1;
}

size_t tarvex_lug_sweep(const tarvex_lug_inputs* lug,
                        const tarvex_lug_sweep_axis* x,
                        const tarvex_lug_sweep_axis* y, size_t first,
                        size_t count, tarvex_lug_sweep_point* out) {
  return tarvex_lug_sweep_with(lug, x, y, first, count, out, nullptr);
}

// Fills out[0] onwards with grid points first, first + 1 and so on, and returns how many were
// written. A point depends only on its index, so a large grid can be done in pieces, advancing
// first by the returned count until 0 comes back.
size_t tarvex_lug_sweep_with(const tarvex_lug_inputs* lug,
                             const tarvex_lug_sweep_axis* x,
                             const tarvex_lug_sweep_axis* y, size_t first,
                             size_t count, tarvex_lug_sweep_point* out,
                             const tarvex_lug_check_options* options) {
  const std::size_t size = Size(lug, x, y);
  if (out == nullptr || first >= size) return 0;
  // Compared with what remains rather than as first + count, which could wrap. The test above
  // keeps first below size, so the subtraction cannot wrap either. Size 12, first 10 and count 5
  // leave 2 points.
  if (count > size - first) count = size - first;
  for (std::size_t i = 0; i < count; ++i) {
    tarvex_lug_sweep_point& p = out[i];
    const tarvex_lug_inputs in = PointInputs(*lug, *x, y, first + i, p.x, p.y);
    const tarvex_lug_check_result r = tarvex_lug_check_with(&in, options);
    // The margin is copied whatever the status, so a reader must look at the status before using
    // it.
    p.margin = r.margin;
    p.status = r.status;
    p.governing = r.governing;
    p.findings = r.findings;
  }
  return count;
}

}  // extern "C"
