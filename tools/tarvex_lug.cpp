// tarvex-lug: static strength analysis of pin-loaded lugs from the command
// line. One lug from a JSON file gives a report; a CSV table of load cases
// gives one result row per case, analysed on all cores.
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "lug_batch.h"
#include "lug_check_output.h"
#include "lug_input.h"
#include "lug_report.h"
#include "lug_sheet.h"
#include "lug_svg.h"
#include "sha256.h"
#include "units.h"

#ifndef TARVEX_LUG_VERSION
#define TARVEX_LUG_VERSION "unknown"
#endif

namespace tarvex_cli {
namespace {

constexpr const char* kNotes = R"(
LOAD
  Give the load as load_magnitude_in and load_angle_in (load_mode 0) or as
  load_axial_in and load_transverse_in (load_mode 1). load_mode may be left
  out when only one of the two forms is given; any load_mode other than 0
  and 1 means no load. The inputs load_mode does not read may be left out.

INPUT
  A .json file holds one lug as an object of inputs, or an array of such
  objects. A .csv file is a table of load cases: a header row of input
  names, then one row per case; an empty cell leaves that input out. Other
  names (and - for standard input) are read as JSON when they start with
  { or [, else as CSV. Numbers are plain decimals; NaN, Infinity and
  -Infinity are read as such (in JSON as the strings "NaN", "Infinity",
  "-Infinity"). Mode switches must be integers. A table is checked whole
  before anything is written: a bad row stops the run with no output.

OUTPUT
  text  the report (default for one lug): the findings first, the closing
        line with the status, margin, reserve factor and governing mode
  json  the 65 fields of the record as an object, then "status",
        "governing", "reserve_factor" and "findings" (an array of {code,
        severity, message}); for a table or an array of lugs, an array of
        such objects (default for an array of lugs)
  csv   a header row of "case", the 65 field names and status, governing,
        reserve_factor, findings (codes joined by ;), then one row per case,
        numbered from 1 in input order (default for a CSV table)
  Unless the status is checked, margin and reserve_factor are NaN. --raw
  writes the 65 fields (and the report) of the analysis alone on the inputs
  as given, nothing added.
  Without --format, an output file ending in .json, .csv or .txt picks its
  format. JSON and CSV numbers read back to the same double; JSON writes NaN
  and infinities as the strings "NaN", "Infinity", "-Infinity" (and a
  negative zero as -0.0), CSV as the bare words NaN, Infinity, -Infinity.
  Rows come out in input order whatever --jobs is. With -o the file appears
  complete or not at all.

PICTURE
  --svg FILE writes one self-contained SVG page for a single lug: the lug
  drawn to scale with its net sections and load, the design curves with the
  lug's design point, and the margin of safety in words. It opens in any
  browser. Like -o, the file appears complete or not at all.

EXIT STATUS
  0 success (findings or not, unless --strict), 1 the output could not be
  written, 2 bad input or usage, 3 with --strict: a case has a status other
  than checked, or a warning (the output is written in full all the same).
)";

// --- the output file ---------------------------------------------------------

// The temporary file, removed if a signal stops the run.
char g_temporary[4096];
volatile std::sig_atomic_t g_temporary_set = 0;

extern "C" void OnSignal(int signal) {
  if (g_temporary_set) unlink(g_temporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Standard output, or a file written beside its target and renamed over it
// once complete, so that no partial file is ever left.
class Output {
 public:
  explicit Output(const std::string& path) : path_(path) {
    if (path_.empty()) {
      file_ = stdout;
      return;
    }
    const auto slash = path_.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    temporary_ = directory + "." + name + ".tmp-XXXXXX";
    if (temporary_.size() >= sizeof g_temporary) {
      throw IoFailure(fmt::format("cannot write {}: path too long", path_));
    }
    const int fd = mkstemp(temporary_.data());
    if (fd < 0) {
      throw IoFailure(fmt::format("cannot write {}: cannot create a file in {}: {}", path_,
                                  directory.empty() ? "." : directory,
                                  std::strerror(errno)));
    }
    std::memcpy(g_temporary, temporary_.c_str(), temporary_.size() + 1);
    g_temporary_set = 1;
    // mkstemp makes the file private; the result gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (!file_) {
      const int error = errno;
      close(fd);
      Discard();
      throw IoFailure(fmt::format("cannot write {}: {}", path_, std::strerror(error)));
    }
  }

  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  ~Output() {
    if (file_ && file_ != stdout) std::fclose(file_);
    Discard();
  }

  std::FILE* file() const { return file_; }

  void Write(const std::string& text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
      Failed(errno);
    }
  }

  void Commit() {
    if (file_ == stdout) {
      if (std::fflush(stdout) != 0 || std::ferror(stdout)) Failed(errno);
      return;
    }
    const bool bad = std::ferror(file_) != 0;
    const int closed = std::fclose(file_);
    const int error = errno;
    file_ = nullptr;
    if (bad || closed != 0) Failed(error);
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) Failed(errno);
    g_temporary_set = 0;
    temporary_.clear();
  }

 private:
  void Discard() {
    if (temporary_.empty()) return;
    g_temporary_set = 0;
    unlink(temporary_.c_str());
    temporary_.clear();
  }

  [[noreturn]] void Failed(int error) const {
    throw IoFailure(fmt::format("cannot write {}: {}",
                                path_.empty() ? "standard output" : path_,
                                std::strerror(error)));
  }

  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
};

// --- the input file ------------------------------------------------------------

// An open input, read twice for a table: once to check every row before
// anything is written, once to analyse. Standard input is copied to an
// anonymous temporary file for that.
class Input {
 public:
  explicit Input(const std::string& path)
      : name_(path == "-" ? "standard input" : path) {
    if (path == "-") {
      file_ = std::tmpfile();
      if (!file_) Failed(errno);
      char buffer[1 << 16];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        if (std::fwrite(buffer, 1, n, file_) != n) Failed(errno);
      }
      if (std::ferror(stdin)) Failed(errno);
      std::rewind(file_);
      return;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) Failed(errno);
    struct stat info {};
    if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) Failed(EISDIR);
  }

  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() {
    if (file_) std::fclose(file_);
  }

