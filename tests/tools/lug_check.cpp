// Checks the output of tarvex-lug against the library's own records.
//
//   lug_check generate N SEED OUT.csv  a table of N varied load cases, every
//                                      input in its own column
//   lug_check csv IN.csv OUT.csv       each row of the tool's CSV output holds,
//                                      bit for bit, the record of the check
//                                      (tarvex_lug_check) for the same row
//                                      of the input table, then its status,
//                                      governing mode, reserve factor and
//                                      findings
//   lug_check json IN.json OUT.json    the same for a JSON object or array
//   lug_check raw-csv IN.csv OUT.csv   --raw: the record of main() alone, bit
//   lug_check raw-json IN.json OUT     for bit, the 65 fields and no more
//   lug_check report IN.json OUT.txt   the text report echoes each input it
//                                      reads, shows each number of the
//                                      record to six digits, and says the
//                                      codes in words
//   lug_check tojson IN.csv OUT.json   the table as a JSON array of lugs
//
// Inputs are read here independently of the tool: a cell or key left out
// takes tarvex_lug_default_inputs(), and a missing load_mode is 0 when
// load_magnitude_in is given, else 1. Exit status 0 when all agree.
#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "record_fields.h"
#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"
#include "tarvex/lug_check.h"

namespace {

using Record = Tarvex::LugBearTarvex::lug_data;

// X(name) for the 35 double inputs, I(name) for the three switches.
#define CHECK_INPUTS(X, I)                                                   \
  X(ftu) X(fty) X(ductility_k1) X(ductility_k2) X(ftu_factor_bearing)        \
  X(ftu_factor_tension) X(fty_factor_bearing) X(fty_factor_tension)          \
  X(hole_dia) X(head_radius) X(thickness) X(hole_offset_axial)               \
  X(hole_offset_lateral) X(side_angle_1) X(side_angle_2) X(margin_factor_1)  \
  X(margin_factor_2) I(load_mode) X(load_magnitude_in) X(load_angle_in)      \
  X(load_axial_in) X(load_transverse_in) X(kbr_adjust_pct) X(kt_adjust_pct)  \
  X(ktr_adjust_pct) I(geometry_mode) I(k_override_mode) X(user_ligament_1)   \
  X(user_section_45_2) X(user_ligament_2) X(user_head_section)               \
  X(user_section_45_1) X(user_a_dist) X(user_e_dist) X(user_width)           \
  X(kbr_override) X(kt_override) X(ktr_override)

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "lug_check: " << message << "\n";
  std::exit(1);
}

double Number(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);  // reads NaN and Infinity too
  if (text.empty() || *end != '\0') Fail("not a number: \"" + text + "\"");
  return v;
}

// Sets one input by name from its text; false for an unknown name.
bool SetInput(tarvex_lug_inputs& in, const std::string& name, double value) {
#define CHECK_SET_X(n) \
  if (name == #n) {    \
    in.n = value;      \
    return true;       \
  }
#define CHECK_SET_I(n)                        \
  if (name == #n) {                           \
    in.n = static_cast<std::int32_t>(value);  \
    return true;                              \
  }
  CHECK_INPUTS(CHECK_SET_X, CHECK_SET_I)
#undef CHECK_SET_X
#undef CHECK_SET_I
  return false;
}

Record Analyze(const tarvex_lug_inputs& in) {
  return Tarvex::LugBearTarvex::main(
      in.ftu, in.fty, in.ductility_k1, in.ductility_k2, in.ftu_factor_bearing,
      in.ftu_factor_tension, in.fty_factor_bearing, in.fty_factor_tension, in.hole_dia,
      in.head_radius, in.thickness, in.hole_offset_axial, in.hole_offset_lateral,
      in.side_angle_1, in.side_angle_2, in.margin_factor_1, in.margin_factor_2,
      in.load_mode, in.load_magnitude_in, in.load_angle_in, in.load_axial_in,
      in.load_transverse_in, in.kbr_adjust_pct, in.kt_adjust_pct, in.ktr_adjust_pct,
      in.geometry_mode, in.k_override_mode, in.user_ligament_1, in.user_section_45_2,
      in.user_ligament_2, in.user_head_section, in.user_section_45_1, in.user_a_dist,
      in.user_e_dist, in.user_width, in.kbr_override, in.kt_override, in.ktr_override);
}

