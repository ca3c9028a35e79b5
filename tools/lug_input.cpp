// Reading lug cases from JSON and CSV.
#include "lug_input.h"

#include <csv.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace tarvex_cli {

namespace {

using nlohmann::json;

// Edit distance (insertions, deletions, substitutions and swaps of two
// neighbouring letters), letters compared without case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  };
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * width);
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1,
                                   at(i - 1, j - 1) + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        best = std::min(best, at(i - 2, j - 2) + 1);
      }
      at(i, j) = best;
    }
  }
  return at(a.size(), b.size());
}

// An integral value in the int32 range (NaN fails the range test).
bool IntegralSwitch(double real, std::int32_t& value) {
  if (!(real >= std::numeric_limits<std::int32_t>::min() &&
        real <= std::numeric_limits<std::int32_t>::max()) ||
      real != std::trunc(real)) {
    return false;
  }
  value = static_cast<std::int32_t>(real);
  return true;
}

bool IsLoadInput(std::size_t i) {
  return i == kLoadMagnitude || i == kLoadAngle || i == kLoadAxial ||
         i == kLoadTransverse;
}

// The inputs without a default: tarvex_lug_default_inputs() leaves them NaN.
bool IsRequired(std::size_t i) {
  static const tarvex_lug_inputs defaults = tarvex_lug_default_inputs();
  const InputField& f = kInputs[i];
  return !f.IsSwitch() && std::isnan(defaults.*f.real);
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) return fmt::format("\"{}...\"", text.substr(0, kShown));
  return fmt::format("\"{}\"", text);
}

std::string UnknownName(std::string_view what, std::string_view name) {
  return fmt::format("unknown {} {} (did you mean \"{}\"?)", what, Quoted(name),
                     NearestInputName(name));
}

// --- JSON ------------------------------------------------------------------

std::string_view JsonTypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a number";
  }
}

// The value of one input from a JSON value; false for a wrong type.
bool JsonInput(const json& v, const InputField& f, tarvex_lug_inputs& in,
               std::string& problem) {
  if (f.IsSwitch()) {
    std::int32_t value = 0;
    bool ok = false;
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      const auto n = v.get<std::int64_t>();
      ok = n >= std::numeric_limits<std::int32_t>::min() &&
           n <= std::numeric_limits<std::int32_t>::max();
      value = static_cast<std::int32_t>(n);
    } else if (v.is_number_unsigned()) {
      const auto n = v.get<std::uint64_t>();
      ok = n <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
      value = static_cast<std::int32_t>(n);
    } else if (v.is_number_float()) {
      const double real = v.get<double>();
      if (real != std::trunc(real)) {
        problem = fmt::format("must be an integer, got {}", v.dump());
        return false;
      }
      ok = IntegralSwitch(real, value);
    } else {
      problem = fmt::format("must be an integer, got {}", JsonTypeName(v));
      return false;
    }
    if (!ok) {
      problem = fmt::format("must be an integer in the 32-bit range, got {}", v.dump());
      return false;
    }
    in.*f.integer = value;
    return true;
  }
  if (v.is_number()) {
    in.*f.real = v.get<double>();
    return true;
  }
  // JSON has no NaN or infinity: they come as the strings the tool writes.
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    double value = 0;
    if (ParseReal(s, value) && !std::isfinite(value)) {
      in.*f.real = value;
      return true;
    }
    problem = fmt::format(
        "must be a number, got the string {} (only \"NaN\", \"Infinity\" and "
        "\"-Infinity\" are read from strings)", Quoted(s));
    return false;
  }
  problem = fmt::format("must be a number, got {}", JsonTypeName(v));
  return false;
}

Case JsonCase(const json& object, const std::string& where) {
  Case c;
  c.inputs = tarvex_lug_default_inputs();
  for (const auto& [key, value] : object.items()) {
    const std::size_t i = InputIndex(key);
    if (i == kInputs.size()) {
      throw BadInput(fmt::format("{}: {}", where, UnknownName("key", key)));
    }
    std::string problem;
    if (!JsonInput(value, kInputs[i], c.inputs, problem)) {
      throw BadInput(fmt::format("{}: \"{}\" {}", where, key, problem));
    }
    c.given.set(i);
  }
  CompleteCase(c, where);
  return c;
}