  std::FILE* file() const { return file_; }
  const std::string& name() const { return name_; }

  std::string ReadAll() {
    std::string text;
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    if (std::ferror(file_)) Failed(errno);
    return text;
  }

  // JSON when the first character that is not white space opens an object
  // or an array.
  bool LooksLikeJson() {
    int ch = 0;
    while ((ch = std::fgetc(file_)) != EOF && std::isspace(ch)) {
    }
    std::rewind(file_);
    return ch == '{' || ch == '[';
  }

  void Rewind() { std::rewind(file_); }

 private:
  [[noreturn]] void Failed(int error) const {
    throw BadInput(fmt::format("cannot read {}: {}", name_, std::strerror(error)));
  }

  std::string name_;
  std::FILE* file_ = nullptr;
};

std::string Extension(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return ext;
}

struct Options {
  std::string input;
  std::string output;
  std::string format;
  std::string svg;
  std::string units;
  unsigned jobs = 0;
  bool no_progress = false;
  bool raw = false;
  bool strict = false;
};

Format ChooseFormat(const Options& options, bool batch, bool csv_input) {
  std::string name = options.format;
  if (name.empty()) {
    const std::string ext = Extension(options.output);
    if (ext == "json" || ext == "csv") name = ext;
    if (ext == "txt") name = "text";
    if (ext == "html" || ext == "htm") name = "html";
    if (ext == "md") name = "md";
  }
  if (name == "json") return Format::kJson;
  if (name == "csv") return Format::kCsv;
  if (name == "text") return Format::kText;
  if (!batch) return Format::kText;
  return csv_input ? Format::kCsv : Format::kJson;
}