// What the tool writes without --raw: the check, whose record is main()'s
// for a load toward side 2 in tension.
tarvex_lug_check_result Check(const tarvex_lug_inputs& in) { return tarvex_lug_check(&in); }

Record Expected(const tarvex_lug_inputs& in, bool raw) {
  return raw ? Analyze(in) : std::bit_cast<Record>(Check(in).record);
}

// The names of the check's findings, sorted.
std::vector<std::string> FindingNames(const tarvex_lug_check_result& r) {
  std::vector<std::string> names;
  for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
    const auto f = static_cast<tarvex_lug_finding>(code);
    if (tarvex_lug_has_finding(&r, f)) names.push_back(tarvex_lug_finding_name(f));
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> kCheckColumns = {"status", "governing", "reserve_factor",
                                                "findings"};

// The record's field names in record order, and each field's value.
std::vector<std::string> RecordNames() {
  std::vector<std::string> names;
#define CHECK_NAME(n) names.push_back(#n);
  TARVEX_RECORD_DOUBLE_FIELDS(CHECK_NAME)
#undef CHECK_NAME
  names.insert(names.begin() + 20, "load_mode");  // slot 20, the one int
  return names;
}

std::map<std::string, double> RecordValues(const Record& r) {
  std::map<std::string, double> values;
#define CHECK_VALUE(n) values[#n] = r.n;
  TARVEX_RECORD_DOUBLE_FIELDS(CHECK_VALUE)
#undef CHECK_VALUE
  values["load_mode"] = r.load_mode;
  return values;
}

// Same bits, except that a NaN matches any NaN: text carries no payload.
bool Same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string Show(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g (%a)", v, v);
  return buffer;
}

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

std::vector<std::vector<std::string>> ReadCsv(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) rows.push_back(SplitCsv(line));
  }
  return rows;
}

tarvex_lug_inputs Inputs(const std::map<std::string, double>& given) {
  tarvex_lug_inputs in = tarvex_lug_default_inputs();
  for (const auto& [name, value] : given) {
    if (!SetInput(in, name, value)) Fail("unknown input " + name);
  }
  if (!given.count("load_mode")) in.load_mode = given.count("load_magnitude_in") ? 0 : 1;
  return in;
}

int CompareRecord(const Record& expected, const std::map<std::string, double>& actual,
                  const std::string& where) {
  int bad = 0;
  for (const auto& [name, value] : RecordValues(expected)) {
    const auto it = actual.find(name);
    if (it == actual.end()) {
      std::cerr << where << ": no field " << name << "\n";
      ++bad;
    } else if (!Same(it->second, value)) {
      std::cerr << where << ": " << name << " is " << Show(it->second) << ", the library gives "
                << Show(value) << "\n";
      ++bad;
    }
  }
  if (actual.size() != 65) {
    std::cerr << where << ": " << actual.size() << " fields, the record has 65\n";
    ++bad;
  }
  return bad;
}

// The check's cells of a CSV row (status, governing, reserve_factor,
// findings) against the library's check; returns the number of faults.
int CompareCheckCells(const tarvex_lug_check_result& expected,
                      const std::vector<std::string>& cells, const std::string& where) {
  int bad = 0;
  auto differ = [&](const std::string& what, const std::string& actual,
                    const std::string& wanted) {
    std::cerr << where << ": " << what << " is \"" << actual << "\", the library gives \""
              << wanted << "\"\n";
    ++bad;
  };
  const std::string status = tarvex_lug_status_name(expected.status);
  const std::string governing = tarvex_lug_governing_name(expected.governing);
  if (cells[0] != status) differ("status", cells[0], status);
  if (cells[1] != governing) differ("governing", cells[1], governing);
  if (!Same(Number(cells[2]), expected.reserve_factor)) {
    differ("reserve_factor", cells[2], Show(expected.reserve_factor));
  }
  std::vector<std::string> codes;
  std::istringstream list(cells[3]);
  for (std::string code; std::getline(list, code, ';');) codes.push_back(code);
  std::sort(codes.begin(), codes.end());
  if (codes != FindingNames(expected)) differ("findings", cells[3], "another set");
  return bad;
}