// The parser reads -0 as the integer 0 and loses the sign, which matters to
// the analysis (an axial component of -0 turns the load angle from +90 to
// -90 degrees). Written -0.0 outside strings, it stays a negative zero.
// `shifted` gets the offset in `text` of each -0 so rewritten.
std::string KeepNegativeZero(const std::string& text, std::vector<std::size_t>& shifted) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    out += ch;
    if (in_string) {
      if (ch == '\\' && i + 1 < text.size()) {
        out += text[++i];
      } else if (ch == '"') {
        in_string = false;
      }
    } else if (ch == '"') {
      in_string = true;
    } else if (ch == '-' && i + 1 < text.size() && text[i + 1] == '0' &&
               (i + 2 == text.size() ||
                std::string_view("0123456789.eE").find(text[i + 2]) == std::string_view::npos)) {
      out += "0.0";
      shifted.push_back(i);
      ++i;
    }
  }
  return out;
}

// "line 3, column 5: syntax error ..." for a parse error, with the line and
// column in the text as written.
std::string JsonParseProblem(const json::parse_error& e, const std::string& text,
                             const std::vector<std::size_t>& shifted) {
  std::string_view what = e.what();
  const auto column = what.find("column ");
  const auto colon = column == std::string_view::npos ? column : what.find(": ", column);
  if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
  // e.byte counts from 1 in the rewritten text, two more for each -0 before it.
  std::size_t offset = e.byte == 0 ? 0 : e.byte - 1;
  for (const std::size_t at : shifted) {
    if (at < offset) offset = offset >= 2 ? offset - 2 : 0;
  }
  offset = std::min(offset, text.size());
  const std::size_t line = 1 + static_cast<std::size_t>(
                                   std::count(text.begin(), text.begin() + offset, '\n'));
  const std::size_t line_start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const std::size_t col =
      line_start == std::string::npos || offset == 0 ? offset + 1 : offset - line_start;
  return fmt::format("line {}, column {}: {}", line, col, what);
}

// --- CSV -------------------------------------------------------------------

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The cells of one CSV record, parsed by libcsv in strict mode. The parser
// and the cells belong to the calling thread and are reused from record to
// record; the result stays valid until the thread's next call.
class RecordParser {
 public:
  RecordParser() {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
  }
  ~RecordParser() { csv_free(&parser_); }
  RecordParser(const RecordParser&) = delete;
  RecordParser& operator=(const RecordParser&) = delete;

  const std::vector<std::string>& Parse(std::string_view record, const std::string& where) {
    count_ = 0;
    const bool parsed =
        csv_parse(&parser_, record.data(), record.size(), OnCell, OnRecordEnd, this) ==
        record.size();
    // csv_fini ends the last cell and readies the parser for the next record.
    const bool finished = csv_fini(&parser_, OnCell, OnRecordEnd, this) == 0;
    if (!parsed || !finished) {
      throw BadInput(fmt::format(
          "{}: malformed CSV: a quote inside an unquoted cell, text after a closing "
          "quote, or a quote left open",
          where));
    }
    cells_.resize(count_);
    return cells_;
  }

 private:
  static void OnCell(void* data, std::size_t size, void* self) {
    auto* p = static_cast<RecordParser*>(self);
    if (p->count_ == p->cells_.size()) p->cells_.emplace_back();
    p->cells_[p->count_++].assign(static_cast<const char*>(data), size);
  }
  static void OnRecordEnd(int, void*) {}

  csv_parser parser_{};
  std::vector<std::string> cells_;  // kept, so that their storage is reused
  std::size_t count_ = 0;
};

const std::vector<std::string>& ParseRecord(std::string_view record,
                                            const std::string& where) {
  thread_local RecordParser parser;
  return parser.Parse(record, where);
}

}  // namespace

std::string_view NearestInputName(std::string_view name) {
  std::string_view best = kInputs[0].name;
  std::size_t best_distance = std::numeric_limits<std::size_t>::max();
  for (const InputField& f : kInputs) {
    const std::size_t d = EditDistance(name, f.name);
    if (d < best_distance) {
      best_distance = d;
      best = f.name;
    }
  }
  return best;
}

bool ParseReal(std::string_view text, double& value) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) return false;
  }
  if (digits.empty()) return false;
  const char* first = digits.data();
  const char* last = first + digits.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (end != last) return false;
  if (ec == std::errc::result_out_of_range) {
    // Well formed but too small or too large for a double: a magnitude below
    // the smallest subnormal rounds toward 0, as strtod rounds it; one above
    // the largest double is refused, as the JSON reader refuses it.
    const std::string copy(digits);
    value = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(value);
  }
  return ec == std::errc();
}