// The picture of one lug, written complete or not at all.
void WriteSvg(const Case& lug, const std::string& source, const std::string& path) {
  const tarvex_lug_inputs& in = lug.inputs;
  // The record of the analysis as performed, as every output shows it: the
  // load as given, no margin where the method does not cover the case.
  const auto record = std::bit_cast<Tarvex::LugBearTarvex::lug_data>(
      tarvex_lug_check(&in).record);
  tarvex_svg::LugSvgOptions svg_options;
  svg_options.caller_sections = in.geometry_mode == 1;
  svg_options.caller_factors = in.k_override_mode == 1;
  svg_options.caption = "Lug: " + source;
  Output output(path);
  output.Write(tarvex_svg::LugReportSvg(record, svg_options));
  output.Commit();
}

// The calculation sheet of one lug (--format html or md), written complete
// or not at all.
bool IsSheetFormat(const Options& options) {
  std::string name = options.format;
  if (name.empty()) name = Extension(options.output);
  return name == "html" || name == "htm" || name == "md";
}

// Returns the exit status: 3 with --strict when the check fails it.
int WriteSheet(const Options& options, const Case& lug, const std::string& source,
                const std::string& text, const UnitSystem* units) {
  SheetInfo info;
  info.source = source;
  info.sha256 = Sha256Hex(text);
  info.date = SheetDate();
  info.units = units;
  const std::string name = options.format.empty() ? Extension(options.output) : options.format;
  const tarvex_lug_check_result check = tarvex_lug_check(&lug.inputs);
  Output output(options.output);
  output.Write(CalculationSheet(name == "md" ? SheetFormat::kMarkdown : SheetFormat::kHtml, lug,
                                check, info));
  output.Commit();
  return options.strict && FailsStrict(check) ? 3 : 0;
}

int Run(const Options& options) {
  Input input(options.input);
  const std::string ext = Extension(options.input);
  const bool json = ext == "json" || (ext != "csv" && input.LooksLikeJson());

  BatchOptions batch;
  batch.source = input.name();
  batch.jobs = options.jobs != 0 ? options.jobs
                                 : std::max(1u, std::thread::hardware_concurrency());
  batch.progress = !options.no_progress && isatty(fileno(stderr));
  batch.raw = options.raw;
  std::atomic<bool> strict_failed{false};
  batch.strict_failed = &strict_failed;
  const auto exit_status = [&] { return options.strict && strict_failed ? 3 : 0; };

  if (!json && !options.svg.empty()) {
    throw BadInput(fmt::format("--svg draws one lug; {} is a table of load cases",
                               input.name()));
  }

  std::optional<UnitSystem> units;
  if (!options.units.empty()) units = ParseUnitSystem(options.units, "--units");
  if (!json && IsSheetFormat(options)) {
    throw BadInput(fmt::format("a calculation sheet is of one lug; {} is a table of load cases",
                               input.name()));
  }

  if (json) {
    const std::string document = input.ReadAll();
    JsonLugs lugs = ReadJson(document, input.name());
    if (units) {
      for (Case& c : lugs.cases) ToAnalysisUnits(c.inputs, *units);
    }
    if (IsSheetFormat(options)) {
      if (lugs.batch) {
        throw BadInput(fmt::format("a calculation sheet is of one lug; {} holds an array of lugs",
                                   input.name()));
      }
      if (!options.svg.empty()) WriteSvg(lugs.cases.front(), input.name(), options.svg);
      return WriteSheet(options, lugs.cases.front(), input.name(), document,
                        units ? &*units : nullptr);
    }
    if (!options.svg.empty()) {
      if (lugs.batch) {
        throw BadInput(fmt::format("--svg draws one lug; {} holds an array of lugs",
                                   input.name()));
      }
      WriteSvg(lugs.cases.front(), input.name(), options.svg);
    }
    batch.batch = lugs.batch;
    batch.format = ChooseFormat(options, lugs.batch, false);
    batch.total = lugs.cases.size();
    Output output(options.output);
    std::string text;
    AppendPrologue(text, batch.format, batch.batch, batch.raw);
    output.Write(text);
    VectorSource source(lugs.cases);
    RunCases(source, batch, output.file());
    text.clear();
    AppendEpilogue(text, batch.format, batch.batch);
    output.Write(text);
    output.Commit();
    return exit_status();
  }

  // A table: every row is checked before anything is written.
  {
    CsvReader check(input.file(), input.name());
    batch.total = CheckCases(check, batch.jobs, batch.progress);
  }
  input.Rewind();
  CsvReader reader(input.file(), input.name());
  batch.batch = true;
  batch.format = ChooseFormat(options, true, true);
  Output output(options.output);
  std::string text;
  AppendPrologue(text, batch.format, batch.batch, batch.raw);
  output.Write(text);
  RunCases(reader, batch, output.file());
  text.clear();
  AppendEpilogue(text, batch.format, batch.batch);
  output.Write(text);
  output.Commit();
  return exit_status();
}

}  // namespace
}  // namespace tarvex_cli

