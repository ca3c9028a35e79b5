// tarvex-lug solve, and the command line of the studies.
#include "lug_solve.h"
#include "lug_text.h"

#include "lug_check_output.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "lug_envelope.h"
#include "lug_files.h"
#include "lug_input.h"
#include "lug_report.h"
#include "lug_sweep.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_fields.h"

namespace tarvex_cli {
namespace {

constexpr const char* kStudyNotes = R"(
SOLVE
  tarvex-lug solve lug.json --for INPUT --target-margin M [--range LO:HI]
  finds the value of INPUT at which the checked margin of the lug is M, to
  full double precision (TOMS 748, then down to two neighbouring doubles: the
  value given is the one whose margin is at or above M). Every other input
  is as in the file. INPUT is one of: ftu, fty, hole_dia, head_radius,
  thickness, hole_offset_axial, hole_offset_lateral, side_angle_1,
  side_angle_2, margin_factor_1, margin_factor_2, load_magnitude_in,
  load_angle_in (load_mode 0), load_axial_in, load_transverse_in
  (load_mode 1). The allowable load at the lug's angle is
  --for load_magnitude_in --target-margin 0.
  Without --range: v/64 .. 64 v for a size, strength or margin factor of
  value v; 0 .. 64 F for a load (F the lug's load); -R .. R for an offset.
  Where the margin crosses M more than once in the range (it is not
  monotonic there), the value given is the least one (a size, strength,
  offset or angle: the least thickness or diameter) or, for a load or a
  margin factor, the first one going out from zero (the largest load the lug
  takes); the output says how many crossings there are. A value at which the
  check claims no margin (status not checked) is never a solution. No
  solution in the range: status no_solution with the margins at both ends,
  exit status 0.
  --within-method searches only where the check raises no warning either:
  the least value that meets the target without one (where the margin meets
  it at the edge of that region, the edge, said so), or no_solution naming
  the warnings that bound the region. --strict exits with 3 when there is no
  solution or the solution has a status other than checked or any warning.
  text (default, six significant figures as the report): the value, the
  margin and what governs there, the rule, the iterations, the findings at
  the solution. json (every digit): an object with input, value, margin,
  governing, status (solved or no_solution), iterations, findings, the
  range, the margins at its ends, the crossings, method_edge and set_aside
  (the warnings set aside within the method). csv: the same as one row.

SWEEP
  tarvex-lug lug.json --sweep INPUT=LO:HI:N [--sweep INPUT2=LO:HI:N]
  checks the lug at N values of INPUT from LO to HI (a grid, for two inputs,
  the first varying fastest), on all cores, and writes one row per point:
  the input values, margin, status, governing, findings (csv, the default,
  or json). --svg FILE draws the margin against the input with the target
  line (--target-margin, default 0), the governing mode by colour and the
  solution marked; for two inputs a map of the margin with the target
  contour. Axis labels give each input's kind of unit; none is converted.
  --strict exits with 3 when a point has a status other than checked or any
  warning.

ENVELOPE
  tarvex-lug cases.csv --envelope [--target-margin M]
  groups the cases of a table by lug (a "lug" column, else the material and
  outline columns) and gives per lug the critical case (least checked
  margin; a "case" column names the cases, else their numbers), its margin
  and governing mode, the number of cases, of those below the target, and of
  those the method does not cover (text: their names, up to
  --keep-not-checked per lug). Worst lug first (lugs with no checked case,
  then by margin). The table is read once, in memory that grows with the
  number of lugs, not of cases. Text at six significant figures; csv and
  json (every digit): lug, critical_case, margin, governing, cases,
  below_target, not_checked. --strict exits with 3 when a lug has no checked
  case, a case the method does not cover, or a critical case with a
  warning.

COMPRESSION
  --compression as_tension, on every command: an axial component toward
  the base is analysed as the tensile one of the same size, with a warning
  (see tarvex-lug --help, LOAD SIGNS); refuse (the default) claims no
  margin for it.
)";

struct StudyOptions {
  std::string input;
  std::string output;
  std::string format;
  std::string svg;
  std::string for_input;
  std::string range;
  std::vector<std::string> sweeps;
  double target = 0.0;
  bool target_given = false;
  bool envelope = false;
  bool strict = false;
  bool within_method = false;
  std::string compression;
  unsigned jobs = 0;
  std::size_t keep_not_checked = 20;
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return s;
}

std::string Extension(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(path.substr(dot + 1));
}

Format ChooseFormat(const std::string& format, const std::string& output,
                    Format fallback) {
  std::string name = format;
  if (name.empty()) {
    const std::string ext = Extension(output);
    if (ext == "json" || ext == "csv") name = ext;
    if (ext == "txt") name = "text";
  }
  if (name == "json") return Format::kJson;
  if (name == "csv") return Format::kCsv;
  if (name == "text") return Format::kText;
  return fallback;
}

double Number(std::string_view text, const std::string& what) {
  double v = 0.0;
  if (!ParseReal(Trimmed(text), v) || !std::isfinite(v)) {
    throw BadInput(fmt::format("{}: {} is not a finite number", what, Quoted(text)));
  }
  return v;
}

// One lug from a JSON file.
tarvex_lug_inputs ReadOneLug(const std::string& path) {
  InputFile input(path);
  const std::string ext = Extension(path);
  if (ext == "csv") {
    throw BadInput(fmt::format("{}: a study reads one lug as JSON", input.name()));
  }
  JsonReader reader(input);
  if (reader.batch()) {
    throw BadInput(fmt::format("{}: a study takes one lug; this is an array of lugs",
                               input.name()));
  }
  Chunk chunk;
  if (!reader.Read(chunk, 1) || chunk.count != 1) {
    throw BadInput(fmt::format("{}: no lug", input.name()));
  }
  Case c;
  reader.Get(chunk, 0, c);
  Chunk rest;
  while (reader.Read(rest, 1)) {
  }
  return c.inputs;
}

// "LO:HI".
void ParseRange(const std::string& text, double& lo, double& hi) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) {
    throw BadInput(fmt::format("--range {}: expected LO:HI", Quoted(text)));
  }
  lo = Number(std::string_view(text).substr(0, colon), "--range");
  hi = Number(std::string_view(text).substr(colon + 1), "--range");
  if (!(lo < hi)) {
    throw BadInput(fmt::format("--range {}: LO must be less than HI", Quoted(text)));
  }
}

