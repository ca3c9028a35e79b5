// tarvex-lug --sweep: one or two inputs of a lug over a grid, checked on all
// cores, written as CSV or JSON, and with --svg a plot.
#ifndef TARVEX_TOOLS_LUG_SWEEP_H
#define TARVEX_TOOLS_LUG_SWEEP_H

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
