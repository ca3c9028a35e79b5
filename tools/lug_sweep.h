// tarvex-lug --sweep: one or two inputs of a lug over a grid, checked on all
// cores, written as CSV or JSON, and with --svg a plot.
#ifndef TARVEX_TOOLS_LUG_SWEEP_H
#define TARVEX_TOOLS_LUG_SWEEP_H

#include <functional>
#include <cstddef>
#include <string>
#include <vector>

#include "tarvex/lug_study.h"

namespace tarvex_cli {

struct SweepRequest {
  std::string source;   // the input's name, for the plot's caption
  std::string output;   // "" for standard output
  std::string format;   // csv or json ("" from the output's extension, else csv)
  std::string svg;      // the plot, "" for none
  std::vector<tarvex_lug_sweep_axis> axes;  // one or two
  double target = 0.0;  // the target line and contour, and the solution marked
  unsigned jobs = 0;    // 0: all cores
  bool strict = false;  // exit 3 when a point is not checked or has a warning
  // The check's settings at every point: the run's and the lug's own.
  tarvex_lug_check_options check_options = tarvex_lug_default_check_options();
  // The axes are in the lug's declared units; the analysis runs in its
  // consistent ones (a load in kN is run in MPa*mm^2). Between the two for
  // axis k, and each axis's unit symbol ("" for none: the kind in words).
  std::function<double(std::size_t, double)> to_analysis = [](std::size_t, double v) { return v; };
  std::function<double(std::size_t, double)> to_shown = [](std::size_t, double v) { return v; };
  std::vector<std::string> units;
};

// The largest grid a sweep takes (usage error beyond it): its table is
// written a block at a time, in bounded memory; a plot holds every point,
// and takes fewer.
inline constexpr std::size_t kSweepPoints = 100'000'000;
inline constexpr std::size_t kSweepPlotPoints = 1'000'000;

// Runs the sweep of `lug`; the outputs appear complete or not at all.
// Throws BadInput, IoFailure.
int RunSweep(const tarvex_lug_inputs& lug, const SweepRequest& request);

// The plot of a sweep as a self-contained SVG page.
std::string SweepSvg(const tarvex_lug_inputs& lug, const SweepRequest& request,
                     const std::vector<tarvex_lug_sweep_point>& points);

}  // namespace tarvex_cli

#endif  // TARVEX_TOOLS_LUG_SWEEP_H