int main(int argc, char** argv) {
  using namespace tarvex_cli;
  Options options;
  CLI::App app(
      "Static strength analysis of pin-loaded lugs: the section geometry, the\n"
      "shear-bearing, net-tension and transverse efficiency factors with their\n"
      "allowable loads, and the margin of safety under the combined load.\n\n"
      "  tarvex-lug lug.json                  report for one lug\n"
      "  tarvex-lug --format json lug.json    its full record\n"
      "  tarvex-lug cases.csv -o results.csv  a table of load cases, all cores\n",
      "tarvex-lug");
  app.add_option("input", options.input,
                 "lug as JSON, or table of load cases as CSV; - reads standard input")
      ->required();
  app.add_option("-o,--output", options.output,
                 "write to this file (complete or not at all) instead of standard output");
  app.add_option("-f,--format", options.format,
                 "text, json, csv, or html or md for the calculation sheet of one lug\n"
                 "(see OUTPUT and SHEET)")
      ->check(CLI::IsMember({"text", "json", "csv", "html", "md"}));
  app.add_option("--units", options.units,
                 "the units of the inputs and outputs: in-lbf-psi, in-kip-ksi, mm-N-MPa,\n"
                 "m-N-Pa, or length=U,force=U,stress=U (see UNITS)");
  app.add_option("--svg", options.svg,
                 "also write a picture of the lug and its design curves as SVG\n"
                 "(one lug only; see PICTURE)");
  app.add_option("-j,--jobs", options.jobs,
                 "threads analysing a table (default: all cores)")
      ->check(CLI::Range(1u, 4096u));
  app.add_flag("--no-progress", options.no_progress,
               "no progress bar (drawn on stderr when it is a terminal and a\n"
               "table takes more than half a second)");
  app.add_flag("--raw", options.raw,
               "write the analysis record of the inputs as given, nothing added\n"
               "(no check, no findings: for comparison with legacy hosts)");
  app.add_flag("--strict", options.strict,
               "exit with 3 when a case has a status other than checked or any\n"
               "warning (see FINDINGS)");
  app.set_version_flag("--version", TARVEX_LUG_VERSION);
  app.footer("\n" + InputsHelp() + kNotes + CheckHelp());

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnSignal);
  try {
    return Run(options);
  } catch (const BadInput& e) {
    fmt::print(stderr, "tarvex-lug: {}\n", e.what());
    return 2;
  } catch (const IoFailure& e) {
    fmt::print(stderr, "tarvex-lug: {}\n", e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    fmt::print(stderr, "tarvex-lug: out of memory\n");
    return 1;
  }
}