bool ParseSwitch(std::string_view text, std::int32_t& value) {
  double real = 0;
  return ParseReal(text, real) && IntegralSwitch(real, value);
}

void CompleteCase(Case& c, const std::string& where,
                  std::span<const std::size_t> column) {
  auto missing = [&](std::size_t i, std::string_view why) {
    const InputField& f = kInputs[i];
    if (!column.empty() && column[i] != 0) {
      return BadInput(fmt::format("{}, column {} ({}): empty cell: {} is required{}",
                                  where, column[i], f.name, f.name, why));
    }
    return BadInput(fmt::format("{}: missing required input \"{}\"{}: {}", where,
                                f.name, why, f.meaning));
  };
  for (std::size_t i = 0; i < kInputs.size(); ++i) {
    if (!IsLoadInput(i) && IsRequired(i) && !c.given[i]) throw missing(i, "");
  }

  if (!c.given[kLoadMode]) {
    const bool polar = c.given[kLoadMagnitude] || c.given[kLoadAngle];
    const bool components = c.given[kLoadAxial] || c.given[kLoadTransverse];
    if (polar && components) {
      throw BadInput(fmt::format(
          "{}: the load is given both as magnitude and angle and as components: "
          "give load_mode (0 magnitude and angle, 1 components)", where));
    }
    if (!polar && !components) {
      throw BadInput(fmt::format(
          "{}: no load given: give load_magnitude_in and load_angle_in, or "
          "load_axial_in and load_transverse_in (or load_mode other than 0 and 1 "
          "for no load)", where));
    }
    c.inputs.load_mode = polar ? 0 : 1;
  }
  const char* why = c.given[kLoadMode] ? "" : " (the load form given sets load_mode)";
  if (c.inputs.load_mode == 0) {
    for (std::size_t i : {kLoadMagnitude, kLoadAngle}) {
      if (!c.given[i]) throw missing(i, fmt::format(" in load_mode 0{}", why));
    }
  } else if (c.inputs.load_mode == 1) {
    for (std::size_t i : {kLoadAxial, kLoadTransverse}) {
      if (!c.given[i]) throw missing(i, fmt::format(" in load_mode 1{}", why));
    }
  }
}

JsonLugs ReadJson(const std::string& text, const std::string& source) {
  // The parser keeps the last of two equal keys; a lug file with a key twice
  // is a mistake, so the keys of each object are collected on the way.
  std::vector<std::set<std::string>> keys;
  std::size_t lug = 0;
  std::string duplicate;
  std::size_t duplicate_lug = 0;
  const json::parser_callback_t watch = [&](int depth, json::parse_event_t event,
                                            json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        if (depth == 1) ++lug;
        keys.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!keys.empty()) keys.pop_back();
        break;
      case json::parse_event_t::key:
        if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second &&
            duplicate.empty()) {
          duplicate = parsed.get<std::string>();
          duplicate_lug = lug;
        }
        break;
      default:
        break;
    }
    return true;
  };
  json document;
  std::vector<std::size_t> shifted;
  try {
    document = json::parse(KeepNegativeZero(text, shifted), watch);
  } catch (const json::parse_error& e) {
    throw BadInput(fmt::format("{}: malformed JSON at {}", source,
                               JsonParseProblem(e, text, shifted)));
  } catch (const json::out_of_range& e) {
    // A number beyond the range of a double, such as 1e400.
    std::string_view what = e.what();
    const auto colon = what.find("] ");
    if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    throw BadInput(fmt::format(
        "{}: {}: beyond the range of a double (write \"Infinity\" for an infinite value)",
        source, what));
  }

  JsonLugs lugs;
  auto where = [&](std::size_t n) {
    return lugs.batch ? fmt::format("{}: lug {}", source, n) : source;
  };
  if (document.is_object()) {
    lugs.batch = false;
  } else if (document.is_array()) {
    lugs.batch = true;
  } else {
    throw BadInput(fmt::format(
        "{}: expected an object (one lug) or an array of objects, got {}", source,
        JsonTypeName(document)));
  }
  if (!duplicate.empty()) {
    throw BadInput(fmt::format("{}: key \"{}\" is given twice",
                               where(duplicate_lug), duplicate));
  }
  if (!lugs.batch) {
    lugs.cases.push_back(JsonCase(document, where(1)));
    lugs.cases.back().number = 1;
    return lugs;
  }
  std::uint64_t n = 0;
  for (const json& element : document) {
    ++n;
    if (!element.is_object()) {
      throw BadInput(fmt::format("{}: expected an object, got {}", where(n),
                                 JsonTypeName(element)));
    }
    lugs.cases.push_back(JsonCase(element, where(n)));
    lugs.cases.back().number = n;
  }
  return lugs;
}