int CheckCsv(const std::string& input_path, const std::string& output_path, bool raw) {
  const auto input = ReadCsv(input_path);
  const auto output = ReadCsv(output_path);
  if (input.empty() || output.empty()) Fail("empty table");
  std::vector<std::string> header = RecordNames();
  header.insert(header.begin(), "case");
  if (!raw) header.insert(header.end(), kCheckColumns.begin(), kCheckColumns.end());
  if (output[0] != header) {
    Fail(output_path + ": header is not case, the 65 fields in order" +
         (raw ? "" : " and the check's columns"));
  }
  const std::size_t fields = raw ? header.size() : header.size() - kCheckColumns.size();
  if (output.size() != input.size()) {
    Fail(output_path + ": " + std::to_string(output.size() - 1) + " rows for " +
         std::to_string(input.size() - 1) + " cases");
  }
  int bad = 0;
  for (std::size_t row = 1; row < input.size() && bad < 20; ++row) {
    std::map<std::string, double> given;
    for (std::size_t j = 0; j < input[0].size(); ++j) {
      if (j < input[row].size() && !input[row][j].empty()) {
        given[input[0][j]] = Number(input[row][j]);
      }
    }
    const std::string where = output_path + " row " + std::to_string(row + 1);
    if (output[row].size() != header.size()) Fail(where + ": wrong number of cells");
    if (output[row][0] != std::to_string(row)) Fail(where + ": case " + output[row][0]);
    std::map<std::string, double> actual;
    for (std::size_t j = 1; j < fields; ++j) actual[header[j]] = Number(output[row][j]);
    const tarvex_lug_inputs in = Inputs(given);
    bad += CompareRecord(Expected(in, raw), actual, where);
    if (!raw) {
      bad += CompareCheckCells(Check(in), {output[row].begin() + static_cast<long>(fields),
                                           output[row].end()}, where);
    }
  }
  if (bad) return 1;
  std::cout << input.size() - 1 << " rows agree with the library to the bit\n";
  return 0;
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  return nlohmann::json::parse(in);
}

double JsonNumber(const nlohmann::json& v) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s != "NaN" && s != "Infinity" && s != "-Infinity") Fail("string value " + s);
    return Number(s);
  }
  if (!v.is_number()) Fail("not a number: " + v.dump());
  return v.get<double>();
}

// The check's members of a JSON record against the library's check.
int CompareCheckJson(const tarvex_lug_check_result& expected, const nlohmann::json& out,
                     const std::string& where) {
  int bad = 0;
  auto expect = [&](bool ok, const std::string& what) {
    if (!ok) {
      std::cerr << where << ": " << what << " differs from the library's check\n";
      ++bad;
    }
  };
  for (const std::string& key : kCheckColumns) {
    if (!out.contains(key)) Fail(where + ": no " + key);
  }
  expect(out["status"] == tarvex_lug_status_name(expected.status), "status");
  expect(out["governing"] == tarvex_lug_governing_name(expected.governing), "governing");
  expect(Same(JsonNumber(out["reserve_factor"]), expected.reserve_factor), "reserve_factor");
  std::vector<std::string> codes;
  for (const nlohmann::json& f : out["findings"]) {
    const std::string code = f.at("code").get<std::string>();
    codes.push_back(code);
    for (int k = 0; k < TARVEX_LUG_FINDING_COUNT; ++k) {
      const auto finding = static_cast<tarvex_lug_finding>(k);
      if (code != tarvex_lug_finding_name(finding)) continue;
      char message[1024];
      tarvex_lug_finding_message(finding, &expected, message, sizeof message);
      expect(f.at("message") == message, code + " message");
      expect(f.at("severity") ==
                 tarvex_lug_severity_name(tarvex_lug_finding_severity(finding)),
             code + " severity");
    }
  }
  std::sort(codes.begin(), codes.end());
  expect(codes == FindingNames(expected), "the set of findings");
  return bad;
}

