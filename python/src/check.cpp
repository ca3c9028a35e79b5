// The engineering check for Python: one lug, or arrays of lugs on all cores,
// through tarvex_lug_check and tarvex_lug_check_batch.
#include "bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "batch.h"
#include "tables.h"
#include "tarvex/lug_check.h"

namespace py = pybind11;

namespace tarvex_python {

namespace {

// (value, name) for each value of 0 .. 15 that a naming function names.
template <typename Name>
py::tuple Names(Name name) {
  py::list names;
  for (std::int32_t i = 0; i < 16; ++i) {
    if (const char* n = name(i)) names.append(py::make_tuple(i, n));
  }
  return py::tuple(names);
}

py::tuple Findings() {
  py::list findings;
  for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
    const auto f = static_cast<tarvex_lug_finding>(code);
    findings.append(py::make_tuple(code, tarvex_lug_finding_name(f),
                                   static_cast<int>(tarvex_lug_finding_severity(f)),
                                   tarvex_lug_finding_meaning(f)));
  }
  return py::tuple(findings);
}

// The fields of tarvex_lug_check_result that the package hands out, flat,
// with the record's fields after them at their place inside the struct:
// (size, ((name, format, offset), ...)).
py::tuple CheckLayout() {
  py::list fields;
  for (const CheckField& f : kCheckFields) {
    fields.append(py::make_tuple(std::string(f.name), std::string(f.format), f.offset));
  }
  const tarvex_lug_result probe{};
  const char* base = reinterpret_cast<const char*>(&probe);
  for (const RecordField& f : kRecord) {
    const char* at = f.IsSwitch() ? reinterpret_cast<const char*>(&(probe.*f.integer))
                                  : reinterpret_cast<const char*>(&(probe.*f.real));
    fields.append(py::make_tuple(
        std::string(f.name), f.IsSwitch() ? "=i4" : "=f8",
        offsetof(tarvex_lug_check_result, record) + static_cast<std::size_t>(at - base)));
  }
  return py::make_tuple(sizeof(tarvex_lug_check_result), py::tuple(fields));
}

template <typename Write>
std::string Sentence(Write write) {
  std::string text(write(nullptr, 0), '\0');
  write(text.data(), text.size() + 1);
  return text;
}

}  // namespace

// (record, status, governing, reserve_factor, findings mask, (p_bru, p_tu,
// p_tru on the ultimate and the yield basis), ((code, message), ...),
// governing message).
py::tuple CheckTuple(const tarvex_lug_check_result& c) {
  py::list messages;
  for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
    const auto f = static_cast<tarvex_lug_finding>(code);
    if (!tarvex_lug_has_finding(&c, f)) continue;
    messages.append(py::make_tuple(code, Sentence([&](char* buf, std::size_t n) {
                                     return tarvex_lug_finding_message(f, &c, buf, n);
                                   })));
  }
  const std::string governing = Sentence([&](char* buf, std::size_t n) {
    return tarvex_lug_governing_message(&c, buf, n);
  });
  return py::make_tuple(
      RecordTuple(c.record), c.status, c.governing, c.reserve_factor, c.findings,
      py::make_tuple(c.shear_bearing.ultimate, c.shear_bearing.yield, c.net_tension.ultimate,
                     c.net_tension.yield, c.transverse.ultimate, c.transverse.yield),
      py::tuple(messages), governing);
}

namespace {

// compression: a tarvex_lug_compression value, checked by the package.
tarvex_lug_check_options Options(std::int32_t compression) {
  tarvex_lug_check_options options = tarvex_lug_default_check_options();
  options.compression = compression;
  return options;
}

// values: the 38 inputs in order, checked and converted by the package.
py::tuple CheckOne(const py::sequence& values, std::int32_t compression) {
  const tarvex_lug_inputs in = InputsFrom(values);
  const tarvex_lug_check_options options = Options(compression);
  return CheckTuple(tarvex_lug_check_with(&in, &options));
}

// The batch entry of each compression setting (an entry takes no state).
template <std::int32_t kCompression>
std::size_t CheckBatch(const tarvex_lug_inputs* inputs, void* results, std::size_t count) {
  const tarvex_lug_check_options options = Options(kCompression);
  return tarvex_lug_check_batch_with(inputs, static_cast<tarvex_lug_check_result*>(results),
                                     count, &options);
}

void CheckArrays(const py::sequence& values, const std::vector<py::ssize_t>& shape,
                 unsigned threads, py::array checks, std::int32_t compression) {
  RunArrays(values, shape, threads, checks,
            compression == TARVEX_LUG_COMPRESSION_AS_TENSION
                ? &CheckBatch<TARVEX_LUG_COMPRESSION_AS_TENSION>
                : &CheckBatch<TARVEX_LUG_COMPRESSION_REFUSE>,
            sizeof(tarvex_lug_check_result));
}

}  // namespace

void DefineCheck(py::module_& m) {
  m.attr("FINDINGS") = Findings();
  m.attr("STATUS_NAMES") = Names(tarvex_lug_status_name);
  m.attr("GOVERNING_NAMES") = Names(tarvex_lug_governing_name);
  m.attr("SEVERITY_NAMES") = Names(tarvex_lug_severity_name);
  m.attr("COMPRESSION_NAMES") = Names(tarvex_lug_compression_name);
  m.attr("CHECK_LAYOUT") = CheckLayout();
  m.def("check_one", &CheckOne, py::arg("values"), py::arg("compression") = 0,
        "The check of one lug from the 38 checked inputs in order.");
  m.def("check_arrays", &CheckArrays, py::arg("values"), py::arg("shape"),
        py::arg("threads"), py::arg("checks"), py::arg("compression") = 0,
        "Fills `checks` (CHECK_LAYOUT elements of the broadcast shape) with the "
        "checks of the 38 checked inputs (scalars or arrays of that shape), on up "
        "to `threads` threads.");
}

}  // namespace tarvex_python