bool VectorSource::Read(Chunk& chunk, std::size_t max) {
  chunk.Clear();
  chunk.first = next_ + 1;
  chunk.count = std::min(max, cases_.size() - next_);
  next_ += chunk.count;
  return chunk.count > 0;
}

void VectorSource::Get(const Chunk& chunk, std::size_t i, Case& c) const {
  c = cases_[chunk.first - 1 + i];
}

CsvReader::CsvReader(std::FILE* file, std::string source)
    : file_(file), source_(std::move(source)) {
  Chunk header;
  if (!NextRecord(header)) {
    throw BadInput(fmt::format("{}: empty file: expected a header row naming the inputs",
                               source_));
  }
  std::string_view text = header.text;
  // A spreadsheet may start the file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::vector<std::string>& names =
      ParseRecord(text, fmt::format("{}: row {}", source_, header.rows[0]));
  column_of_input_.assign(kInputs.size(), 0);
  for (std::size_t j = 0; j < names.size(); ++j) {
    const std::string_view name = Trimmed(names[j]);
    const std::string where =
        fmt::format("{}: row {}, column {}", source_, header.rows[0], j + 1);
    if (name.empty()) throw BadInput(fmt::format("{}: the column has no name", where));
    const std::size_t i = InputIndex(name);
    if (i == kInputs.size()) {
      throw BadInput(fmt::format("{}: {}", where, UnknownName("column", name)));
    }
    if (column_of_input_[i] != 0) {
      throw BadInput(fmt::format("{}: column \"{}\" is given twice (also column {})",
                                 where, name, column_of_input_[i]));
    }
    column_of_input_[i] = j + 1;
    input_of_column_.push_back(i);
  }
  // What no row can supply, said once for the whole table.
  for (std::size_t i = 0; i < kInputs.size(); ++i) {
    if (!IsLoadInput(i) && IsRequired(i) && column_of_input_[i] == 0) {
      throw BadInput(fmt::format("{}: no column for the required input \"{}\": {}",
                                 source_, kInputs[i].name, kInputs[i].meaning));
    }
  }
  const bool any_load = column_of_input_[kLoadMode] || column_of_input_[kLoadMagnitude] ||
                        column_of_input_[kLoadAngle] || column_of_input_[kLoadAxial] ||
                        column_of_input_[kLoadTransverse];
  if (!any_load) {
    throw BadInput(fmt::format(
        "{}: no load columns: give load_magnitude_in and load_angle_in, or "
        "load_axial_in and load_transverse_in, and load_mode for both forms",
        source_));
  }
}

bool CsvReader::Fill() {
  if (end_of_file_) return false;
  // Keep what is not yet taken, drop the rest.
  buffer_.erase(0, position_);
  position_ = 0;
  constexpr std::size_t kBlock = 1 << 20;
  const std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + kBlock);
  const std::size_t n = std::fread(buffer_.data() + old_size, 1, kBlock, file_);
  buffer_.resize(old_size + n);
  if (n < kBlock) {
    if (std::ferror(file_)) {
      throw BadInput(fmt::format("{}: read error: {}", source_, std::strerror(errno)));
    }
    end_of_file_ = true;
  }
  return n > 0;
}