// "INPUT=LO:HI:N".
tarvex_lug_sweep_axis ParseSweep(const std::string& text, const tarvex_lug_inputs& lug) {
  const auto equals = text.find('=');
  const auto colon1 = text.find(':', equals == std::string::npos ? 0 : equals);
  const auto colon2 =
      colon1 == std::string::npos ? std::string::npos : text.find(':', colon1 + 1);
  if (equals == std::string::npos || colon1 == std::string::npos ||
      colon2 == std::string::npos) {
    throw BadInput(fmt::format("--sweep {}: expected INPUT=LO:HI:N", Quoted(text)));
  }
  const std::string_view all(text);
  tarvex_lug_sweep_axis axis{};
  axis.input = StudiedInput(Trimmed(all.substr(0, equals)), lug);
  axis.lo = Number(all.substr(equals + 1, colon1 - equals - 1), "--sweep");
  axis.hi = Number(all.substr(colon1 + 1, colon2 - colon1 - 1), "--sweep");
  std::int32_t n = 0;
  if (!ParseSwitch(Trimmed(all.substr(colon2 + 1)), n) || n < 2 || n > 100000) {
    throw BadInput(fmt::format("--sweep {}: N must be a whole number from 2 to 100000",
                               Quoted(text)));
  }
  axis.count = n;
  if (!(axis.lo < axis.hi)) {
    throw BadInput(fmt::format("--sweep {}: LO must be less than HI", Quoted(text)));
  }
  return axis;
}