int CheckJson(const std::string& input_path, const std::string& output_path, bool raw) {
  const nlohmann::json input = ReadJson(input_path);
  const nlohmann::json output = ReadJson(output_path);
  const bool batch = input.is_array();
  if (batch != output.is_array() || (batch && input.size() != output.size())) {
    Fail(output_path + ": not one record per lug");
  }
  int bad = 0;
  for (std::size_t i = 0; i < (batch ? input.size() : 1); ++i) {
    const nlohmann::json& lug = batch ? input[i] : input;
    const nlohmann::json& out = batch ? output[i] : output;
    std::map<std::string, double> given;
    for (const auto& [key, value] : lug.items()) given[key] = JsonNumber(value);
    std::map<std::string, double> actual;
    for (const auto& [key, value] : out.items()) {
      if (raw || std::find(kCheckColumns.begin(), kCheckColumns.end(), key) ==
                     kCheckColumns.end()) {
        actual[key] = JsonNumber(value);
      }
    }
    const tarvex_lug_inputs in = Inputs(given);
    const std::string where = output_path + " record " + std::to_string(i + 1);
    bad += CompareRecord(Expected(in, raw), actual, where);
    if (!raw) bad += CompareCheckJson(Check(in), out, where);
  }
  // The fields come in record order (the parser above sorts them away).
  std::ifstream text(output_path);
  const std::string all((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  for (const std::string& name : RecordNames()) {
    const std::size_t next = all.find("\"" + name + "\"", at);
    if (next == std::string::npos) Fail(output_path + ": field " + name + " out of order");
    at = next;
  }
  if (bad) return 1;
  std::cout << "the JSON records agree with the library to the bit\n";
  return 0;
}

std::string Six(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

std::string Escaped(const std::string& s) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(s, special, R"(\$&)");
}

// The INPUTS part of the report echoes each input that the analysis reads
// with its value to six digits, marked "(default)" when it was left out,
// and no input that it does not read. Returns the number of faults.
int CheckInputEcho(const std::string& report, const std::map<std::string, double>& given,
                   const tarvex_lug_inputs& in, const std::string& report_path) {
  const std::string inputs = report.substr(0, report.find("\nRESOLVED LOAD"));
  struct Echo {
    const char* name;
    double value;
    bool shown;
  };
  const bool polar = in.load_mode == 0;
  const bool components = in.load_mode == 1;
  const bool sections = in.geometry_mode == 1;
  const bool factors = in.k_override_mode == 1;
#define CHECK_ECHO_X(n) {#n, in.n, true},
#define CHECK_ECHO_I(n) {#n, static_cast<double>(in.n), true},
  std::vector<Echo> echoes = {CHECK_INPUTS(CHECK_ECHO_X, CHECK_ECHO_I)};
#undef CHECK_ECHO_X
#undef CHECK_ECHO_I
  for (Echo& e : echoes) {
    const std::string name = e.name;
    if (name == "load_magnitude_in" || name == "load_angle_in") e.shown = polar;
    if (name == "load_axial_in" || name == "load_transverse_in") e.shown = components;
    if (name.starts_with("user_")) e.shown = sections;
    if (name.ends_with("_override")) e.shown = factors;
  }
  int bad = 0;
  for (const Echo& e : echoes) {
    const std::string name = e.name;
    std::string pattern = "\n    " + name + " +" + Escaped(Six(e.value));
    if (name == "load_mode") {
      pattern += given.count(name) ? "\n" : " +[(]set by the load form given[)]\n";
    } else {
      pattern += given.count(name) ? "( |\n)" : " [(]default[)]( |\n)";
    }
    const bool found = std::regex_search(inputs, std::regex(pattern));
    const bool named = inputs.find("\n    " + name + " ") != std::string::npos;
    if (e.shown && !found) {
      std::cerr << report_path << ": input " << name << " not echoed as /" << pattern << "/\n";
      ++bad;
    } else if (!e.shown && named) {
      std::cerr << report_path << ": input " << name << " echoed, but it is not read\n";
      ++bad;
    }
  }
  return bad;
}

int CheckReport(const std::string& input_path, const std::string& report_path) {
  const nlohmann::json input = ReadJson(input_path);
  std::map<std::string, double> given;
  for (const auto& [key, value] : input.items()) given[key] = JsonNumber(value);
  const tarvex_lug_check_result check = Check(Inputs(given));
  const Record r = std::bit_cast<Record>(check.record);
  std::ifstream in(report_path);
  if (!in) Fail("cannot read " + report_path);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  int bad = CheckInputEcho(report, given, Inputs(given), report_path);
  auto expect = [&](const std::string& pattern, const std::string& what) {
    if (!std::regex_search(report, std::regex(pattern))) {
      std::cerr << report_path << ": no " << what << " (/" << pattern << "/)\n";
      ++bad;
    }
  };
  // Every result field has a line: its name, then its value to six digits.
  const auto values = RecordValues(r);
  const std::vector<std::string> names = RecordNames();
  for (std::size_t i = 21; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name == "side1_flank" || name == "side2_flank" || name == "head_case" ||
        name == "reserved_a" || name == "reserved_b") {
      continue;  // said in words on the ligament and head-section lines
    }
    const double v = values.at(name);
    const std::string shown = (name == "margin" && v >= 0 ? std::string("+") : std::string()) + Six(v);
    std::string pattern = "\n +";
    pattern.append(name).append(" +").append(Escaped(shown)).append("( |\n)");
    expect(pattern, name + " " + shown);
  }
  auto words = [&](double code, std::map<double, std::string> table, const std::string& what) {
    const auto it = table.find(code);
    if (it == table.end()) Fail(what + ": unexpected code " + Six(code));
    expect(Escaped(it->second), what + " in words");
  };
  const std::map<double, std::string> basis = {{0.0, "no basis"},
                                               {1.0, "ultimate basis (ftu)"},
                                               {2.0, "yield basis (1.304 × fty)"}};
  words(r.kbr_basis, basis, "kbr_basis");
  words(r.kt_basis, basis, "kt_basis");
  words(r.ktr_basis, basis, "ktr_basis");
  words(r.kbr_regime, {{1.0, "short-edge rule applied"}, {2.0, "short-edge rule not applied"}},
        "kbr_regime");
  words(r.axial_mode, {{0.0, "neither governs"}, {1.0, "shear-bearing governs"},
                       {2.0, "net tension governs"}}, "axial_mode");
  words(r.margin_case, {{1.0, "combined axial and transverse load"}, {2.0, "axial load only"},
                        {3.0, "transverse load only"}}, "margin_case");
  if (Inputs(given).geometry_mode == 1) {
    // The caller's sections: the report says so instead of the flank and
    // head-section words.
    expect("ligament_1 .* side 1, caller's value", "caller's ligament_1");
    expect("head_section .* head section: caller's value", "caller's head section");
    if (bad) return 1;
    std::cout << "the report shows the library's record\n";
    return 0;
  }
  words(r.side1_flank, {{0.0, "side 1, measured to the head circle"},
                        {1.0, "side 1, measured to the flank line"}}, "side1_flank");
  words(r.side2_flank, {{0.0, "side 2, measured to the head circle"},
                        {1.0, "side 2, measured to the flank line"}}, "side2_flank");
  words(r.head_case, {{0.0, "head section: hole edge to the tangent point of side 2"},
                      {1.0, "head section: perpendicular to the flank line of side 2"},
                      {2.0, "head section: radial to the head circle"},
                      {3.0, "head section: perpendicular to the converging flank line of side 2"},
                      {4.0, "head section: hole edge to the tangent point of side 1"},
                      {5.0, "head section: perpendicular to the flank line of side 1"},
                      {6.0, "head section: radial to the head circle"},
                      {7.0, "head section: perpendicular to the converging flank line of side 1"},
                      {8.0, "head section: lateral"}},
        "head_case");
  // The check: its status on the closing line, each finding by its name.
  expect(std::string("\nMargin of safety [^\n]* [(]status ") +
             tarvex_lug_status_name(check.status) + "[)]",
         "closing line with the status");
  for (const std::string& name : FindingNames(check)) {
    expect("\nFINDINGS\n(  .*\n)*  [a-z ]+ " + name + ": ", "finding " + name);
  }
  if (bad) return 1;
  std::cout << "the report shows the library's record\n";
  return 0;
}

// A varied table: every branch of the analysis, and now and then a value at
// the edge of the arithmetic (NaN, infinities, -0, 0).
int Generate(long count, unsigned long seed, const std::string& path) {
  std::mt19937_64 random(seed);
  auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(random() >> 11) * 0x1.0p-53);
  };
  auto chance = [&](double p) { return uniform(0, 1) < p; };
  std::ofstream out(path);
  if (!out) Fail("cannot write " + path);
  const char* separator = "";
