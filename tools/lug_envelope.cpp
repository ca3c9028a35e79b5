// tarvex-lug --envelope: a table of load cases read once, each case checked
// and added to the envelope of its lug.
#include "lug_envelope.h"
#include "lug_text.h"

#include <csv.h>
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

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The table's rows as they come from libcsv. libcsv is C: nothing may be
// thrown through it, so the first error is kept and the rest of the table
// skipped.
class EnvelopeTable {
 public:
  EnvelopeTable(std::string source, Tarvex::LugEnvelope& envelope)
      : source_(std::move(source)), envelope_(envelope) {
    column_of_input_.fill(0);
  }

  static void OnCell(void* text, std::size_t size, void* self) {
    auto* t = static_cast<EnvelopeTable*>(self);
    if (t->failed_) return;
    t->cells_.emplace_back(static_cast<const char*>(text), size);
  }
  static void OnRowEnd(int, void* self) {
    auto* t = static_cast<EnvelopeTable*>(self);
    if (t->failed_) {
      t->cells_.clear();
      return;
    }
    try {
      t->Row();
    } catch (const BadInput& e) {
      t->failed_ = true;
      t->error_ = e.what();
    } catch (const std::bad_alloc&) {
      t->failed_ = true;
      t->error_ = "out of memory";
    }
    t->cells_.clear();
  }

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  std::uint64_t cases() const { return cases_; }
  bool has_header() const { return header_done_; }

 private:
  void Row() {
    ++row_;
    const bool blank = std::all_of(cells_.begin(), cells_.end(), [](const std::string& s) {
      return Trimmed(s).empty();
    });
    if (blank) return;
    if (!header_done_) {
      Header();
      return;
    }
    Case c;
    c.inputs = tarvex_lug_default_inputs();
    c.number = ++cases_;
    c.row = row_;
    const std::string where = fmt::format("{}: row {}", source_, row_);
    if (cells_.size() > input_of_column_.size()) {
      throw BadInput(fmt::format("{}: {} cells, the header has {} columns", where,
                                 cells_.size(), input_of_column_.size()));
    }
    std::string lug;
    std::string name;
    for (std::size_t k = 0; k < cells_.size(); ++k) {
      const std::string_view cell = Trimmed(cells_[k]);
      if (k == lug_column_) {
        lug = std::string(cell);
        continue;
      }
      if (k == case_column_) {
        name = std::string(cell);
        continue;
      }
      if (cell.empty()) continue;
      const std::size_t i = input_of_column_[k];
      const InputField& field = kInputs[i];
      if (field.IsSwitch()) {
        std::int32_t v = 0;
        if (!ParseSwitch(cell, v)) {
          throw BadInput(fmt::format("{}, column {} ({}): {} is not a whole number", where,
                                     k + 1, field.name, Quoted(cell)));
        }
        c.inputs.*field.integer = v;
      } else {
        double v = 0.0;
        if (!ParseReal(cell, v)) {
          throw BadInput(fmt::format("{}, column {} ({}): {} is not a number", where, k + 1,
                                     field.name, Quoted(cell)));
        }
        c.inputs.*field.real = v;
      }
      c.given.set(i);
    }
    CompleteCase(c, where, column_of_input_);
    if (lug.empty()) lug = LugKey(c.inputs);
    if (name.empty()) name = std::to_string(c.number);
    envelope_.Add(lug.c_str(), name.c_str(), CheckLug(c.inputs));
  }

  void Header() {
    header_done_ = true;
    input_of_column_.assign(cells_.size(), kNone);
    for (std::size_t k = 0; k < cells_.size(); ++k) {
      const std::string_view name = Trimmed(cells_[k]);
      const std::string where = fmt::format("{}: column {}", source_, k + 1);
      if (name == "lug" || name == "case") {
        std::size_t& column = name == "lug" ? lug_column_ : case_column_;
        if (column != kNone) throw BadInput(fmt::format("{}: a second {} column", where, name));
        column = k;
        continue;
      }
      const auto it = std::find_if(kInputs.begin(), kInputs.end(),
                                   [&](const InputField& f) { return f.name == name; });
      if (it == kInputs.end()) {
        throw BadInput(fmt::format("{}: {}", where, UnknownName("column", name)));
      }
      const auto i = static_cast<std::size_t>(it - kInputs.begin());
      if (column_of_input_[i] != 0) {
        throw BadInput(fmt::format("{}: a second {} column", where, name));
      }
      input_of_column_[k] = i;
      column_of_input_[i] = k + 1;
    }
  }

  // A lug without a name: its material and outline written out.
  static std::string LugKey(const tarvex_lug_inputs& in) {
    std::string key;
    for (const InputField& f : kInputs) {
      if (f.group != Group::kMaterial && f.group != Group::kOutline) continue;
      if (!key.empty()) key += ' ';
      key += fmt::format("{}={}", f.name, RoundTrip(in.*f.real));
    }
    return key;
  }

  std::string source_;
  Tarvex::LugEnvelope& envelope_;
  std::vector<std::string> cells_;
  bool header_done_ = false;
  std::vector<std::size_t> input_of_column_;  // index into kInputs, kNone for lug/case
  std::array<std::size_t, kInputs.size()> column_of_input_{};
  std::size_t lug_column_ = kNone;
  std::size_t case_column_ = kNone;
  std::uint64_t row_ = 0;
  std::uint64_t cases_ = 0;
  bool failed_ = false;
  std::string error_;
};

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
                     request.input == "-" ? "standard input" : TerminalText(request.input), cases,
                     cases == 1 ? "" : "s", lugs, lugs == 1 ? "" : "s",
                     ShortNumber(request.target));
  out += "worst lug first\n\n";
  for (std::size_t r = 0; r < lugs; ++r) {
    const tarvex_lug_envelope_row row = envelope.Row(r);
    out += fmt::format("lug {}\n", TerminalText(row.lug));
    if (row.critical_case != nullptr) {
      std::string mode = GoverningName(row.governing);
      std::replace(mode.begin(), mode.end(), '_', mode == "shear_bearing" ? '-' : ' ');
      out += fmt::format("  critical case {}: margin {}, {} governs\n",
                         TerminalText(row.critical_case), ShortNumber(row.margin), mode);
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
  EnvelopeTable table(input.name(), envelope);
  csv_parser parser{};
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
  struct Free {
    csv_parser* p;
    ~Free() { csv_free(p); }
  } free_parser{&parser};
  std::vector<char> block(1 << 16);
  for (;;) {
    const std::size_t n = input.Read(block.data(), block.size());
    if (n == 0) break;
    if (csv_parse(&parser, block.data(), n, EnvelopeTable::OnCell, EnvelopeTable::OnRowEnd,
                  &table) != n) {
      throw BadInput(fmt::format("{}: malformed CSV ({})", input.name(),
                                 csv_strerror(csv_error(&parser))));
    }
    if (table.failed()) throw BadInput(table.error());
  }
  if (csv_fini(&parser, EnvelopeTable::OnCell, EnvelopeTable::OnRowEnd, &table) != 0) {
    throw BadInput(fmt::format("{}: malformed CSV ({})", input.name(),
                               csv_strerror(csv_error(&parser))));
  }
  if (table.failed()) throw BadInput(table.error());
  if (!table.has_header() || table.cases() == 0) {
    throw BadInput(fmt::format("{}: no load cases", input.name()));
  }
  report.Open();
  report.Write(Report(envelope, request, table.cases(), format));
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
