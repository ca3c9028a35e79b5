// tarvex-lug --envelope: a table of load cases read once, each case checked
// and added to the envelope of its lug.
#include "lug_envelope.h"

#include <csv.h>
#include <sys/resource.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "lug_fields.h"
#include "lug_files.h"
#include "lug_input.h"
#include "lug_report.h"
#include "lug_solve.h"
#include "tarvex/lug_study.h"

namespace tarvex_cli {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Rows read before they are converted, checked and added together; rows a
// thread takes at a time; rows that make starting one more thread worth it.
constexpr std::size_t kChunkRows = 4096;
constexpr std::size_t kRowsPerTake = 64;
constexpr std::size_t kRowsPerThread = 256;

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
    // The cells packed into one text, so that a row costs two allocations.
    RawRow raw{row_, ++cases_, {}, {}};
    std::size_t size = 0;
    for (const std::string& cell : cells_) size += cell.size();
    raw.text.reserve(size);
    raw.ends.reserve(cells_.size());
    for (const std::string& cell : cells_) {
      raw.text += cell;
      raw.ends.push_back(raw.text.size());
    }
    pending_.push_back(std::move(raw));
    if (pending_.size() >= kChunkRows) Flush();
  }

  // A row of the table as read, numbered, waiting to be converted and
  // checked.
  struct RawRow {
    std::uint64_t row;
    std::uint64_t number;
    std::string text;               // the cells one after the other
    std::vector<std::size_t> ends;  // where each cell ends in text
  };

  // A row converted and checked, or the reason it could not be.
  struct CheckedRow {
    std::string lug;
    std::string name;
    tarvex_lug_check_result check{};
    std::string error;  // a bad row's message
    bool bad = false;
    bool out_of_memory = false;
  };

  // The case of one row: its inputs checked, its lug and name. Reads only
  // what the header set, so that rows convert on any thread.
  CheckedRow Convert(const RawRow& raw) const {
    Case c;
    c.inputs = tarvex_lug_default_inputs();
    c.number = raw.number;
    c.row = raw.row;
    const std::size_t cells = raw.ends.size();
    const std::string where = fmt::format("{}: row {}", source_, raw.row);
    if (cells > input_of_column_.size()) {
      throw BadInput(fmt::format("{}: {} cells, the header has {} columns", where, cells,
                                 input_of_column_.size()));
    }
    std::string lug;
    std::string name;
    for (std::size_t k = 0; k < cells; ++k) {
      const std::size_t begin = k == 0 ? 0 : raw.ends[k - 1];
      const std::string_view cell =
          Trimmed(std::string_view(raw.text).substr(begin, raw.ends[k] - begin));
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
    CheckedRow out;
    out.lug = std::move(lug);
    out.name = std::move(name);
    out.check = tarvex_lug_check(&c.inputs);
    return out;
  }

 public:
  ~EnvelopeTable() {
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [&] { return working_ == 0; });
      closing_ = true;
    }
    start_.notify_all();
    for (std::thread& t : pool_) t.join();
  }

  // Hands the rows read since the last call to the threads, which convert
  // and check them while the next rows are read, and adds the rows handed
  // over before to the envelope, in table order: the envelope is the same as
  // one built a row at a time, and so is the first bad row reported. At
  // most two chunks of kChunkRows rows are held. Without threads (a small
  // table, or none to be had) the rows are converted on this one.
  void Flush() {
    Drain();
    if (pending_.empty()) return;
    flight_rows_ = std::move(pending_);
    pending_ = {};
    pending_.reserve(kChunkRows);
    flight_checked_.assign(flight_rows_.size(), CheckedRow{});
    next_ = 0;
    if (flight_rows_.size() >= 2 * kRowsPerThread) StartPool();
    in_flight_ = true;
    if (pool_.empty()) {
      Work();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      ++round_;
      working_ = pool_.size();
    }
    start_.notify_all();
  }

  // Waits for the rows handed over last and adds them to the envelope;
  // throws the first bad one.
  void Drain() {
    if (!in_flight_) return;
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [&] { return working_ == 0; });
    }
    in_flight_ = false;
    for (const CheckedRow& row : flight_checked_) {
      if (row.out_of_memory) throw std::bad_alloc();
      if (row.bad) throw BadInput(row.error);
      envelope_.Add(row.lug.c_str(), row.name.c_str(), row.check);
    }
  }

 private:
  void StartPool() {
    if (pool_started_) return;
    pool_started_ = true;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::size_t threads = cores - 1;
    // Under a limit on the address space (ulimit -v), only as many threads
    // as a quarter of it holds: each reserves a stack (8 MiB) and, for its
    // allocations, a heap of its own (64 MiB).
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      threads = std::min<std::size_t>(threads, limit.rlim_cur / 4 / (std::size_t{72} << 20));
    }
    for (std::size_t t = 0; t < threads; ++t) {
      try {
        pool_.emplace_back([this] {
          std::uint64_t seen = 0;
          for (;;) {
            {
              std::unique_lock lock(mutex_);
              start_.wait(lock, [&] { return closing_ || round_ != seen; });
              if (closing_) return;
              seen = round_;
            }
            Work();
            std::lock_guard lock(mutex_);
            if (--working_ == 0) done_.notify_one();
          }
        });
      } catch (const std::system_error&) {
        break;  // no more threads: those started and this one do the work
      }
    }
  }

  // Takes rows of the current chunk, kRowsPerTake at a time, until none is
  // left.
  void Work() {
    std::vector<RawRow>& rows = flight_rows_;
    std::vector<CheckedRow>& checked = flight_checked_;
    for (std::size_t i; (i = next_.fetch_add(kRowsPerTake)) < rows.size();) {
      const std::size_t end = std::min(rows.size(), i + kRowsPerTake);
      for (; i < end; ++i) {
        try {
          checked[i] = Convert(rows[i]);
        } catch (const BadInput& e) {
          checked[i].bad = true;
          checked[i].error = e.what();
        } catch (const std::bad_alloc&) {
          checked[i].out_of_memory = true;
        }
        rows[i] = RawRow{};  // freed here, not on the reading thread
      }
    }
  }



 private:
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
  std::vector<RawRow> pending_;
  // The threads that convert and check a chunk beside this one.
  std::vector<std::thread> pool_;
  bool pool_started_ = false;
  std::mutex mutex_;
  std::condition_variable start_;  // a new chunk, or closing
  std::condition_variable done_;   // every thread through the chunk
  std::uint64_t round_ = 0;
  std::size_t working_ = 0;
  bool closing_ = false;
  // The rows handed over, and what the threads make of them.
  std::vector<RawRow> flight_rows_;
  std::vector<CheckedRow> flight_checked_;
  bool in_flight_ = false;
  std::atomic<std::size_t> next_{0};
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
                     request.input == "-" ? "standard input" : request.input, cases,
                     cases == 1 ? "" : "s", lugs, lugs == 1 ? "" : "s",
                     RoundTrip(request.target));
  out += "worst lug first\n\n";
  for (std::size_t r = 0; r < lugs; ++r) {
    const tarvex_lug_envelope_row row = envelope.Row(r);
    out += fmt::format("lug {}\n", row.lug);
    if (row.critical_case != nullptr) {
      std::string mode = GoverningName(row.governing);
      std::replace(mode.begin(), mode.end(), '_', mode == "shear_bearing" ? '-' : ' ');
      out += fmt::format("  critical case {}: margin {}, {} governs\n", row.critical_case,
                         RoundTrip(row.margin), mode);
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
      table.Drain();  // a bad row handed over comes first
      throw BadInput(fmt::format("{}: malformed CSV ({})", input.name(),
                                 csv_strerror(csv_error(&parser))));
    }
    if (table.failed()) throw BadInput(table.error());
  }
  if (csv_fini(&parser, EnvelopeTable::OnCell, EnvelopeTable::OnRowEnd, &table) != 0) {
    table.Drain();
    throw BadInput(fmt::format("{}: malformed CSV ({})", input.name(),
                               csv_strerror(csv_error(&parser))));
  }
  if (table.failed()) throw BadInput(table.error());
  table.Flush();
  table.Drain();
  if (!table.has_header() || table.cases() == 0) {
    throw BadInput(fmt::format("{}: no load cases", input.name()));
  }
  report.Open();
  report.Write(Report(envelope, request, table.cases(), format));
  report.Finish();
  report.Publish();
  return 0;
}

}  // namespace tarvex_cli