// A record ends at a line break outside quotes: a doubled quote inside a
// quoted cell flips the state twice, so counting quotes is enough to tell.
// Malformed quoting is left for the parser in Get to report, at the row
// where the record starts.
bool CsvReader::NextRecord(Chunk& chunk) {
  for (;;) {
    // Most records are one line without quotes: three memchr find them.
    const char* start = buffer_.data() + position_;
    const std::size_t left = buffer_.size() - position_;
    if (const auto* newline = static_cast<const char*>(std::memchr(start, '\n', left))) {
      const auto length = static_cast<std::size_t>(newline - start);
      if (!std::memchr(start, '"', length) && !std::memchr(start, '\r', length)) {
        const std::string_view record(start, length);
        const std::uint64_t row = line_++;
        position_ += length + 1;
        if (record.find_first_not_of(" \t,") == std::string_view::npos) continue;  // blank
        chunk.text.append(record);
        chunk.record_ends.push_back(chunk.text.size());
        chunk.rows.push_back(row);
        ++chunk.count;
        return true;
      }
    }

    // Anything else, character by character.
    bool quoted = false;
    bool blank = true;
    std::uint64_t breaks = 0;  // line breaks inside the record
    std::size_t i = position_;
    std::size_t end = std::string::npos;  // end of the record's text
    std::size_t next = 0;                 // start of the following record
    for (;; ++i) {
      if (i == buffer_.size()) {
        const std::size_t offset = i - position_;
        if (Fill()) {
          i = position_ + offset - 1;  // Fill() moved the record to the front
          continue;
        }
        i = buffer_.size();
        if (i == position_) return false;  // nothing left
        end = next = i;
        break;
      }
      const char ch = buffer_[i];
      if (ch == '"') {
        quoted = !quoted;
        blank = false;
      } else if (ch == '\n' || ch == '\r') {
        // \r\n is one line break; a \r alone is one too.
        if (ch == '\r' && i + 1 == buffer_.size()) {
          const std::size_t offset = i - position_;
          if (Fill()) i = position_ + offset;
        }
        const std::size_t width =
            ch == '\r' && i + 1 < buffer_.size() && buffer_[i + 1] == '\n' ? 2 : 1;
        if (!quoted) {
          end = i;
          next = i + width;
          break;
        }
        ++breaks;
        i += width - 1;
      } else if (ch != ' ' && ch != '\t' && ch != ',') {
        blank = false;
      }
    }
    const std::uint64_t row = line_;
    line_ += breaks + (next > end ? 1 : 0);
    const std::string_view record(buffer_.data() + position_, end - position_);
    position_ = next;
    if (blank) continue;
    chunk.text.append(record);
    chunk.record_ends.push_back(chunk.text.size());
    chunk.rows.push_back(row);
    ++chunk.count;
    return true;
  }
}

bool CsvReader::Read(Chunk& chunk, std::size_t max) {
  chunk.Clear();
  chunk.first = cases_ + 1;
  while (chunk.count < max && NextRecord(chunk)) {
  }
  cases_ += chunk.count;
  return chunk.count > 0;
}

void CsvReader::Get(const Chunk& chunk, std::size_t k, Case& c) const {
  const std::size_t begin = k == 0 ? 0 : chunk.record_ends[k - 1];
  const std::string_view record(chunk.text.data() + begin, chunk.record_ends[k] - begin);
  const std::string where = fmt::format("{}: row {}", source_, chunk.rows[k]);
  const std::vector<std::string>& cells = ParseRecord(record, where);
  if (cells.size() != input_of_column_.size()) {
    const bool short_row = cells.size() < input_of_column_.size();
    throw BadInput(fmt::format(
        "{}: {} cells, the header has {}{}", where, cells.size(), input_of_column_.size(),
        short_row ? fmt::format(" (missing from column {}, {})", cells.size() + 1,
                                kInputs[input_of_column_[cells.size()]].name)
                  : std::string()));
  }
  c.inputs = tarvex_lug_default_inputs();
  c.given.reset();
  c.number = chunk.first + k;
  c.row = chunk.rows[k];
  for (std::size_t j = 0; j < cells.size(); ++j) {
    const std::string_view text = Trimmed(cells[j]);
    if (text.empty()) continue;  // left out: the default, or an error below
    const std::size_t i = input_of_column_[j];
    const InputField& f = kInputs[i];
    const bool ok = f.IsSwitch() ? ParseSwitch(text, c.inputs.*f.integer)
                                 : ParseReal(text, c.inputs.*f.real);
    if (!ok) {
      throw BadInput(fmt::format("{}, column {} ({}): {} is not {}", where, j + 1, f.name,
                                 Quoted(text), f.IsSwitch() ? "an integer" : "a number"));
    }
    c.given.set(i);
  }
  CompleteCase(c, where, column_of_input_);
}

}  // namespace tarvex_cli