std::string StatusWords(std::int32_t status) {
  const char* name = tarvex_lug_status_name(status);
  return name != nullptr ? name : "unknown";
}

std::string GoverningName(std::int32_t governing) {
  const char* name = tarvex_lug_governing_name(governing);
  return name != nullptr ? name : "none";
}

std::string GoverningSentence(const tarvex_lug_check_result& check) {
  const std::size_t n = tarvex_lug_governing_message(&check, nullptr, 0);
  std::string s(n, '\0');
  tarvex_lug_governing_message(&check, s.data(), n + 1);
  return s;
}

std::string EndText(double x, double margin, std::int32_t status) {
  if (status == TARVEX_LUG_STATUS_CHECKED) {
    return fmt::format("at {}: margin {}", TextNumber(x), TextNumber(margin));
  }
  return fmt::format("at {}: no margin ({})", TextNumber(x), StatusWords(status));
}

std::string RuleWords(const tarvex_lug_solve_result& r) {
  if (r.rule == TARVEX_LUG_SOLVE_NEAREST_ZERO) {
    return "the first crossing going out from zero (the largest value the lug takes)";
  }
  return "the least value at which the margin meets the target";
}

namespace {
// The findings at a solution as indented report lines, most severe first.
std::string SolutionFindings(const tarvex_lug_check_result& check) {
  std::string out;
  for (const std::string& line : FindingLines(check)) out += "  " + line + "\n";
  return out;
}
}  // namespace

std::string SolveText(const tarvex_lug_solve_result& r, const std::string& name,
                      double target) {
  std::string out = fmt::format(
      "tarvex-lug solve: {} for a checked margin of {}, in {} .. {}\n", name,
      TextNumber(target), TextNumber(r.lo), TextNumber(r.hi));
  if (r.status != TARVEX_LUG_SOLVE_SOLVED) {
    out += fmt::format("  no solution: the checked margin does not meet {} in the range\n",
                       TextNumber(target));
    out += "  " + EndText(r.lo, r.margin_lo, r.status_lo) + "\n";
    out += "  " + EndText(r.hi, r.margin_hi, r.status_hi) + "\n";
    if (r.set_aside_findings != 0) {
      out += fmt::format("  within the method: set aside where the check warns ({})\n",
                         FindingCodes(r.set_aside_findings));
    }
    return out;
  }
  const std::string_view unit = UnitWords(r.input);
  out += fmt::format("  {} = {}{}\n", name, TextNumber(r.value),
                     unit.empty() ? "" : fmt::format(" ({})", unit));
  out += fmt::format("  margin {} (reserve factor {}), {}\n", TextNumber(r.margin),
                     TextNumber(r.check.reserve_factor), GoverningSentence(r.check));
  out += fmt::format("  the margin {} through the target here\n",
                     r.direction > 0 ? "rises" : "falls");
  if (r.crossings > 1) {
    out += fmt::format(
        "  the margin is not monotonic in the range: it crosses the target {} times;\n"
        "  given is {}\n",
        r.crossings, RuleWords(r));
  }
  if (r.jump != 0) {
    out += "  the margin jumps across the target here rather than passing through it\n";
  }
  if (r.method_edge != 0) {
    out += fmt::format(
        "  the edge of the method: the margin is above the target here, and below this value "
        "the check warns ({})\n",
        FindingCodes(r.set_aside_findings));
  } else if (r.set_aside_findings != 0) {
    out += fmt::format("  within the method: set aside where the check warns ({})\n",
                       FindingCodes(r.set_aside_findings));
  }
  out += fmt::format("  {} iterations ({} checks in all)\n", r.iterations, r.evaluations);
  const std::string findings = SolutionFindings(r.check);
  if (!findings.empty()) out += "FINDINGS at the solution\n" + findings;
  return out;
}