#define CHECK_HEADER(n)       \
  out << separator << #n;     \
  separator = ",";
  CHECK_INPUTS(CHECK_HEADER, CHECK_HEADER)
#undef CHECK_HEADER
  out << "\n";
  const double edges[] = {NAN, INFINITY, -INFINITY, -0.0, 0.0, 1e300};
  char buffer[64];
  auto real = [&](double v) {
    if (chance(0.003)) v = edges[random() % std::size(edges)];
    if (std::isnan(v)) return std::string("NaN");
    if (std::isinf(v)) return std::string(v > 0 ? "Infinity" : "-Infinity");
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return std::string(buffer);
  };
  for (long i = 0; i < count; ++i) {
    const double ftu = uniform(40, 120);
    const double d = uniform(0.5, 2);
    const double r = d * uniform(0.7, 2);
    const int load_mode = chance(0.08) ? (chance(0.5) ? 2 : -1) : static_cast<int>(random() % 2);
    const double values[] = {
        ftu, ftu * uniform(0.5, 1.05), uniform(5000, 20000), uniform(0.005, 0.1),
        chance(0.7) ? 1.0 : uniform(0.8, 1.2), chance(0.7) ? 1.0 : uniform(0.8, 1.2),
        chance(0.7) ? 1.0 : uniform(0.8, 1.2), chance(0.7) ? 1.0 : uniform(0.8, 1.2),
        d, r, uniform(0.1, 1), r * uniform(-0.3, 0.5), chance(0.5) ? 0.0 : d * uniform(-0.2, 0.2),
        uniform(-20, 30), uniform(-20, 30), uniform(1, 1.5), uniform(1, 1.3)};
    for (double v : values) out << real(v) << ",";
    out << load_mode << ",";
    out << real(uniform(-10, 100)) << "," << real(uniform(-30, 120)) << ","
        << real(uniform(-20, 100)) << "," << real(uniform(-20, 60)) << ",";
    for (int k = 0; k < 3; ++k) out << real(chance(0.7) ? 0.0 : uniform(-10, 10)) << ",";
    out << (chance(0.1) ? 1 : 0) << "," << (chance(0.1) ? 1 : 0);
    for (int k = 0; k < 5; ++k) out << "," << real(uniform(-0.05, 1));
    out << "," << real(uniform(0.1, 1.5)) << "," << real(uniform(0.5, 2.5)) << ","
        << real(uniform(1.2, 3));
    out << "," << real(uniform(0.5, 2)) << "," << real(uniform(0.3, 1)) << ","
        << real(uniform(0.3, 1.5)) << "\n";
  }
  if (!out) Fail("cannot write " + path);
  return 0;
}

}  // namespace

