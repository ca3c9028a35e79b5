// The floor of a table run: the least a program must do to turn a CSV table
// of load cases into the table of records, on one thread.
//
//   tarvex_table_floor [--json] cases.csv records
//
// It reads the whole file, parses each cell once with std::from_chars into
// the named input (an empty cell keeps the default), analyses the row and
// writes the case number and the 65 fields with std::to_chars (shortest
// round trip) into one buffer, written out in large blocks. It checks
// nothing and handles no NaN or infinity in the input: it is the yardstick
// the tool's own run (bench/README.md) is measured against, not a tool.
//
// With --json it writes the array of records, byte for byte as the tool's
// --raw -f json writes it: one object a line, the numbers laid out as the
// tool lays them out (positional for decimal exponents -4 to 15, d.ddde+XX
// beyond), NaN and infinities as strings and a negative zero as -0.0. The
// digits are still those of std::to_chars; only where its choice between
// positional and exponent notation differs from the tool's is the text laid
// out again.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tarvex/lug_c.h"
#include "tarvex/lug_fields.hpp"

namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// A double as the tool's JSON writes it. std::to_chars picks whichever of
// positional and exponent notation is shorter; the tool writes positional
// for decimal exponents -4 to 15 and exponent notation beyond. Positional
// text from to_chars is kept unless its integer part has more than 16
// digits (exponent 16 or more); exponent text is kept beyond the range and
// written out positionally within it. Returns the end; 32 characters are
// enough.
char* JsonDouble(char* out, double value) {
  if (!std::isfinite(value)) {
    const char* word = std::isnan(value) ? "\"NaN\"" : value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    const std::size_t n = std::strlen(word);
    std::memcpy(out, word, n);
    return out + n;
  }
  if (value == 0 && std::signbit(value)) {
    std::memcpy(out, "-0.0", 4);
    return out + 4;
  }
  char* const start = out;
  char* end = std::to_chars(out, out + 32, value).ptr;
  if (*out == '-') ++out;
  char* const e = std::find(out, end, 'e');
  if (e == end) {
    if (std::find(out, end, '.') - out <= 16) return end;
    end = std::to_chars(start, start + 32, value, std::chars_format::scientific).ptr;
    return end;
  }
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  if (exponent < -4 || exponent >= 16) return end;
  // The significant digits d.ddd, then positional text.
  char digits[20];
  int n = 0;
  for (const char* p = out; p < e; ++p) {
    if (*p != '.') digits[n++] = *p;
  }
  if (exponent < 0) {  // 0.000ddd
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -exponent - 1, '0');
    return std::copy(digits, digits + n, out);
  }
  if (exponent >= n - 1) {  // an integer: ddd000
    out = std::copy(digits, digits + n, out);
    return std::fill_n(out, exponent - (n - 1), '0');
  }
  out = std::copy(digits, digits + exponent + 1, out);  // ddd.ddd
  *out++ = '.';
  return std::copy(digits + exponent + 1, digits + n, out);
}

}  // namespace

int main(int argc, char** argv) {
  const bool json = argc == 4 && std::strcmp(argv[1], "--json") == 0;
  if (argc != 3 + json) {
    std::fprintf(stderr, "usage: tarvex_table_floor [--json] cases.csv records\n");
    return 2;
  }
  std::ifstream in(argv[1 + json], std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  std::FILE* out = std::fopen(argv[2 + json], "wb");
  if (out == nullptr) return 1;

  // The header: the input of each column.
  std::string_view rest = table;
  const std::string_view header = rest.substr(0, rest.find('\n'));
  rest.remove_prefix(header.size() + 1);
  std::vector<const Tarvex::InputEntry*> columns;
  for (std::size_t start = 0; start <= header.size();) {
    std::size_t end = header.find(',', start);
    if (end == std::string_view::npos) end = header.size();
    const std::size_t position = Tarvex::InputPosition(header.substr(start, end - start));
    columns.push_back(&Tarvex::kInputEntries[position]);
    start = end + 1;
  }

  const tarvex_lug_inputs defaults = tarvex_lug_default_inputs();
  // JSON: each field's key with what goes before it, and the longest row.
  std::vector<std::string> keys;
  std::size_t longest = 8;
  for (const Tarvex::RecordEntry& f : Tarvex::kRecordEntries) {
    keys.push_back((keys.empty() ? "\"" : ", \"") + std::string(f.name) + "\": ");
    longest += keys.back().size() + 32;
  }
  std::string text;
  if (json) {
    text = "[";
  } else {
    text = "case";
    for (const Tarvex::RecordEntry& f : Tarvex::kRecordEntries) {
      text += ',';
      text += f.name;
    }
    text += '\n';
  }
  char buffer[32];
  std::uint64_t number = 0;
  const char* p = rest.data();
  const char* const end = rest.data() + rest.size();
  while (p < end) {
    tarvex_lug_inputs lug = defaults;
    for (const Tarvex::InputEntry* column : columns) {
      if (*p != ',' && *p != '\n') {
        if (column->real != nullptr) {
          p = std::from_chars(p, end, lug.*column->real).ptr;
        } else {
          p = std::from_chars(p, end, lug.*column->integer).ptr;
        }
      }
      ++p;  // the comma or the line break
    }
    const tarvex_lug_result r = tarvex_lug_analyze_inputs(&lug);
    if (json) {
      // The row straight into room made at the end of the text, each field
      // after its key written out beforehand.
      const std::size_t start = text.size();
      text.resize(start + longest);
      char* o = text.data() + start;
      const std::string_view open = ++number > 1 ? ",\n  {" : "\n  {";
      o = std::copy(open.begin(), open.end(), o);
      for (std::size_t i = 0; i < Tarvex::kRecordEntries.size(); ++i) {
        const Tarvex::RecordEntry& f = Tarvex::kRecordEntries[i];
        o = std::copy(keys[i].begin(), keys[i].end(), o);
        o = f.real != nullptr ? JsonDouble(o, r.*f.real)
                              : std::to_chars(o, o + 16, r.*f.integer).ptr;
      }
      *o++ = '}';
      text.resize(static_cast<std::size_t>(o - text.data()));
      if (text.size() >= kFlushAt) {
        std::fwrite(text.data(), 1, text.size(), out);
        text.clear();
      }
      continue;
    }
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, ++number).ptr);
    for (const Tarvex::RecordEntry& f : Tarvex::kRecordEntries) {
      text += ',';
      if (f.real != nullptr) {
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, r.*f.real).ptr);
      } else {
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, r.*f.integer).ptr);
      }
    }
    text += '\n';
    if (text.size() >= kFlushAt) {
      std::fwrite(text.data(), 1, text.size(), out);
      text.clear();
    }
  }
  if (json) text += "\n]\n";
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