// The names of a set of findings as a JSON array.
std::string FindingNamesJson(std::uint64_t findings) {
  std::string out = "[";
  for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
    if ((findings & TARVEX_LUG_FINDING_BIT(code)) == 0) continue;
    if (out.size() > 1) out += ", ";
    out += JsonString(tarvex_lug_finding_name(static_cast<tarvex_lug_finding>(code)));
  }
  return out + "]";
}

std::string SolveJson(const tarvex_lug_solve_result& r, const std::string& name,
                      double target) {
  const bool solved = r.status == TARVEX_LUG_SOLVE_SOLVED;
  return fmt::format(
      "{{\"input\": {}, \"value\": {}, \"margin\": {}, \"governing\": {}, "
      "\"status\": {}, \"iterations\": {}, \"findings\": {}, "
      "\"target_margin\": {}, \"lo\": {}, \"hi\": {}, \"rule\": {}, "
      "\"crossings\": {}, \"margin_lo\": {}, \"margin_hi\": {}, "
      "\"status_lo\": {}, \"status_hi\": {}, \"evaluations\": {}, \"method_edge\": {}, "
      "\"set_aside\": {}}}\n",
      JsonString(name), JsonNumber(r.value), JsonNumber(r.margin),
      JsonString(solved ? GoverningName(r.governing) : "none"),
      JsonString(tarvex_lug_solve_status_name(r.status)), r.iterations,
      solved ? FindingsJson(r.check) : std::string("[]"), JsonNumber(target),
      JsonNumber(r.lo), JsonNumber(r.hi),
      JsonString(r.rule == TARVEX_LUG_SOLVE_NEAREST_ZERO ? "nearest_zero" : "least_value"),
      r.crossings, JsonNumber(r.margin_lo), JsonNumber(r.margin_hi),
      JsonString(StatusWords(r.status_lo)), JsonString(StatusWords(r.status_hi)),
      r.evaluations, r.method_edge != 0 ? "true" : "false",
      FindingNamesJson(r.set_aside_findings));
}

std::string SolveCsv(const tarvex_lug_solve_result& r, const std::string& name,
                     double target) {
  const bool solved = r.status == TARVEX_LUG_SOLVE_SOLVED;
  return fmt::format(
      "input,value,margin,governing,status,iterations,findings,target_margin,lo,hi,"
      "rule,crossings,margin_lo,margin_hi,status_lo,status_hi\n"
      "{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}\n",
      name, RoundTrip(r.value), RoundTrip(r.margin),
      solved ? GoverningName(r.governing) : "none", tarvex_lug_solve_status_name(r.status),
      r.iterations, solved ? FindingCodes(r.check.findings) : "", RoundTrip(target),
      RoundTrip(r.lo), RoundTrip(r.hi),
      r.rule == TARVEX_LUG_SOLVE_NEAREST_ZERO ? "nearest_zero" : "least_value",
      r.crossings, RoundTrip(r.margin_lo), RoundTrip(r.margin_hi),
      StatusWords(r.status_lo), StatusWords(r.status_hi));
}

void Publish(const std::string& path, const std::string& text) {
  OutputFile out(path);
  out.Open();
  out.Write(text);
  out.Finish();
  out.Publish();
}

