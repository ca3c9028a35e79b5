// Studies for Python: the value of one input that gives a target margin
// (tarvex_lug_solve) and sweeps of one or two inputs over a grid
// (tarvex_lug_sweep, split among threads with the interpreter lock released).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bindings.h"
#include "tarvex/lug_study.h"

namespace py = pybind11;

namespace tarvex_python {

namespace {

py::tuple Studied() {
  py::list names;
  for (std::int32_t i = 0; i < TARVEX_LUG_INPUT_COUNT; ++i) {
    if (const char* name = tarvex_lug_study_input_name(i)) names.append(py::str(name));
  }
  return py::tuple(names);
}

py::tuple SolveStatusNames() {
  py::list names;
  for (std::int32_t i = 0; const char* name = tarvex_lug_solve_status_name(i); ++i) {
    names.append(py::make_tuple(i, name));
  }
  return py::tuple(names);
}

// lo and hi NaN: the default range. Returns the solve result's fields and
// the check at the solution (at lo when there is none).
py::dict Solve(const py::sequence& values, std::int32_t input, double target_margin, double lo,
               double hi, std::int32_t scan_points, std::int32_t compression,
               bool within_method) {
  const tarvex_lug_inputs in = InputsFrom(values);
  tarvex_lug_solve_request request = tarvex_lug_solve_default_request(input, target_margin);
  if (!std::isnan(lo) || !std::isnan(hi)) {
    request.lo = lo;
    request.hi = hi;
  }
  if (scan_points != 0) request.scan_points = scan_points;
  request.check_options.compression = compression;
  request.within_method = within_method ? 1 : 0;
  tarvex_lug_solve_result r;
  {
    py::gil_scoped_release unlocked;
    r = tarvex_lug_solve(&in, &request);
  }
  py::dict out;
  out["status"] = r.status;
  out["rule"] = r.rule;
  out["crossings"] = r.crossings;
  out["direction"] = r.direction;
  out["jump"] = r.jump != 0;
  out["iterations"] = r.iterations;
  out["evaluations"] = r.evaluations;
  out["value"] = r.value;
  out["margin"] = r.margin;
  out["governing"] = r.governing;
  out["lo"] = r.lo;
  out["hi"] = r.hi;
  out["margin_lo"] = r.margin_lo;
  out["margin_hi"] = r.margin_hi;
  out["status_lo"] = r.status_lo;
  out["status_hi"] = r.status_hi;
  out["check"] = CheckTuple(r.check);
  out["method_edge"] = r.method_edge != 0;
  out["set_aside_findings"] = r.set_aside_findings;
  return out;
}

tarvex_lug_sweep_axis Axis(const py::tuple& axis) {
  return {axis[0].cast<std::int32_t>(), axis[1].cast<double>(), axis[2].cast<double>(),
          axis[3].cast<std::int32_t>()};
}

// x, y: (input, lo, hi, count), y None for a 1-D sweep. Returns the points
// as (x, y, margin, status, governing, findings) arrays in grid order (x
// fastest), or None when the grid is not a valid one.
py::object Sweep(const py::sequence& values, const py::tuple& x_axis, const py::object& y_axis,
                 unsigned threads, std::int32_t compression) {
  const tarvex_lug_inputs in = InputsFrom(values);
  tarvex_lug_check_options options = tarvex_lug_default_check_options();
  options.compression = compression;
  const tarvex_lug_sweep_axis x = Axis(x_axis);
  tarvex_lug_sweep_axis y_storage{};
  const tarvex_lug_sweep_axis* y = nullptr;
  if (!y_axis.is_none()) {
    y_storage = Axis(y_axis.cast<py::tuple>());
    y = &y_storage;
  }
  const std::size_t size = tarvex_lug_sweep_size(&in, &x, y);
  if (size == 0) return py::none();
  std::vector<tarvex_lug_sweep_point> points(size);
  {
    py::gil_scoped_release unlocked;
    const std::size_t parts = std::clamp<std::size_t>(threads, 1, (size + 255) / 256);
    auto run = [&](std::size_t part) {
      const std::size_t first = size * part / parts;
      const std::size_t last = size * (part + 1) / parts;
      tarvex_lug_sweep_with(&in, &x, y, first, last - first, points.data() + first, &options);
    };
    std::vector<std::thread> pool;
    std::size_t part = 1;
    for (; part < parts; ++part) {
      try {
        pool.emplace_back(run, part);
      } catch (const std::exception&) {
        break;  // no more threads: this one does the rest
      }
    }
    for (std::size_t rest = part; rest < parts; ++rest) run(rest);
    run(0);
    for (std::thread& t : pool) t.join();
  }
  const auto n = static_cast<py::ssize_t>(size);
  py::array_t<double> xs(n), ys(n), margin(n);
  py::array_t<std::int32_t> status(n), governing(n);
  py::array_t<std::uint64_t> findings(n);
  for (std::size_t i = 0; i < size; ++i) {
    const tarvex_lug_sweep_point& p = points[i];
    const auto k = static_cast<py::ssize_t>(i);
    xs.mutable_at(k) = p.x;
    ys.mutable_at(k) = p.y;
    margin.mutable_at(k) = p.margin;
    status.mutable_at(k) = p.status;
    governing.mutable_at(k) = p.governing;
    findings.mutable_at(k) = p.findings;
  }
  return py::make_tuple(xs, ys, margin, status, governing, findings);
}

}  // namespace

void DefineStudy(py::module_& m) {
  m.attr("STUDIED_INPUTS") = Studied();
  m.attr("SOLVE_STATUS_NAMES") = SolveStatusNames();
  m.def("solve", &Solve, py::arg("values"), py::arg("input"), py::arg("target_margin"),
        py::arg("lo"), py::arg("hi"), py::arg("scan_points"), py::arg("compression") = 0,
        py::arg("within_method") = false,
        "tarvex_lug_solve of one lug from the 38 checked inputs in order.");
  m.def("sweep", &Sweep, py::arg("values"), py::arg("x"), py::arg("y"), py::arg("threads"),
        py::arg("compression") = 0,
        "tarvex_lug_sweep of one lug over the grid of x (and y), on up to `threads` threads.");
}

}  // namespace tarvex_python