// Each row an object of its cells: numbers as written, NaN and the
// infinities as strings, empty cells left out.
int ToJson(const std::string& input_path, const std::string& path) {
  const auto rows = ReadCsv(input_path);
  std::ofstream out(path);
  if (!out) Fail("cannot write " + path);
  out << "[";
  for (std::size_t i = 1; i < rows.size(); ++i) {
    out << (i > 1 ? ",\n " : "\n ") << "{";
    const char* separator = "";
    for (std::size_t j = 0; j < rows[i].size() && j < rows[0].size(); ++j) {
      const std::string& cell = rows[i][j];
      if (cell.empty()) continue;
      const bool word = cell == "NaN" || cell == "Infinity" || cell == "-Infinity";
      out << separator << "\"" << rows[0][j] << "\": " << (word ? "\"" + cell + "\"" : cell);
      separator = ", ";
    }
    out << "}";
  }
  out << "\n]\n";
  if (!out) Fail("cannot write " + path);
  return 0;
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "generate") {
    return Generate(std::stol(args[1]), std::stoul(args[2]), args[3]);
  }
  if (args.size() == 3 && args[0] == "csv") return CheckCsv(args[1], args[2], false);
  if (args.size() == 3 && args[0] == "json") return CheckJson(args[1], args[2], false);
  if (args.size() == 3 && args[0] == "raw-csv") return CheckCsv(args[1], args[2], true);
  if (args.size() == 3 && args[0] == "raw-json") return CheckJson(args[1], args[2], true);
  if (args.size() == 3 && args[0] == "report") return CheckReport(args[1], args[2]);
  if (args.size() == 3 && args[0] == "tojson") return ToJson(args[1], args[2]);
  std::cerr << "usage: lug_check generate N SEED OUT.csv | [raw-]csv IN OUT | "
               "[raw-]json IN OUT | report IN.json OUT.txt | tojson IN.csv OUT.json\n";
  return 2;
}