int Solve(const StudyOptions& o) {
  if (o.for_input.empty()) throw BadInput("solve needs --for INPUT");
  if (!o.target_given) throw BadInput("solve needs --target-margin M");
  if (!o.sweeps.empty() || o.envelope || !o.svg.empty()) {
    throw BadInput("solve takes none of --sweep, --envelope, --svg");
  }
  const tarvex_lug_inputs lug = ReadOneLug(o.input);
  const std::int32_t input = StudiedInput(o.for_input, lug);
  tarvex_lug_solve_request q = tarvex_lug_solve_default_request(input, o.target);
  if (!o.range.empty()) {
    ParseRange(o.range, q.lo, q.hi);
  } else if (tarvex_lug_study_default_range(&lug, input, &q.lo, &q.hi) == 0) {
    throw BadInput(fmt::format("{}: the lug's {} gives no range to search: give --range LO:HI",
                               o.input, o.for_input));
  }
  q.within_method = o.within_method ? 1 : 0;
  q.check_options = CheckOptions();
  const tarvex_lug_solve_result r = tarvex_lug_solve(&lug, &q);
  if (r.status == TARVEX_LUG_SOLVE_BAD_REQUEST) {
    throw BadInput(fmt::format("cannot solve for {} in {} .. {}", o.for_input,
                               TextNumber(q.lo), TextNumber(q.hi)));
  }
  const Format format = ChooseFormat(o.format, o.output, Format::kText);
  const std::string text = format == Format::kJson  ? SolveJson(r, o.for_input, o.target)
                           : format == Format::kCsv ? SolveCsv(r, o.for_input, o.target)
                                                    : SolveText(r, o.for_input, o.target);
  Publish(o.output, text);
  // --strict: an answer that rests on the method as drawn, or exit 3.
  return o.strict && (r.status != TARVEX_LUG_SOLVE_SOLVED || FailsStrict(r.check)) ? 3 : 0;
}

int Sweep(const StudyOptions& o) {
  if (o.within_method) throw BadInput("--within-method belongs to solve");
  if (o.envelope) throw BadInput("--sweep and --envelope do not go together");
  if (!o.for_input.empty() || !o.range.empty()) {
    throw BadInput("--for and --range belong to solve, not --sweep");
  }
  if (o.sweeps.size() > 2) throw BadInput("--sweep takes one or two inputs");
  const tarvex_lug_inputs lug = ReadOneLug(o.input);
  SweepRequest request;
  request.source = o.input;
  request.output = o.output;
  request.format = o.format;
  request.svg = o.svg;
  request.target = o.target;
  request.jobs = o.jobs;
  request.strict = o.strict;
  for (const std::string& s : o.sweeps) request.axes.push_back(ParseSweep(s, lug));
  if (request.axes.size() == 2 && request.axes[0].input == request.axes[1].input) {
    throw BadInput("--sweep names the same input twice");
  }
  if (request.format == "text") throw BadInput("--sweep writes csv or json");
  return RunSweep(lug, request);
}

int Envelope(const StudyOptions& o) {
  if (!o.for_input.empty() || !o.range.empty() || !o.svg.empty() || o.within_method) {
    throw BadInput("--envelope takes none of --for, --range, --svg, --within-method");
  }
  EnvelopeRequest request;
  request.input = o.input;
  request.output = o.output;
  request.format = o.format;
  request.target = o.target;
  request.keep_not_checked = o.keep_not_checked;
  request.strict = o.strict;
  return RunEnvelope(request);
}

bool IsStudy(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "solve") return true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a(argv[i]);
    if (a == "--") break;
    if (a == "--sweep" || a.starts_with("--sweep=") || a == "--envelope") return true;
  }
  return false;
}

}  // namespace

std::string CsvCell(std::string_view s) { return CsvTextCell(s); }

std::string TextNumber(double v) { return ShortNumber(v); }


std::string_view UnitWords(std::int32_t input) {
  static constexpr std::string_view kUnits[] = {
#define TARVEX_UNIT_WORDS(name, type, group, unit, ...) #unit,
      TARVEX_LUG_INPUT_LIST(TARVEX_UNIT_WORDS)
#undef TARVEX_UNIT_WORDS
  };
  if (input < 0 || input >= static_cast<std::int32_t>(std::size(kUnits))) return "";
  const std::string_view unit = kUnits[input];
  if (unit == "STRESS") return "strength";
  if (unit == "FORCE") return "load";
  if (unit == "LENGTH") return "length";
  if (unit == "ANGLE") return "degrees";
  return "";
}

