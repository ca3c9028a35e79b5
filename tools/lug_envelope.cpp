// tarvex-lug --envelope: a table of load cases read once, each case checked
// and added to the envelope of its lug.
#include "lug_envelope.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "lug_check_output.h"
#include "lug_fields.h"
#include "lug_files.h"
#include "lug_input.h"
#include "lug_report.h"
#include "lug_solve.h"
#include "tarvex/lug_study.h"

namespace tarvex_cli {
namespace {

// A lug without a name: its material and outline written out.
std::string LugKey(const tarvex_lug_inputs& in) {
  std::string key;
  for (const InputField& f : kInputs) {
    if (f.group != Group::kMaterial && f.group != Group::kOutline) continue;
    if (!key.empty()) key += ' ';
    key += fmt::format("{}={}", f.name, RoundTrip(in.*f.real));
  }
  return key;
}

std::string GoverningName(std::int32_t governing) {
  const char* name = tarvex_lug_governing_name(governing);
  return name != nullptr ? name : "none";
}

std::string Report(Tarvex::LugEnvelope& envelope, const EnvelopeRequest& request,
                   std::uint64_t cases, const std::string& format) {
  const std::size_t lugs = envelope.Lugs();
  std::string out;
  if (format == "csv") {
    out += "lug,critical_case,margin,governing,cases,below_target,not_checked\n";
    for (std::size_t r = 0; r < lugs; ++r) {
      const tarvex_lug_envelope_row row = envelope.Row(r);
      out += fmt::format("{},{},{},{},{},{},{}\n", CsvCell(row.lug),
                         CsvCell(row.critical_case ? row.critical_case : ""),
                         RoundTrip(row.margin), GoverningName(row.governing), row.cases,
                         row.below_target, row.not_checked);
    }
    return out;
  }
  if (format == "json") {
    out += "[\n";
    for (std::size_t r = 0; r < lugs; ++r) {
      const tarvex_lug_envelope_row row = envelope.Row(r);
      out += fmt::format(
          "  {{\"lug\": {}, \"critical_case\": {}, \"margin\": {}, \"governing\": {}, "
          "\"cases\": {}, \"below_target\": {}, \"not_checked\": {}}}{}\n",
          JsonString(row.lug),
          row.critical_case ? JsonString(row.critical_case) : std::string("null"),
          JsonNumber(row.margin), JsonString(GoverningName(row.governing)), row.cases,
          row.below_target, row.not_checked, r + 1 < lugs ? "," : "");
    }
    return out + "]\n";
  }
  out += fmt::format("tarvex-lug envelope: {}, {} case{} on {} lug{}, target margin {}\n",
                     request.input == "-" ? "standard input" : request.input, cases,
                     cases == 1 ? "" : "s", lugs, lugs == 1 ? "" : "s",
                     ShortNumber(request.target));
  out += "worst lug first\n\n";
  for (std::size_t r = 0; r < lugs; ++r) {
    const tarvex_lug_envelope_row row = envelope.Row(r);
    out += fmt::format("lug {}\n", row.lug);
    if (row.critical_case != nullptr) {
      std::string mode = GoverningName(row.governing);
      std::replace(mode.begin(), mode.end(), '_', mode == "shear_bearing" ? '-' : ' ');
      out += fmt::format("  critical case {}: margin {}, {} governs\n", row.critical_case,
                         ShortNumber(row.margin), mode);
    } else {
      out += "  no case checked: no margin claimed for this lug\n";
    }
    out += fmt::format("  {} case{}, {} below the target, {} not checked\n", row.cases,
                       row.cases == 1 ? "" : "s", row.below_target, row.not_checked);
    if (row.not_checked > 0) {
      std::string names;
      for (std::size_t i = 0; i < row.not_checked_kept; ++i) {
        if (!names.empty()) names += ", ";
        names += envelope.NotCheckedCase(r, i);
      }
      const std::uint64_t more = row.not_checked - row.not_checked_kept;
      out += fmt::format("  not covered by the method: {}{}\n", names,
                         more == 0 ? "" : fmt::format("{}and {} more", names.empty() ? "" : ", ", more));
    }
  }
  return out;
}

}  // namespace

int RunEnvelope(const EnvelopeRequest& request) {
  std::string format = request.format;
  if (format.empty()) {
    const auto dot = request.output.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : request.output.substr(dot + 1);
    format = ext == "csv" || ext == "json" ? ext : "text";
  }
  InputFile input(request.input);
  OutputFile report(request.output);
  dev_t device = 0;
  ino_t inode = 0;
  if (report.ExistingFile(device, inode) && input.IsFile(device, inode)) {
    throw BadInput(fmt::format("{} is the input {}: refusing to write over it",
                               report.name(), input.name()));
  }
  Tarvex::LugEnvelope envelope(request.target, request.keep_not_checked);
  // The table is read as every command reads it, a chunk at a time: memory
  // grows with the lugs, not the cases.
  bool batch = false;
  const auto source = OpenCaseSource(request.input, input, batch);
  std::uint64_t cases = 0;
  Chunk chunk;
  Case c;
  while (source->Read(chunk, 1024)) {
    for (std::size_t i = 0; i < chunk.count; ++i) {
      source->Get(chunk, i, c);
      ++cases;
      const std::string lug = c.edge.lug.empty() ? LugKey(c.inputs) : c.edge.lug;
      const std::string name =
          c.edge.case_name.empty() ? std::to_string(c.number) : c.edge.case_name;
      envelope.Add(lug.c_str(), name.c_str(), CheckLug(c.inputs));
    }
  }
  if (cases == 0 && !request.allow_empty) {
    throw BadInput(fmt::format("{}: no load cases (--allow-empty to accept an empty table)",
                               input.name()));
  }
  report.Open();
  report.Write(Report(envelope, request, cases, format));
  report.Finish();
  report.Publish();
  if (!request.strict) return 0;
  for (std::size_t r = 0; r < envelope.Lugs(); ++r) {
    const tarvex_lug_envelope_row row = envelope.Row(r);
    if (row.critical_case == nullptr || row.not_checked > 0 || HasWarning(row.findings)) {
      return 3;
    }
  }
  return 0;
}

}  // namespace tarvex_cli
