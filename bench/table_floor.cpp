// The floor of a table run: the least a program must do to turn a CSV table
// of load cases into the table of records, on one thread.
//
//   tarvex_table_floor [--json] cases.csv records
//
// It reads the whole file, parses each cell once with std::from_chars into
// the named input (an empty cell keeps the default), analyses the row and
// writes the case number and the 65 fields, each number as the shortest
// text that reads back to it by the tool's own writer (the fastest at hand:
// bench/number_bench.cpp), into one buffer written out in large blocks. It
// checks nothing and handles no NaN or infinity in the input: it is the
// yardstick the tool's own run (bench/README.md) is measured against, not a
// tool.
//
// Its CSV is the tool's --raw CSV and, with --json, its array of records the
// tool's --raw -f json, byte for byte: one object a line, NaN and infinities
// as words (in JSON as strings), a negative zero in JSON as -0.0.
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

#include "lug_number.h"
#include "tarvex/lug_c.h"
#include "tarvex/lug_fields.hpp"

namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// A double as the tool writes it: the shortest text that reads back to it,
// by the tool's own writer (the fastest at hand: bench/number_bench.cpp),
// NaN and infinities as words, in JSON as strings, and in JSON a negative
// zero as -0.0. Returns the end; 32 characters are enough.
char* Real(char* out, double value, bool json) {
  if (!std::isfinite(value)) {
    const char* word = std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    const std::size_t n = std::strlen(word);
    if (json) *out++ = '"';
    std::memcpy(out, word, n);
    out += n;
    if (json) *out++ = '"';
    return out;
  }
  if (json && value == 0 && std::signbit(value)) {
    std::memcpy(out, "-0.0", 4);
    return out + 4;
  }
  return tarvex_cli::WriteShortest(out, value);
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
    // The row straight into room made at the end of the text (in JSON each
    // field after its key written out beforehand).
    const std::size_t start = text.size();
    text.resize(start + longest);
    char* o = text.data() + start;
    if (json) {
      const std::string_view open = ++number > 1 ? ",\n  {" : "\n  {";
      o = std::copy(open.begin(), open.end(), o);
    } else {
      o = std::to_chars(o, o + 24, ++number).ptr;
    }
    for (std::size_t i = 0; i < Tarvex::kRecordEntries.size(); ++i) {
      const Tarvex::RecordEntry& f = Tarvex::kRecordEntries[i];
      if (json) {
        o = std::copy(keys[i].begin(), keys[i].end(), o);
      } else {
        *o++ = ',';
      }
      o = f.real != nullptr ? Real(o, r.*f.real, json)
                            : std::to_chars(o, o + 16, r.*f.integer).ptr;
    }
    *o++ = json ? '}' : '\n';
    text.resize(static_cast<std::size_t>(o - text.data()));
    if (text.size() >= kFlushAt) {
      std::fwrite(text.data(), 1, text.size(), out);
      text.clear();
    }
  }
  if (json) text += "\n]\n";
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