std::int32_t StudiedInput(std::string_view name, const tarvex_lug_inputs& lug) {
  const std::string text(name);
  const std::int32_t input = tarvex_lug_study_input_from_name(text.c_str());
  if (input < 0) {
    throw BadInput(fmt::format(
        "{} is not an input a study can vary (ftu, fty, hole_dia, head_radius, thickness, "
        "hole_offset_axial, hole_offset_lateral, side_angle_1, side_angle_2, "
        "margin_factor_1, margin_factor_2, load_magnitude_in, load_angle_in, "
        "load_axial_in, load_transverse_in)",
        Quoted(name)));
  }
  // Whether the analysis reads it in the lug's modes: a one-point sweep
  // says so.
  const tarvex_lug_sweep_axis probe{input, 0.0, 0.0, 1};
  if (tarvex_lug_sweep_size(&lug, &probe, nullptr) == 0) {
    throw BadInput(fmt::format(
        "{} is not read by the analysis of this lug (load_mode {}, geometry_mode {})",
        text, lug.load_mode, lug.geometry_mode));
  }
  return input;
}

namespace {

int Study(int argc, char** argv) {
  const bool solve = argc > 1 && std::string_view(argv[1]) == "solve";
  StudyOptions o;
  CLI::App app(
      "Sizing and studies on the checked margin of a lug:\n\n"
      "  tarvex-lug solve lug.json --for thickness --target-margin 0   least thickness\n"
      "  tarvex-lug solve lug.json --for load_magnitude_in --target-margin 0\n"
      "  tarvex-lug lug.json --sweep thickness=0.2:1:41 --svg plot.svg\n"
      "  tarvex-lug cases.csv --envelope                 critical case of each lug\n",
      solve ? "tarvex-lug solve" : "tarvex-lug");
  app.add_option("input", o.input, "one lug as JSON; for --envelope a table as CSV")
      ->required();
  app.add_option("--for", o.for_input, "solve: the input solved for");
  auto* target = app.add_option("--target-margin", o.target,
                                "the checked margin sought (default 0 for --sweep and "
                                "--envelope)");
  app.add_option("--range", o.range, "solve: LO:HI, the range searched");
  app.add_option("--sweep", o.sweeps, "INPUT=LO:HI:N, once or twice");
  app.add_flag("--envelope", o.envelope, "the critical case of each lug of a table");
  app.add_option("-o,--output", o.output, "write to this file instead of standard output");
  app.add_option("-f,--format", o.format, "text, json or csv")
      ->check(CLI::IsMember({"text", "json", "csv"}));
  app.add_option("--svg", o.svg, "--sweep: also write a plot as SVG");
  app.add_option("-j,--jobs", o.jobs, "--sweep: threads (default: all cores)")
      ->check(CLI::Range(1u, 4096u));
  app.add_option("--keep-not-checked", o.keep_not_checked,
                 "--envelope: not-checked case names listed per lug (default 20)");
  app.add_flag("--strict", o.strict,
               "exit with 3 when the answer rests on less than the method as drawn:\n"
               "solve with no solution or a solution with a status other than checked\n"
               "or any warning; --sweep with such a point; --envelope with such a\n"
               "critical case or a case the method does not cover");
  app.add_flag("--within-method", o.within_method,
               "solve: search only where the check raises no warning either (the\n"
               "least value that meets the target without one)");
  app.add_option("--compression", o.compression,
                 "an axial component toward the base: refuse (default) or as_tension");
  app.footer(kStudyNotes);
  try {
    app.parse(solve ? argc - 1 : argc, solve ? argv + 1 : argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  o.target_given = target->count() > 0;
  if (!std::isfinite(o.target)) throw BadInput("--target-margin must be finite");
  SetCompression(o.compression, "--compression");
  if (solve) return Solve(o);
  if (!o.sweeps.empty()) return Sweep(o);
  return Envelope(o);
}

}  // namespace

std::optional<int> RunStudy(int argc, char** argv) {
  if (!IsStudy(argc, argv)) return std::nullopt;
  InstallCleanupHandlers();
  return RunReportingFailures([&] { return Study(argc, argv); });
}

}  // namespace tarvex_cli
